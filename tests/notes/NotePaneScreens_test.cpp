// A note pane and the save dialog as a learner sees them, on an English and a
// Chinese lesson, in English and Chinese. Set SONVERA_SCREENSHOT_DIR to keep
// the pictures for a look; without it the test checks that tags show their
// colours and that no text of the dialog is cut off.
#include "NotePaneRig.h"
#include "foundation/TQzLang.h"
#include "foundation/UiLanguage.h"
#include "notes/INoteMainWindow.h"
#include "notes/TChiParsingEngine.h"
#include "notes/TFmNote.h"
#include "notes/TFmNote_SearchDlg.h"
#include "notes/TFmNote_base_SaveDlg.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/spell/TSpellLiveMarker.h"
#include "platform/spell/TchiAddictSpell.h"
#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"
#include "subtitles/TRxLinkNoting.h"
#include "support/ScopedUiLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The note window's part for the picture: each pane's widget in a row.
struct PaneWindowHost : FakeNoteHost {
  // Gives each pane a real scrolling widget instead of the fake view, with the manager as its
  // event sink. Adding it to the layout makes window its parent, so window deletes it.
  IRxScrollView *SetupEditor(TRhNoteMgr &manager) override {
    auto *view = new TTntRich_Rx_Scroll(manager.Editor(), &window);
    view->setObjectName(manager.Editor()->objectName());
    view->SetHost(&window);
    view->SetEventSink(&manager);
    view->setPalette(QPalette(QColor(0xC0, 0xDC, 0xC0)));
    view->setAutoFillBackground(true);
    view->viewport()->setStyleSheet("background: #C0DCC0");
    layout.addWidget(view);
    views.append(view);
    return view;
  }
  QWidget window;
  // Declared after window so that it is destroyed first; the other way round, window would try to
  // delete a layout that is a member and not on the heap.
  QHBoxLayout layout{&window};
  // In the order of the SetupEditor calls, so views[0] belongs to the pane that was set up first.
  QList<TTntRich_Rx_Scroll *> views;
};

// Shows the form and lets pending events run even when no picture is wanted, because the layout
// has to settle before a caller can measure widths.
void keep(QWidget &form, const QString &name) {
  form.show();
  QApplication::processEvents();
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) form.grab().save(QDir(dir).filePath(name + ".png"));
}

class NotePaneScreens : public ::testing::TestWithParam<int> {
 protected:
  // The parameter indexes this list and also selects the interface language: 0 is "eng", 1 is
  // "chs".
  QString language() const { return QStringList{"eng", "chs"}[GetParam()]; }
  // Built with the fixture, before the test body, so forms created in a test already see the
  // chosen language.
  ScopedUiLanguage ui{GetParam()};
};

TEST_P(NotePaneScreens, PanesWithTheirTagColours) {
  ScopedLinkNoteOptions options;
  FakeTicks ticks;
  FakeNotePlayer player;
  PaneWindowHost host;
  // Both panes share one host and so appear side by side in one window. They are declared after it
  // and are destroyed before it.
  TRhNotSubMgr_Note english(&host), chinese(&host);
  for (TRhNotSubMgr_Note *pane : {&english, &chinese}) {
    pane->Init();
    pane->LoadFile(QString());
  }
  // The misspelt "platfrom" gives the live marker attached below something to mark, and two tags
  // share the time 0:04.80 so that one play time has to highlight both.
  SetNoteText(*english.Editor(),
              "Lesson 3: at the station\n\n[0:01.20] Excuse me, where is platfrom two?\n"
              "  (asking the way)\n\n[0:04.80] It is over there, next to the clock.\n\n"
              "[0:04.80] Thank you very much.\n\n[0:09.10] You're welcome.");
  SetNoteText(*chinese.Editor(),
              "第三课：在车站\n\n[0:02.00] 请问，二号站台在哪里？\n  Excuse me, where is "
              "platform two?\n\n[0:05.50] 就在那边，钟的旁边。\n\n[0:08.00] 非常感谢。");
  // SetNoteText writes to the editor alone, so the engine has to look up the tags again before
  // they can be highlighted or their ranges read.
  for (TRhNotSubMgr_Note *pane : {&english, &chinese}) pane->Engine()->Refresh();
  TchiAddictSpell speller;
  speller.SetParser(std::make_unique<TChiParsingEngine>());
  speller.LoadDictionary({"/usr/share/hunspell/"}, "en_US");
  // Attached to the first pane's widget, the English one. It refers to the speller, so it is
  // declared after it and goes first.
  TSpellLiveMarker live(speller, *host.views[0]);
  // 5200 ms is past both tags at 4.80 s and before the one at 9.10 s, so tags 1 and 2 take the
  // highlight colour. In the Chinese pane 500 ms comes before the first tag at 2.00 s, which
  // therefore takes the ahead colour.
  english.SyncHighlight(5200);
  chinese.SyncHighlight(500);
  host.window.resize(900, 360);
  keep(host.window, "note-panes-" + language());
  const auto &tags = english.Engine()->TagRanges;
  EXPECT_EQ(NoteColorAt(*english.Editor(), tags[1].first), english.HighlightColor);
  EXPECT_EQ(NoteColorAt(*english.Editor(), tags[2].first), english.HighlightColor);
  EXPECT_EQ(NoteColorAt(*chinese.Editor(), chinese.Engine()->TagRanges[0].first),
            chinese.AheadColor);
}

TEST_P(NotePaneScreens, SaveDialog) {
  QTemporaryDir dir;
  for (const char *name : {"第三课.note.rtf", "第三课.小明.note.rtf", "lesson3.note.rtf"}) {
    QFile f(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  TFmNote_base_SaveDlg dialog;
  ApplyLangToForm(&dialog);
  // One dialog serves both lessons, with Setup called again for each.
  for (const QString &lesson : {QStringLiteral("lesson3"), QString::fromUtf8("第三课")}) {
    dialog.Setup(dir.path() + "/", "1_" + lesson + ".\n0_.note.rtf", false, true, ".note.rtf",
                 QString::fromUtf8("小明"), lesson + ".");
    keep(dialog, "save-dialog-" + lesson + "-" + language());
  }
  // Runs after the loop, so it measures the dialog as the last lesson left it, already laid out by
  // keep.
  for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>()) {
    SCOPED_TRACE(b->objectName().toStdString());
    // The "&" that marks a shortcut letter is not drawn, so it is taken out before measuring.
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove('&')));
  }
  for (QLabel *l : dialog.findChildren<QLabel *>()) {
    SCOPED_TRACE(l->objectName().toStdString());
    EXPECT_GE(l->width(), l->sizeHint().width());
  }
}

// GoogleTest expands parameterised tests when it is initialised, so the test defined further down
// also runs in both languages.
INSTANTIATE_TEST_SUITE_P(Languages, NotePaneScreens, ::testing::Values(0, 1));

}  // namespace

namespace {

// Reports an idle main window and only supplies the project whose pane mode the test sets. It must
// outlive the note window built on it.
struct PictureMain : INoteMainWindow {
  bool SubtitleLoading() override { return false; }
  bool WaveDragging() override { return false; }
  TMFOptsHandle_base *Project() override { return &project; }
  quint16 CodePageOption() override { return 0; }
  void DictationChanged() override {}
  void SetDictationSaveEnabled(bool) override {}
  bool PaneCaptionsShown() override { return true; }
  TMFOptsHandle_base project;
};

TEST_P(NotePaneScreens, NoteWindowWithItsDialogs) {
  ScopedLinkNoteOptions options;
  FakeNotePlayer player;
  player.duration = 95000;
  PictureMain main;
  main.project.NotePaneMode = TMFOptsHandle_base::kNotesAndDictation;
  TFmNote window(main);
  ApplyLangToForm(&window);
  SetNoteText(*window.NotePane().Editor(),
              QString::fromUtf8("[0:02.00] 请问，二号站台在哪里？ [SkipOn] \n  Excuse me, where is "
                                "platform two?\n\n[0:05.50] 就在那边，钟的旁边。 [SkipOff] \n"));
  window.NotePane().Engine()->Refresh();
  window.resize(980, 420);
  window.ApplyLayout();
  window.ActivatePane(window.NotePane());
  keep(window, "note-window-" + language());
  window.btnFindClick();
  // The dialog is a child of the note window and goes with it, so it is not deleted here.
  auto *find = window.findChild<TFmNote_SearchDlg *>();
  find->cbbFind->setEditText(QString::fromUtf8("站台"));
  keep(*find, "note-find-" + language());
  window.ActTherShowInfomationExecute();
  QWidget *statistics = nullptr;
  // The action returns no pointer, so the dialog is found by its object name. This works because
  // the call comes back while the dialog is still open.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->objectName() == "FmDlg_ShowInfo") statistics = w;
  ASSERT_NE(statistics, nullptr);
  keep(*statistics, "note-statistics-" + language());
  statistics->close();
  // Deleted at once, since the run in the other language would otherwise find this dialog among
  // the top-level widgets too.
  delete statistics;
}

}  // namespace
