/*
 * Operates the search, replace and filter forms through their widgets and checks what reaches the
 * bound state and the host. Typing and ticking boxes write into the state at once, while buttons
 * ask the host to act; the fake hosts only record those requests. The tests also cover which page
 * each dialog shows, how used texts enter the histories, and the translated word-part choices.
 */
#include "foundation/TQzLang.h"
#include "subtitle_views/search/IFilterHost.h"
#include "subtitle_views/search/ISearchDlgHost.h"
#include "subtitle_views/search/TFmFilter.h"
#include "subtitle_views/search/TFmSearchDlg_base.h"
#include "subtitle_views/search/TMultiTextMatch.h"
#include "subtitle_views/search/TReplaceTextMatch.h"
#include "support/ScriptedMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct FakeSearchHost : ISearchDlgHost {
  QStringList calls;
  void SearchFirst() override { calls << "first"; }
  void FindNext() override { calls << "next"; }
  void ReplaceNext() override { calls << "replace"; }
  void ReplaceAll() override { calls << "all"; }
};

struct FakeFilterHost : IFilterHost {
  int runs = 0;
  int height = 0;
  void RunFilter() override { ++runs; }
  void SetToolStripHeight(int h) override { height = h; }
};

}  // namespace

TEST(TFmSrtEditor_SearchDlg, EditsTheStateAndAsksTheHost) {
  FakeSearchHost host;
  TReplaceTextMatch state;
  state.FindHistory = {"one", "two", "three"};
  state.Mode = 1;
  // QPointer turns null if the dialog deletes itself on closing, so the check after close()
  // accepts either a deleted or a hidden dialog.
  QPointer<TFmSearchDlg_base> dlg = new TFmSrtEditor_SearchDlg(host);
  dlg->LoadState(&state);
  EXPECT_EQ(dlg->PageControl->currentIndex(), 1);
  EXPECT_FALSE(dlg->PageControl->isTabVisible(0));

  // Lowered by hand so that the check below proves the edits raise it again.
  state.SearchChanged = false;
  dlg->cbbFind->setCurrentText("three");  // typed: the next replace only finds
  dlg->CbxMhCase->setChecked(true);
  dlg->cbxMhWholeWd->setChecked(true);
  EXPECT_EQ(state.FindText, "three");
  EXPECT_EQ(state.OptionsWord(), MatchOptions(true, 1));
  EXPECT_TRUE(state.SearchChanged);
  // The first click after a changed search starts a new one, the second goes on from there. The
  // fake host changes no state, so the switch from "first" to "next" happens without its help.
  dlg->btnSearchNext_rep->click();
  dlg->btnSearchNext_rep->click();
  dlg->btnReplace->click();
  dlg->btnReplaceAll->click();
  EXPECT_EQ(host.calls, QStringList({"first", "next", "replace", "all"}));

  dlg->close();
  EXPECT_TRUE(dlg.isNull() || !dlg->isVisible());
  // "three" was already in the list, so it moves to the top instead of appearing twice.
  EXPECT_EQ(state.FindHistory, QStringList({"three", "one", "two"}));
}

TEST(TFmSrtViewer_SearchDlg, HasNoReplacePageAndReplacingKeepsOnlyHistories) {
  FakeSearchHost host;
  TReplaceTextMatch_SrtViewer state;
  // Mode 1 asks for the replace page, which this dialog must keep hidden all the same.
  state.Mode = 1;
  TFmSrtViewer_SearchDlg dlg(host);
  dlg.Bind(&state);
  EXPECT_FALSE(dlg.PageControl->isTabVisible(1));
  dlg.CbbReplace->setCurrentText("x");
  // click() also works on a button that is not visible, so hiding the page alone would not keep
  // the host from being called.
  dlg.btnReplace->click();
  EXPECT_TRUE(host.calls.isEmpty());
  dlg.btnSearch->click();
  EXPECT_EQ(host.calls, QStringList{"first"});
}

// The word-part choice reads in the interface language, in both dialogs.
TEST(TFmSearchDlg_base, WordPartChoiceFollowsTheLanguageFile) {
  FakeSearchHost host;
  const struct {
    const char *file;
    const char *first;
    const char *last;
  } rows[] = {
      {"eng.lang", "Any part", "Word end"},
      {"chs.lang", "任何部分", "单词结尾"},
      {"cht.lang", "任何部分", "單字結尾"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.file);
    // Both dialogs are built anew for each language, so no text from the row before can remain.
    TFmSrtEditor_SearchDlg editor(host);
    TFmSrtViewer_SearchDlg viewer(host);
    for (TFmSearchDlg_base *dlg :
         {static_cast<TFmSearchDlg_base *>(&editor), static_cast<TFmSearchDlg_base *>(&viewer)}) {
      TranslateForm(dlg, QStringLiteral(SONVERA_RESOURCES_DIR "/lang/") + row.file, 1);
      // Stops here on a wrong count, because itemText(3) below needs four entries.
      ASSERT_EQ(dlg->CbxWordPart->count(), 4);
      EXPECT_EQ(dlg->CbxWordPart->itemText(0).toStdString(), row.first);
      EXPECT_EQ(dlg->CbxWordPart->itemText(3).toStdString(), row.last);
    }
  }
}

TEST(TFmFilter, RunsOnlyWithAKeywordAndKeepsItsHistory) {
  ScriptedMessageBox box;
  FakeFilterHost host;
  TFmFilter filter(&host);
  filter.btnRunFilter->click();
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, "no key word !");
  EXPECT_EQ(host.runs, 0);

  filter.btnfilterMore->click();
  filter.CbxKeywd2->setCurrentText("  apple ");
  // The mode constant serves as the list index, so the entries must stay in the order of the
  // constants.
  filter.Cbwholewd2->setCurrentIndex(kWordWhole);
  filter.CkbFilterAnd->setChecked(true);
  filter.btnRunFilter->click();
  EXPECT_EQ(host.runs, 1);
  TMultiTextMatch &m = *filter.Matcher();
  // The second keyword makes two slots count although the first is empty. The matcher gets "apple"
  // without its blanks, while the history keeps the text as typed.
  EXPECT_EQ(m.UsedCount, 2);
  EXPECT_EQ(m.Keywords[1], "apple");
  EXPECT_EQ(m.Options[1], MatchOptions(false, kWordWhole));
  EXPECT_FALSE(m.Matches("an apple"));  // the empty first keyword never matches
  EXPECT_EQ(filter.CbxKeywd2->itemText(0), "  apple ");
}
