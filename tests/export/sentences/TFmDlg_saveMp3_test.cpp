#include "export/sentences/TFmDlg_saveMp3_sentDB.h"
#include "export/sentences/TFmDlg_saveMp3_sentDB_1file_fast.h"

#include "foundation/ConstStrings.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "playback/engines/BassLoader.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSubtitleRichText.h"
#include "subtitles/TsrtH_Pool.h"

#include "../convert/ConvertTestKit.h"
#include "SentenceLesson.h"
#include "support/KillPoint.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using SentenceLesson::Kind;

class ExportDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }
  void SetUp() override {
    m_previousRichText = SetSubtitleRichText(&m_richText);
    ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");  // its language files
  }
  void TearDown() override {
    BassShutdown();
    SetSubtitleRichText(m_previousRichText);
    UserDir = m_savedUserDir;
    ProgramDir = m_savedProgramDir;
  }

  SentenceLesson::Lesson lesson(const QString &folder, Kind kind, int seconds) {
    QDir().mkpath(folder);
    QString error;
    SentenceLesson::Lesson made = SentenceLesson::Make(folder, kind, seconds, &error);
    EXPECT_FALSE(made.media.isEmpty()) << error.toStdString();
    return made;
  }

  // The settings folder the program keeps BASS's frame index in, shared with a child process.
  void useSettingsFolder(const QString &folder) {
    QDir().mkpath(folder);
    UserDir = folder + '/';
  }

  // 300 ms before and after each sentence, frame by frame, into `folder`.
  static void exportSeparately(const QString &media, const QString &folder) {
    TFmDlg_saveMp3_sentDB dialog(nullptr);
    dialog.SetSourceFile(media);
    EXPECT_FALSE(dialog.cBoxHighAlgor->isHidden()) << "an MP3 can be copied frame by frame";
    EXPECT_TRUE(dialog.cBoxHighAlgor->isChecked());
    dialog.spinSilB->setValue(0.3);
    dialog.rdoBySec->setChecked(true);
    dialog.spinBySec->setValue(0.3);
    dialog.edSavePath->setText(folder + '/');
    dialog.btnOkClick();
  }

  static QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir m_dir;
  ScriptedMessageBox m_box;
  TSubtitleRichText m_richText;
  ISubtitleRichText *m_previousRichText = nullptr;
  QString m_savedUserDir = UserDir;
  QString m_savedProgramDir = ProgramDir;
};

// The same settings give the same files: after a first export (which starts the sound library,
// as the player of an MP3 lesson does), and in a fresh process with the settings folder the
// first one left, whose player holds the sound device. Each file holds its sentence and the
// asked silence before and after it.
TEST_F(ExportDialogTest, SeparateFilesRepeatInOneProcessAndInAFreshOne) {
  const QString lessonFolder = m_dir.filePath("lesson");
  const SentenceLesson::Lesson made = lesson(lessonFolder, Kind::Mp3Cbr, 12);
  const QStringList lessonFiles = QDir(lessonFolder).entryList(QDir::Files);
  useSettingsFolder(m_dir.filePath("settings"));
  exportSeparately(made.media, m_dir.filePath("first"));
  exportSeparately(made.media, m_dir.filePath("second"));
  QProcessEnvironment env;
  env.insert("SONVERA_DIALOG_MEDIA", made.media);
  env.insert("SONVERA_DIALOG_FOLDER", m_dir.filePath("fresh"));
  env.insert("SONVERA_DIALOG_SETTINGS", m_dir.filePath("settings"));
  const KillPoint::ChildEnd child =
      KillPoint::RunChild("ExportDialogTest.ChildExportsSeparately", env);
  ASSERT_EQ(child.ExitCode, 0) << child.Output.toStdString();

  const QStringList names = QDir(m_dir.filePath("first")).entryList(QDir::Files);
  ASSERT_EQ(names.size(), made.rows.size());
  // Whole frames of silence: 300 ms at 44.1 kHz where the decoder's delay is
  // heard (a file's ends) are 11 frames before (those leading the copy in
  // among them) and 12 after.
  const double silencesMs = (11 + 12) * 1152 * 1000.0 / 44100;
  for (int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    const QByteArray first = bytesOf(m_dir.filePath("first/" + names[i]));
    EXPECT_TRUE(first == bytesOf(m_dir.filePath("second/" + names[i])));
    EXPECT_TRUE(first == bytesOf(m_dir.filePath("fresh/" + names[i])));
    // The row (26 ms more but for the last) in whole frames, and both silences.
    const double row = made.rows[i].endMs - made.rows[i].startMs + (i + 1 < names.size() ? 26 : 0);
    const double decoded =
        double(SentenceLesson::DecodedDurationMs(m_dir.filePath("first/" + names[i])));
    EXPECT_GE(decoded, row + silencesMs - 27);
    EXPECT_LE(decoded, row + silencesMs + 27);
  }
  EXPECT_EQ(QDir(lessonFolder).entryList(QDir::Files), lessonFiles) << "nothing beside the lesson";
}

// The child of the test above: a fresh process, its settings folder the one the first left.
TEST_F(ExportDialogTest, ChildExportsSeparately) {
  const QString media = qEnvironmentVariable("SONVERA_DIALOG_MEDIA");
  if (media.isEmpty()) GTEST_SKIP() << "run as a child only";
  useSettingsFolder(qEnvironmentVariable("SONVERA_DIALOG_SETTINGS"));
  BassStartup();
  exportSeparately(media, qEnvironmentVariable("SONVERA_DIALOG_FOLDER"));
}

// After "Blank dictation" the pool's main subtitle is the new, empty dictation beside the
// lesson's own subtitle: both exports still cut by the subtitle with rows, show its text, and
// write its sentences. The dictation chosen by hand shows its text without rich-text codes, and
// the run says why it writes nothing.
TEST_F(ExportDialogTest, ABlankDictationLeavesTheSentencesToTheLessonsSubtitle) {
  const QString folder = m_dir.filePath("lesson");
  const SentenceLesson::Lesson made = lesson(folder, Kind::Mp3Cbr, 12);
  const QString dictation = folder + "/lesson.lrc-rtf";
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(dictation, QString()));
  TsrtH_Pool pool;
  ASSERT_EQ(SubtitlePool, &pool);
  ASSERT_TRUE(pool.LoadMain(dictation, false, false));
  ASSERT_TRUE(pool.LoadAux1(made.srt));
  const struct {
    bool oneFile;
    QStringList written;
  } rows[] = {
      {false, {"mySent_00 row 1.mp3", "mySent_01 row 2.mp3", "mySent_02 row 3.mp3"}},
      {true, {"My_lesson.Lrc", "My_lesson.mp3"}},
  };
  ASSERT_EQ(made.rows.size(), 3);
  for (const auto &row : rows) {
    SCOPED_TRACE(row.oneFile ? "one file" : "separate files");
    std::unique_ptr<TFmDlg_saveMp3_base> dialog;
    if (row.oneFile)
      dialog = std::make_unique<TFmDlg_saveMp3_sentDB_1file_fast>(nullptr);
    else
      dialog = std::make_unique<TFmDlg_saveMp3_sentDB>(nullptr);
    dialog->SetSourceFile(made.media);
    const QString mark = "( " + cnts_MainSubt + " )";
    ASSERT_EQ(dialog->cbx_subT->count(), 2);
    EXPECT_TRUE(dialog->cbx_subT->currentText().startsWith(".srt"))
        << dialog->cbx_subT->currentText().toStdString();
    for (int i = 0; i < dialog->cbx_subT->count(); ++i)
      EXPECT_EQ(dialog->cbx_subT->itemText(i).contains(mark), i == dialog->cbx_subT->currentIndex())
          << "the subtitle with rows is the main one";
    EXPECT_TRUE(dialog->rhsrt->toPlainText().contains("row 1"));
    const QString out = m_dir.filePath(row.oneFile ? "one" : "separate");
    dialog->edSavePath->setText(out + '/');
    dialog->btnOkClick();
    EXPECT_EQ(QDir(out).entryList(QDir::Files), row.written);
    ASSERT_FALSE(m_box.texts().isEmpty());
    EXPECT_TRUE(
        m_box.texts().last().startsWith(QString("%1 files written.").arg(row.written.size())))
        << m_box.texts().last().toStdString();

    dialog->cbx_subT->setCurrentIndex(dialog->cbx_subT->currentIndex() == 0 ? 1 : 0);
    dialog->cbx_subTClick();
    EXPECT_FALSE(dialog->rhsrt->toPlainText().contains("\\rtf"))
        << dialog->rhsrt->toPlainText().toStdString();
    QDir(out).removeRecursively();
    dialog->btnOkClick();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_box.texts().last().startsWith("The subtitle holds no sentences"))
        << m_box.texts().last().toStdString();
    EXPECT_TRUE(m_box.texts().last().contains(dictation));
    EXPECT_GT(dialog->ProgMain->maximum(), 0) << "an empty bar, not a busy one";
  }
}

// Tells the state of the export window the moment its last message shows.
class MessageWatch : public IMessageBoxPresenter {
 public:
  explicit MessageWatch(std::function<void(const QString &)> onShow)
      : m_onShow(std::move(onShow)), m_previous(SetMessageBoxPresenter(this)) {}
  ~MessageWatch() override { SetMessageBoxPresenter(m_previous); }
  int Show(const QString &text, int, int) override {
    m_onShow(text);
    return kIdOk;
  }

 private:
  std::function<void(const QString &)> m_onShow;
  IMessageBoxPresenter *m_previous;
};

// In the Chinese interface a run speaks Chinese: its progress, the time it took (not counting
// the time its last message stays open) and the files it wrote, every one of them counted (the
// MP3, its subtitle and the media's other subtitle aligned to it).
TEST_F(ExportDialogTest, ARunSpeaksTheInterfaceLanguage) {
  const ScopedUiLanguage chinese(kUiLangChs);
  const QString folder = m_dir.filePath("lesson");
  const SentenceLesson::Lesson made = lesson(folder, Kind::Mp3Cbr, 12);
  ASSERT_TRUE(
      SentenceLesson::WriteSrt(folder + "/lesson.en.srt", made.rows, {"one", "two", "three"}));
  TFmDlg_saveMp3_sentDB_1file_fast dialog(nullptr);
  ApplyLangToForm(&dialog);
  dialog.SetSourceFile(made.media);
  dialog.rdoSepModeBigGap->setChecked(true);
  dialog.edSavePath->setText(m_dir.filePath("out") + '/');
  QStringList captions;
  QObject::connect(&dialog, &QWidget::windowTitleChanged,
                   [&captions](const QString &title) { captions << title; });
  QString summary, elapsedAtSummary;
  bool timerAtSummary = true;
  const MessageWatch watch([&](const QString &text) {
    summary = text;
    elapsedAtSummary = dialog.statusPanels[1]->text();
    timerAtSummary = dialog.tmr_spendT->isActive();
  });
  dialog.btnOkClick();
  EXPECT_TRUE(summary.startsWith(QString::fromUtf8("已写入 3 个文件。"))) << summary.toStdString();
  EXPECT_EQ(QDir(m_dir.filePath("out")).entryList(QDir::Files).size(), 3);
  const QString captionText = captions.join('|');
  EXPECT_TRUE(captionText.contains(QString::fromUtf8("正在撷取数据"))) << captionText.toStdString();
  EXPECT_TRUE(captionText.contains(QString::fromUtf8("正在调整字幕"))) << captionText.toStdString();
  EXPECT_TRUE(captionText.contains(QString::fromUtf8("正在处理"))) << captionText.toStdString();
  EXPECT_EQ(captions.last(), QString::fromUtf8("结束！"));
  EXPECT_FALSE(captionText.contains("geting data") || captionText.contains("adjusting") ||
               captionText.contains("processing") || captionText.contains("over!"));
  EXPECT_FALSE(timerAtSummary) << "the run's time is taken before its last message";
  EXPECT_TRUE(elapsedAtSummary.startsWith(QString::fromUtf8("已用时间：00:00:")))
      << elapsedAtSummary.toStdString();
  EXPECT_EQ(dialog.statusPanels[1]->text(), elapsedAtSummary);
}

// The seconds of the silence before each sentence carry their unit in the
// interface language.
TEST_F(ExportDialogTest, TheSilenceUnitReadsInTheInterfaceLanguage) {
  const struct {
    int langId;
    const char *unit;
  } rows[] = {{kUiLangEng, "s"}, {kUiLangChs, "秒"}, {kUiLangCht, "秒"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.langId);
    const ScopedUiLanguage language(row.langId);
    TFmDlg_saveMp3_sentDB dialog(nullptr);
    ApplyLangToForm(&dialog);
    const auto *unit = dialog.GpBoxSil->findChild<QLabel *>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QString::fromUtf8(row.unit));
  }
}

// Files an earlier export left under this run's names: the learner is asked in the interface
// language, No being the default, and only Yes replaces them.
TEST_F(ExportDialogTest, ReplacingAnEarlierExportIsAsked) {
  const ScopedUiLanguage chinese(kUiLangChs);
  const SentenceLesson::Lesson made = lesson(m_dir.filePath("lesson"), Kind::Mp3Cbr, 12);
  const QByteArray earlier = "an earlier lesson's sentence";
  // An earlier export's file at `path`, then a run of the dialog into its folder, answered so.
  const auto runOver = [&](auto &dialog, const QString &path, int answer) {
    QDir().mkpath(QFileInfo(path).path());
    QFile taken(path);
    if (!taken.open(QIODevice::WriteOnly) || taken.write(earlier) != earlier.size()) return false;
    taken.close();
    dialog.SetSourceFile(made.media);
    dialog.edSavePath->setText(QFileInfo(path).path() + '/');
    m_box.answer(answer);
    dialog.btnOkClick();
    return true;
  };
  for (const int answer : {kIdNo, kIdYes}) {
    SCOPED_TRACE(answer);
    const QString out = m_dir.filePath(QString("out%1/").arg(answer));
    TFmDlg_saveMp3_sentDB dialog(nullptr);
    const qsizetype before = m_box.shown().size();
    ASSERT_TRUE(runOver(dialog, out + "mySent_01 row 2.mp3", answer));
    ASSERT_GT(m_box.shown().size(), before);
    const ScriptedMessageBox::Shown &question = m_box.shown()[before];
    EXPECT_EQ(question.buttons, kMbYes | kMbNo);
    EXPECT_EQ(question.defaultButton, kDefNo);
    EXPECT_TRUE(
        question.text.startsWith(QString::fromUtf8("文件夹中已有此次导出要写入的 1 个文件")))
        << question.text.toStdString();
    EXPECT_EQ(bytesOf(out + "mySent_01 row 2.mp3") == earlier, answer == kIdNo);
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), answer == kIdNo ? 1 : made.rows.size());
    // After No the window says that nothing was written, and shows no time spent on it.
    EXPECT_EQ(dialog.windowTitle(),
              QString::fromUtf8(answer == kIdNo ? "没有写入任何文件。" : "结束！"));
    EXPECT_EQ(dialog.statusPanels[1]->text().isEmpty(), answer == kIdNo);
  }
  // The one-file export alike.
  TFmDlg_saveMp3_sentDB_1file_fast dialog(nullptr);
  ASSERT_TRUE(runOver(dialog, m_dir.filePath("one/My_lesson.mp3"), kIdNo));
  EXPECT_EQ(bytesOf(m_dir.filePath("one/My_lesson.mp3")), earlier);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("没有写入任何文件。"));
  EXPECT_TRUE(dialog.statusPanels[1]->text().isEmpty());
}

// A message the learner reads takes none of the time a run spends: one before the run (a folder
// that cannot be made), one in its middle (a file that would replace the lesson's media) and the
// last one, each left open for a while as a modal box is, its events running.
TEST_F(ExportDialogTest, TheTimeSpentLeavesOutTheMessagesRead) {
  const QString folder = m_dir.filePath("lesson");
  const SentenceLesson::Lesson made = lesson(folder, Kind::Mp3Cbr, 12);
  // The lesson named as its first sentence's file: that one is refused, the others written.
  const QString media = folder + "/mySent_00 row 1.mp3";
  ASSERT_TRUE(QFile::rename(made.media, media));
  ASSERT_TRUE(QFile::rename(made.srt, folder + "/mySent_00 row 1.srt"));
  const struct {
    const char *name;
    QString output;
    int messages;
  } rows[] = {
      {"a folder inside a file", media + "/out/", 1},
      {"a sentence named as the lesson", folder + '/', 2},
  };
  // Longer than a tick of the elapsed time and the second it is shown in; never cut short.
  constexpr qint64 kReadingMs = 3000;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    TFmDlg_saveMp3_sentDB dialog(nullptr);
    dialog.SetSourceFile(media);
    dialog.edSavePath->setText(row.output);
    int read = 0;
    const MessageWatch watch([&read](const QString &) {
      ++read;
      QEventLoop reading;
      QTimer::singleShot(int(kReadingMs), Qt::PreciseTimer, &reading, &QEventLoop::quit);
      reading.exec();
    });
    QElapsedTimer run;
    run.start();
    dialog.btnOkClick();
    const qint64 workMs = run.elapsed() - read * kReadingMs;
    EXPECT_EQ(read, row.messages);
    const QString panel = dialog.statusPanels[1]->text();
    const QTime spent = QTime::fromString(panel.right(8), "hh:mm:ss");
    ASSERT_TRUE(spent.isValid()) << panel.toStdString();
    EXPECT_LE(spent.msecsSinceStartOfDay(), workMs) << panel.toStdString();
  }
}

}  // namespace
