#include "HeardProgram.h"
#include "notes/TFmNote.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/study/TNoteWindowLink.h"
#include "shell/study/TSrtEditorLink.h"
#include "shell/study/TSubtitleToolLink.h"
#include "shell/study/TSubtitleToolWindows.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "tools/doccomp/TFmtool_docCompare.h"
#include "tools/doccomp/TRhNotSubMgr_DocComp.h"
#include "tools/lrctrim/TFmtool_EmptyLrcTrimer.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void writeToolFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The three sentences of the tones, as the model text and as a learner's dictation of them.
const char kModelSrt[] =
    "1\n00:00:00,000 --> 00:00:01,500\nThe first tone sounds.\n\n"
    "2\n00:00:02,000 --> 00:00:03,500\nThe second tone sounds.\n\n"
    "3\n00:00:04,000 --> 00:00:05,500\nThe third tone sounds.\n\n";
const char kDictationSrt[] =
    "1\n00:00:00,000 --> 00:00:01,500\nThe first tone sound.\n\n"
    "2\n00:00:02,000 --> 00:00:03,500\nA second tone sounds.\n\n"
    "3\n00:00:04,000 --> 00:00:05,500\nThe third one sounds.\n\n";

// Answers the next file dialog with `path`, as a learner typing the name and pressing Save, and
// Yes to replacing the file.
void answerNextFileDialog(const QString &path) {
  auto *poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *question = qobject_cast<QMessageBox *>(modal)) {
      poll->stop();
      poll->deleteLater();
      question->button(QMessageBox::Yes)->click();
    } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
      dialog->selectFile(path);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
  });
  poll->start(20);
}

class ToolWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    tones = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error);
    ASSERT_FALSE(tones.isEmpty()) << error.toStdString();
    lesson = mediaDir.filePath("lesson.mp3");
    ASSERT_TRUE(QFile::copy(tones, lesson));
  }
  // Opens the lesson in a program of its own, what it plays going to the disk driver.
  void open() {
    program = std::make_unique<HeardProgram>();
    ASSERT_TRUE(program->Open(lesson));
    window = &program->Window();
    auto *link = window->StudyWindows().Find<TSubtitleToolLink>();
    ASSERT_TRUE(link) << "the tools are registered at start-up";
    windows = &link->Windows();
  }
  void close() {
    windows = nullptr;
    window = nullptr;
    program->Close();
  }
  // Where in the media the first sound heard from `frame` on comes from (ms), near 4 s.
  double firstHeardMs(const QByteArray &heard, long frame) const {
    return FirstHeardMs(MediaFixtures::decodeWithFfmpeg(tones), heard, frame, 4000);
  }

  QString tones, lesson;
  QTemporaryDir mediaDir;
  std::unique_ptr<HeardProgram> program;
  TFmSvPlayer_Main *window = nullptr;
  TSubtitleToolWindows *windows = nullptr;
};

// A learner compares the dictation with the model subtitle and clicks the third sentence's tag in
// the result: what is heard next starts where that sentence starts.
TEST_F(ToolWindowsTest, AClickedResultTagPlaysItsSentence) {
  writeToolFile(mediaDir.filePath("lesson.srt"), kDictationSrt);
  writeToolFile(mediaDir.filePath("lesson.eng.srt"), kModelSrt);
  QByteArray heard;
  long clickFrame = 0;
  {
    open();
    windows->SetCompareSource(IDocCompareHost::kSourceSubtitle,
                              mediaDir.filePath("lesson.eng.srt"));
    window->Action("Act_dictation_comp_showEditor")->trigger();  // "Proofread the dictation"
    ASSERT_TRUE(windows->DocCompareShowing());
    TFmtool_docCompare &compare = *windows->DocCompare();
    EXPECT_EQ(compare.windowTitle(), " done !");
    const QString result = compare.Result().Editor()->text();
    const int tag = int(result.indexOf("[0:04.0"));  // the tag precision is an option
    ASSERT_GE(tag, 0) << result.toStdString();
    EXPECT_TRUE(result.contains("third")) << result.toStdString();
    window->MediaPlayer()->PauseByUser(nullptr);
    program->Settle();
    TTntRich_Rx_Scroll *view = compare.Result().ResultView();
    const QPoint at = view->posFromChar(tag + 2) + QPoint(2, 2);
    clickFrame = program->HeardFrames();
    compare.Result().OnEditorMouseDown(Qt::LeftButton, {}, at);
    window->MediaPlayer()->PlayByUser(nullptr);
    program->HearFor(800);
    heard = program->Heard();
    // The third sentence's result copied over the start of the note.
    compare.Result().Editor()->setSelection(tag, int(result.size()));
    compare.btnCopyToMainNote->click();
    auto *note = window->StudyWindows().Find<TNoteWindowLink>();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->Window().NotePane().Editor()->text().startsWith(result.mid(tag)));
    windows->CloseDocCompare();
    EXPECT_FALSE(windows->DocCompareShowing());
    EXPECT_FALSE(window->Action("Act_dictation_comp_showEditor")->isChecked());
    close();
  }
  const double from = firstHeardMs(heard, clickFrame);
  ASSERT_NE(from, -2) << "nothing this process played reached the disk driver";
  EXPECT_NEAR(from, 4000.0, 50.0) << "the first sound heard after the click";
}

// The trimmer takes the lesson's LRC from the subtitle bar's entry; the learner merges the
// second line into the first, saves, and clicks the last line: what is heard starts there.
TEST_F(ToolWindowsTest, TheTrimmerTrimsTheLessonsLrcAndPlaysAClickedLine) {
  const QString lrc = mediaDir.filePath("lesson.lrc");
  writeToolFile(lrc, "[00:00.00]First tone\r\n[00:02.00]Second tone\r\n[00:04.00]Third tone\r\n");
  QByteArray heard;
  long clickFrame = 0;
  {
    open();
    window->SubtitleBar()->ActLrcTrimmer->trigger();  // the subtitle bar's pop-up entry
    TFmtool_EmptyLrcTrimer *trimmer = windows->Trimmer();
    ASSERT_TRUE(trimmer);
    EXPECT_EQ(trimmer->FileName(), lrc);
    QTextCursor join(trimmer->rhLrc->document()->findBlockByNumber(0));
    join.movePosition(QTextCursor::EndOfBlock);
    join.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    join.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 10);  // "[00:02.00]"
    join.insertText(" ");
    trimmer->btnSave->click();
    QFile saved(lrc);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "[00:00.00]First tone Second tone\r\n[00:04.00]Third tone\r\n");
    window->MediaPlayer()->PauseByUser(nullptr);
    program->Settle();
    trimmer->rhLrc->setTextCursor(QTextCursor(trimmer->rhLrc->document()->findBlockByNumber(1)));
    clickFrame = program->HeardFrames();
    trimmer->SeekToCaretLine();
    EXPECT_EQ(trimmer->MarkedLine(), 1);
    program->HearFor(800);
    heard = program->Heard();
    windows->LoadCurrentLrcIntoTrimmer();
    EXPECT_EQ(windows->Trimmer(), trimmer) << "a second use shows the same window";
    windows->FreeLrcTrimmer();
    EXPECT_EQ(windows->Trimmer(), nullptr);
    close();
  }
  const double from = firstHeardMs(heard, clickFrame);
  ASSERT_NE(from, -2) << "nothing this process played reached the disk driver";
  EXPECT_NEAR(from, 4000.0, 50.0) << "the first sound heard after the click";
}

// The trimmer's Save as writes the lesson's LRC anew; a blank dictation opened afterwards
// replaces the main subtitle under the editor, which must show the new one, not the old rows.
TEST_F(ToolWindowsTest, ABlankDictationAfterTheTrimmersSaveAsRunsOn) {
  const QString lrc = mediaDir.filePath("lesson.lrc");
  writeToolFile(lrc, "[00:00.00]First tone\r\n[00:02.00]Second tone\r\n[00:04.00]Third tone\r\n");
  open();
  window->Action("ActShowSrtEditor")->trigger();
  window->SubtitleBar()->ActLrcTrimmer->trigger();
  TFmtool_EmptyLrcTrimer *trimmer = windows->Trimmer();
  ASSERT_TRUE(trimmer);
  answerNextFileDialog(lrc);
  trimmer->btnSaveas->click();
  auto *editor = window->StudyWindows().Find<TSrtEditorLink>();
  ASSERT_TRUE(editor && editor->Window());
  const TSrtEditorGridModel &grid = editor->Window()->Session().Grid();
  // Whenever events run (paints of the grid included), the grid reads a handle the pool holds.
  int stale = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const TSrtHandle_base *bound = grid.BoundHandle();
    if (bound && bound != SubtitlePool->Main && bound != SubtitlePool->Aux1 &&
        bound != SubtitlePool->Aux2)
      ++stale;
  });
  watch.start(0);
  window->Action("Act_dictation_addnew_White")->trigger();
  PumpFor(500);
  watch.stop();
  EXPECT_EQ(stale, 0) << "event-loop turns with the editor on a freed subtitle";
  ASSERT_TRUE(SubtitlePool && SubtitlePool->Main);
  EXPECT_TRUE(SubtitlePool->GetMainFileName().endsWith("lesson.lrc-rtf"));
  close();
}

}  // namespace
