/*
 * Builds a panel of three keyword rows and turns its controls into criteria for the keyword
 * matcher. The run button or Enter in a keyword box leads to RunKeywordFilter, which fills the
 * matcher, refuses an empty search and updates the drop-down histories; only after that is the
 * host asked to run the filter. The more button folds the second and third rows away and tells the
 * host how high its tool strip must be.
 */
#include "subtitle_views/search/TFmFilter.h"

#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"
#include "subtitle_views/search/IFilterHost.h"
#include "subtitle_views/search/TMultiTextMatch.h"
#include "subtitle_views/search/TReplaceTextMatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Must match the three-element control arrays below, which are indexed up to this count.
constexpr int kKeywords = 3;

QComboBox *keywordBox(QWidget *parent, const char *name) {
  auto *box = MakeNamed<QComboBox>(parent, name);
  box->setEditable(true);
  // Enter adds nothing to the list by itself; RunKeywordFilter maintains the history.
  box->setInsertPolicy(QComboBox::NoInsert);
  // Narrow docked panes: the box gives up width before its neighbours.
  box->setMinimumWidth(80);
  return box;
}

QComboBox *wholeWordBox(QWidget *parent, const char *name) {
  auto *box = MakeNamed<QComboBox>(parent, name);
  // The position of an item is its meaning: readCriteria hands the index to MatchOptions, so
  // \"whole\" arrives as 1 and \"End\" as 3. Reordering the items changes the matching.
  box->addItems({"any", "whole", "Begin", "End"});
  return box;
}

QCheckBox *caseBox(QWidget *parent, const char *name) {
  auto *box = MakeNamed<QCheckBox>(parent, name, "case   ");
  box->setToolTip("match case");
  return box;
}

}  // namespace

TFmFilter::TFmFilter(IFilterHost *host, QWidget *parent)
    : QWidget(parent), m_host(host), m_match(new TMultiTextMatch(this)) {
  setObjectName("FmFilter");
  setWindowTitle("FmFilter");
  pnlfilter = MakeNamed<QWidget>(this, "pnlfilter");
  btnRunFilter = MakeNamed<QPushButton>(pnlfilter, "btnRunFilter", "filter");
  btnRunFilter->setToolTip("filter run");
  btnfilterMore = MakeNamed<QToolButton>(pnlfilter, "btnfilterMore", ">>");
  btnfilterMore->setToolTip("more");
  btnfilterMore->setCheckable(true);
  CbxKeywd1 = keywordBox(pnlfilter, "CbxKeywd1");
  CbxKeywd2 = keywordBox(pnlfilter, "CbxKeywd2");
  CbxKeywd3 = keywordBox(pnlfilter, "CbxKeywd3");
  Cbwholewd1 = wholeWordBox(pnlfilter, "Cbwholewd1");
  Cbwholewd2 = wholeWordBox(pnlfilter, "Cbwholewd2");
  Cbwholewd3 = wholeWordBox(pnlfilter, "Cbwholewd3");
  CkbCase1 = caseBox(pnlfilter, "CkbCase1");
  CkbCase2 = caseBox(pnlfilter, "CkbCase2");
  CkbCase3 = caseBox(pnlfilter, "CkbCase3");
  CkbFilterAnd = MakeNamed<QCheckBox>(pnlfilter, "CkbFilterAnd", "And");
  m_match->SetKeywordCount(kKeywords);

  auto *grid = new QGridLayout(pnlfilter);
  grid->setContentsMargins(2, 2, 2, 2);
  QComboBox *keywords[] = {CbxKeywd1, CbxKeywd2, CbxKeywd3};
  QComboBox *whole[] = {Cbwholewd1, Cbwholewd2, Cbwholewd3};
  QCheckBox *cases[] = {CkbCase1, CkbCase2, CkbCase3};
  for (int i = 0; i < kKeywords; ++i) {
    grid->addWidget(keywords[i], i, 0);
    grid->addWidget(whole[i], i, 1);
    grid->addWidget(cases[i], i, 2);
  }
  grid->addWidget(btnRunFilter, 0, 3);
  grid->addWidget(btnfilterMore, 0, 4);
  grid->addWidget(CkbFilterAnd, 1, 3);
  grid->setColumnStretch(0, 1);
  auto *outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(pnlfilter);

  connect(btnRunFilter, &QPushButton::clicked, this, &TFmFilter::btnRunFilterClick);
  connect(btnfilterMore, &QToolButton::clicked, this, &TFmFilter::btnfilterMoreClick);
  // lineEdit() exists only because keywordBox made the boxes editable.
  for (QComboBox *box : {CbxKeywd1, CbxKeywd2, CbxKeywd3})
    connect(box->lineEdit(), &QLineEdit::returnPressed, this, &TFmFilter::btnRunFilterClick);
  // Brings the panel into its folded state, as the button starts unchecked. It needs the finished
  // layout, and it calls the host from inside this constructor, so the host must cope with
  // SetToolStripHeight before it holds the new form.
  btnfilterMoreClick();
}

void TFmFilter::readCriteria() {
  QComboBox *keywords[] = {CbxKeywd1, CbxKeywd2, CbxKeywd3};
  QComboBox *whole[] = {Cbwholewd1, Cbwholewd2, Cbwholewd3};
  QCheckBox *cases[] = {CkbCase1, CkbCase2, CkbCase3};
  m_match->AndMode = CkbFilterAnd->isChecked();
  m_match->SetKeywordCount(kKeywords);
  // Reads the three rows whether or not they are folded away, so a keyword in a hidden row still
  // takes part.
  for (int i = 0; i < kKeywords; ++i) {
    // The matcher works on the 8-bit text of the sentences.
    m_match->Keywords[i] = keywords[i]->currentText().trimmed();
    m_match->Options[i] = MatchOptions(cases[i]->isChecked(), quint8(whole[i]->currentIndex()));
  }
  // Comes after the slots are filled, since RunKeywordFilter judges by UsedCount whether there is
  // anything to search.
  m_match->CountKeywords();
}

bool TFmFilter::RunKeywordFilter() {
  readCriteria();
  if (m_match->UsedCount == 0) {
    QzMessageBox(UiText("FmFilter", "Text_NoKeyWord", QStringLiteral("no key word !")));
    return false;
  }
  QComboBox *keywords[] = {CbxKeywd1, CbxKeywd2, CbxKeywd3};
  for (int i = 0; i < m_match->UsedCount; ++i) {
    QComboBox *box = keywords[i];
    const QString text = box->currentText();
    QStringList items;
    for (int j = 0; j < box->count(); ++j) items << box->itemText(j);
    TReplaceTextMatch::PushHistory(items, text);
    // clear() also empties the edit field, so the text was saved above and is put back below; the
    // blocker hides this rebuilding from listeners of the box.
    QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentText(text);
  }
  return true;
}

void TFmFilter::btnRunFilterClick() {
  // The order matters: the host finds the matcher already filled. Without a host the criteria and
  // histories are still updated.
  if (RunKeywordFilter() && m_host) m_host->RunFilter();
}

void TFmFilter::btnfilterMoreClick() {
  const bool more = btnfilterMore->isChecked();
  const QList<QWidget *> lowerRows{CbxKeywd2,  CbxKeywd3, Cbwholewd2,
                                   Cbwholewd3, CkbCase2,  CkbCase3};
  for (QWidget *w : lowerRows) w->setVisible(more);
  pnlfilter->adjustSize();
  const int height =
      more ? CbxKeywd3->geometry().bottom() + 5 : btnfilterMore->geometry().bottom() + 2;
  // The size hint is the lower limit, so the layout is not squeezed. Unfolded, a third row ending
  // at 80 gives 85; with a hint of 90 the panel and the strip both become 90. Folded, a panel of
  // 30 asks for a strip of 60.
  pnlfilter->setFixedHeight(std::max(height, pnlfilter->sizeHint().height()));
  if (m_host) m_host->SetToolStripHeight(more ? pnlfilter->height() : pnlfilter->height() + 30);
}
