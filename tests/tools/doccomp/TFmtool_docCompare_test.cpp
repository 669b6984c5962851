/*
 * Runs the comparison window and the dialog that chooses its reference against fakes. The
 * learner's dictation is loaded as the main subtitle of the pool, the reference comes through the
 * host, and the result is read back from the window's rich text. Seeks and pauses reach the
 * installed player, which records them. The program type, the pending defaults and the tick source
 * are shared state outside the window, so a test sets them before the step that reads them.
 */
#include "tools/doccomp/TFmtool_docCompare.h"

#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "notes/INotePlayer.h"
#include "platform/richedit/RichDocument.h"
#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/FakeUpwardServices.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"
#include "tests/tools/ToolLanguages.h"
#include "tests/tools/ToolTestFiles.h"
#include "tools/doccomp/IDocCompareHost.h"
#include "tools/doccomp/TDocCompareText.h"
#include "tools/doccomp/TFmtool_docCompare_SetSrc.h"
#include "tools/doccomp/TRhNotSubMgr_DocComp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Answers from plain fields and stores what it is given in the same fields. A test can therefore
// prepare a source before the window is made, or read afterwards what the dialog has chosen.
struct FakeCompareHost : IDocCompareHost {
  QString MediaFileName() override { return media; }
  int CompareSourceKind() override { return kind; }
  QString CompareSourceFile() override { return file; }
  void SetCompareSource(int k, const QString &f) override {
    kind = k;
    file = f;
  }
  QString NoteMarkedBlockText() override { return block; }
  void SetNoteMarkedBlock(const QString &text) override { block = text; }
  void CopyToNoteStart(const RichDocument &result) override { copied = result.selectedText(); }
  TDocCompareLook DictationLook() override { return {}; }
  void CompareWindowClosed() override { ++closed; }
  QString media, file, block, copied;
  int kind = kSourceSubtitle;
  int closed = 0;
};

// Makes itself the note player for as long as it lives and then restores the one before it. It
// claims to be playing, so a pause by the window is visible in the count.
struct FakeComparePlayer : INotePlayer {
  FakeComparePlayer() : previous(SetNotePlayer(this)) {}
  ~FakeComparePlayer() override { SetNotePlayer(previous); }
  qint32 GetPosition() override { return 0; }
  qint64 GetDuration() override { return 60000; }
  void GotoTime(qint32 ms) override { seeks << ms; }
  void PauseByUser() override { ++pauses; }
  void ResumeWithRewind() override {}
  bool IsPlaying() override { return true; }
  INotePlayer *previous;
  QList<qint32> seeks;
  int pauses = 0;
};

// Row i starts at second 2i+1 and ends at 2i+2.5, so the first runs from 1.0 to 2.5 and the second
// starts at 3.0. The tag and seek times expected below follow from this. An empty text still gives
// a row with its times. The seconds are not carried into minutes, so the list must stay short.
QByteArray srtOf(const QStringList &texts) {
  QByteArray srt;
  for (int i = 0; i < texts.size(); ++i)
    srt += QStringLiteral("%1\r\n00:00:%2,000 --> 00:00:%3,500\r\n%4\r\n\r\n")
               .arg(i + 1)
               .arg(2 * i + 1, 2, 10, QLatin1Char('0'))
               .arg(2 * i + 2, 2, 10, QLatin1Char('0'))
               .arg(texts[i])
               .toUtf8();
  return srt;
}

// The reference that SetUp writes; the dictations in the tests leave out, change or add words
// against it.
const QStringList kModel{"The cat sat on the mat.", "It was a sunny day.", "Birds sang loudly.",
                         "We went home."};

// The order of the members matters. The folder comes first because the settings file lies in it,
// and the window comes last so that it is destroyed while the host, the player and the pool still
// exist.
class CompareWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // In this mode both the source panel and the run panel are shown.
    CurrentProgType = 7;
    // A request left pending would make the window reset its options instead of using the stored
    // ones.
    ProgTypeDefaultsPending.DocumentCompare = false;
    host.media = dir.filePath("lesson.mp3");
    // The host and the current media must name the same file, since the subtitles of the tests are
    // named after it.
    media.media = host.media;
    host.file = dir.filePath("lesson.eng.srt");
    WriteTestFile(host.file, srtOf(kModel));
    dictation = dir.filePath("lesson.srt");
  }
  void TearDown() override { CurrentProgType = 8; }
  // The learner's dictation becomes the main subtitle.
  void dictate(const QStringList &rows) {
    WriteTestFile(dictation, srtOf(rows));
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(pool.LoadMain(dictation, false, false));
  }
  QString resultText() const { return window->Result().Editor()->text(); }

  QTemporaryDir dir;
  ScopedToolSettings ini{dir.filePath("sets.ini")};
  FakeCurrentMedia media;
  TsrtH_Pool pool;
  FakeComparePlayer player;
  FakeCompareHost host;
  QString dictation;
  std::unique_ptr<TFmtool_docCompare> window;
};

TEST_F(CompareWindow, ADictationComparedWithItsModelShowsTagsThatSeek) {
  qint64 tick = 0;
  // Every reading of the clock is a second later than the last. The function refers to a local
  // variable, so it has to be taken out again at the end of the test.
  TRhNoteMgr::SetTickSource([&tick] { return tick += 1000; });  // no highlight throttled
  dictate({"The cat sat on a mat.", "It was sunny day."});
  window = std::make_unique<TFmtool_docCompare>(host);
  window->ShowAndCompare();
  EXPECT_EQ(window->windowTitle(), " done !");
  EXPECT_TRUE(window->rdoStandard_srt->isChecked());
  EXPECT_EQ(window->cbxSrc_Srt->currentText(), ".eng.srt");
  EXPECT_EQ(window->MarkerMode(), kMarkLearner);
  EXPECT_EQ(player.pauses, 1);
  const QString text = resultText();
  EXPECT_TRUE(text.contains("[0:01.00]")) << text.toStdString();
  EXPECT_TRUE(text.contains("[0:03.00]")) << text.toStdString();
  EXPECT_TRUE(text.contains("Birds sang loudly.")) << "missing text is shown";
  // A click on the second tag seeks to its sentence.
  TRxLrcLinkNoting *engine = window->Result().LrcEngine();
  // The click below is resolved through the tags, so they are indexed before it.
  engine->EnsureIndexed();
  // Two characters in lies inside the tag rather than on its opening bracket.
  const int tag = int(text.indexOf("[0:03.00]")) + 2;
  // A fixed size gives the text a known layout before a character is turned into a point. The
  // small offset then moves the point from the character's corner into its body.
  window->Result().ResultView()->resize(600, 400);
  const QPoint at = window->Result().ResultView()->posFromChar(tag) + QPoint(2, 2);
  window->Result().OnEditorMouseDown(Qt::LeftButton, {}, at);
  EXPECT_EQ(player.seeks, QList<qint32>({3000}));
  // Playing past the first sentence highlights its tag in the result.
  const int first = int(text.indexOf("[0:01.0")) + 1;
  const quint32 before = window->Result().Editor()->charFormatAt(first).color;
  // 1200 ms lies after the start of the first sentence at 1000 and well before the second at 3000,
  // so the first tag is the one to change colour.
  window->HighlightTimeTag(1200);
  EXPECT_NE(window->Result().Editor()->charFormatAt(first).color, before) << std::hex << before;
  TRhNoteMgr::SetTickSource({});
}

// The captions a comparison shows, while it runs and when it is over, read in
// the UI language.
TEST_F(CompareWindow, TheRunsCaptionsReadInTheUiLanguage) {
  const struct {
    int langId;
    const char *comparing;
    const char *done;
  } rows[] = {{kUiLangEng, " comparing ........", " done !"},
              {kUiLangChs, " 比较中........", " 完成！"},
              {kUiLangCht, " 比較中........", " 完成！"}};
  const ShippedLanguageFiles languageFiles;
  dictate({"The cat sat on a mat."});
  for (const auto &row : rows) {
    SCOPED_TRACE(row.langId);
    const ScopedUiLanguage language(row.langId);
    // Made anew for each row, while that row's language is in force.
    window = std::make_unique<TFmtool_docCompare>(host);
    QStringList captions;
    // The caption shown during the comparison is already replaced when ShowAndCompare returns, so
    // the changes are collected as they happen.
    QObject::connect(window.get(), &QWidget::windowTitleChanged,
                     [&captions](const QString &title) { captions << title; });
    window->ShowAndCompare();
    // Asking an empty list for its last entry is not allowed, hence the stop here.
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_TRUE(captions.contains(QString::fromUtf8(row.comparing)))
        << captions.join(u'|').toStdString();
    EXPECT_EQ(captions.last(), QString::fromUtf8(row.done));
  }
}

TEST_F(CompareWindow, TheNoteWithoutMarkedBlockShowsNoDataAndAllIsAdded) {
  dictate({"The cat sat."});
  // The host's block is still empty, so there is no reference text. Without a match every dictated
  // word counts as added and is struck through, but it stays in the result.
  host.kind = IDocCompareHost::kSourceNote;
  window = std::make_unique<TFmtool_docCompare>(host);
  window->ShowAndCompare();
  EXPECT_EQ(window->rhSrc->toPlainText(), TFmtool_docCompare::kNoData);
  EXPECT_EQ(window->Engine().MatchCount(), 0);
  EXPECT_TRUE(window->Engine().GetResultRtf().contains("\\strike"));
  EXPECT_TRUE(resultText().contains("The cat sat."));
}

TEST_F(CompareWindow, ForumMarkupRerunsTheComparisonWithForumTags) {
  dictate({"The dog sat on the mat."});
  window = std::make_unique<TFmtool_docCompare>(host);
  window->ShowAndCompare();
  EXPECT_FALSE(resultText().contains("[color="));
  // A click is used rather than setChecked because it also sends the clicked signal, as a user's
  // click would.
  window->cbxUseDiscuzz->click();
  // The missing word, cat, is marked red and the added one, dog, blue.
  EXPECT_TRUE(resultText().contains("[color=red][u]")) << resultText().toStdString();
  EXPECT_TRUE(resultText().contains("[color=blue][u]"));
}

TEST_F(CompareWindow, ADictationStartingLaterStartsAtItsFirstSentenceWithText) {
  dictate({"", "", "Birds sang loudly.", "We went home."});
  window = std::make_unique<TFmtool_docCompare>(host);
  window->ShowAndCompare();
  // The first dictated text stands in row 2, counted from 0. The two model sentences before it
  // have 23 and 19 characters; with two breaks of 2, less 1, the start is 45.
  EXPECT_EQ(window->Engine().PresetStart,
            DocCompareText::PresetStartAt(DocCompareText::PlainSide(kModel.join("\r\n")).Lines, 2));
  dictate({"The cat sat on the mat."});
  // The same window is run again, so a starting point kept from the first run would show here.
  window->btnRunClick();
  EXPECT_EQ(window->Engine().PresetStart, 0) << "a dictation from the start has no starting point";
}

TEST_F(CompareWindow, OptionsAndBoundsAreStoredAndAResetRequestAppliesOnce) {
  {
    TIniFile settings(SetsIniFile);
    // The first four values are options, the fourth being the forum markup. The last four are
    // bounds whose edges lie only 20 apart, which the window widens to 100 by 100.
    settings.WriteString("Fmtool_docCompare", "sl_misc", "0!0!1!1!10!20!30!40");
  }
  dictate({"x"});
  window = std::make_unique<TFmtool_docCompare>(host);
  EXPECT_FALSE(window->cbxStrikeApply->isChecked());
  EXPECT_TRUE(window->cbxUseDiscuzz->isChecked());
  EXPECT_EQ(window->geometry().size(), QSize(100, 100)) << "right and bottom raised";
  // ApplyMode takes the request, restores the default options and clears the flag. The second call
  // then finds nothing pending and must leave the user's choice alone.
  ProgTypeDefaultsPending.DocumentCompare = true;
  window->ApplyMode();
  EXPECT_TRUE(window->cbxStrikeApply->isChecked());
  EXPECT_FALSE(window->cbxUseDiscuzz->isChecked());
  EXPECT_FALSE(ProgTypeDefaultsPending.DocumentCompare);
  window->cbxUseDiscuzz->setChecked(true);
  window->ApplyMode();
  EXPECT_TRUE(window->cbxUseDiscuzz->isChecked()) << "later mode changes keep the options";
  window->close();
  EXPECT_EQ(host.closed, 1);
  TIniFile settings(SetsIniFile);
  // Closing wrote the options as they stood: the defaults, with the forum markup switched on again
  // in fourth place.
  EXPECT_TRUE(settings.ReadString("Fmtool_docCompare", "sl_misc", "").startsWith("1!1!0!1!"));
}

TEST_F(CompareWindow, PanelsFollowTheInterfaceMode) {
  dictate({"x"});
  window = std::make_unique<TFmtool_docCompare>(host);
  struct Row {
    int mode;
    bool sources, run;
  } rows[] = {{7, true, true}, {6, false, true}, {2, false, true}, {5, false, false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.mode);
    CurrentProgType = quint8(row.mode);
    window->ApplyMode();
    // Asked relative to the window, because the window itself is not shown in this test and
    // isVisible would be false for every panel.
    EXPECT_EQ(window->PnlMainLeft->isVisibleTo(window.get()), row.sources);
    EXPECT_EQ(window->pnlExe->isVisibleTo(window.get()), row.run);
  }
}

TEST_F(CompareWindow, TheReferenceDialogStoresASubtitleOrThePastedBlock) {
  dictate({"x"});
  host.kind = IDocCompareHost::kSourcePasted;
  TFmtool_docCompare_SetSrc dialog(host);
  dialog.Refresh();
  // The pool's main subtitle is the dictation itself, so only the model file is left to choose.
  EXPECT_EQ(dialog.cbx_SrtH->count(), 1) << "the main subtitle is not offered";
  EXPECT_TRUE(dialog.rdo_paste->isChecked());
  ScriptedMessageBox messages;
  dialog.accept();
  dialog.rh_Paste->setPlainText(" \n\n ");
  // Text set from code does not count as an edit, so the flag is set by hand. The first accept met
  // an untouched box and this one an edited box without text, which is why the two messages
  // differ.
  dialog.rh_Paste->document()->setModified(true);
  dialog.accept();
  ASSERT_EQ(messages.shown().size(), 2);
  EXPECT_EQ(messages.shown()[0].text, TFmtool_docCompare_SetSrc::kPasteScript);
  EXPECT_EQ(messages.shown()[1].text, TFmtool_docCompare_SetSrc::kNothingInBox);
  dialog.rh_Paste->setPlainText("My model text.");
  dialog.rh_Paste->document()->setModified(true);
  dialog.accept();
  // Pasted text is stored as the note's marked block, and the source kind changes from pasted to
  // note along with it.
  EXPECT_EQ(host.kind, IDocCompareHost::kSourceNote);
  EXPECT_EQ(host.block, "My model text.");
  // The subtitle choice wins now, although the paste box still holds its edited text.
  dialog.rdo_SrtH->setChecked(true);
  dialog.accept();
  EXPECT_EQ(host.kind, IDocCompareHost::kSourceSubtitle);
  EXPECT_EQ(host.file, dir.filePath("lesson.eng.srt"));
}

}  // namespace
