/*
 * Runs the find and replace dialog as a front end over a TReplaceTextMatch state that the host
 * shares. LoadState fills the controls from the state and then binds it; from there each edit is
 * written back at once through optionsChanged, while the histories return when the dialog closes.
 * The buttons update the drop-down lists and then call the host, which does the searching.
 * SearchChanged links the two sides: an edit raises it, and a later find or replace step lowers
 * it. The viewer's dialog reuses all this with the replace page hidden.
 */
#include "subtitle_views/search/TFmSearchDlg_base.h"

#include "foundation/TQzLang.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/StayOnTop.h"
#include "subtitle_views/search/ISearchDlgHost.h"
#include "subtitle_views/search/TReplaceTextMatch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

QComboBox *historyCombo(QWidget *parent, const char *name) {
  auto *combo = MakeNamed<QComboBox>(parent, name);
  combo->setEditable(true);
  // Enter does not add to the list; entries come in through pushTo when a button is pressed.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMinimumWidth(220);
  return combo;
}

QStringList itemsOf(const QComboBox *combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

void pushTo(QComboBox *combo) {
  QStringList items = itemsOf(combo);
  const QString text = combo->currentText();
  TReplaceTextMatch::PushHistory(items, text);
  // Without the blocker, clear() would send an edit signal to optionsChanged, which would store an
  // empty text and raise SearchChanged. Each press of the replace page's find button would then
  // start a new search instead of moving on.
  QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(items);
  combo->setCurrentText(text);
}

// The word-part choice has items of its own in the language files; the
// translator touches only the items of the combo boxes it is told about.
void listWordPartForTranslation() {
  static const QString kEntry = QStringLiteral("_SearchDlg_CbxWordPart");
  QStringList &combos = TQzLangNameLists::Shared().Combo;
  // The list is shared by the whole program, so the check keeps a second dialog from adding the
  // entry again.
  if (!combos.contains(kEntry, Qt::CaseInsensitive)) combos.append(kEntry);
}

}  // namespace

TFmSearchDlg_base::TFmSearchDlg_base(ISearchDlgHost &host, const char *name, QWidget *parent)
    : QDialog(parent), m_host(host) {
  setObjectName(name);
  listWordPartForTranslation();
  setWindowTitle(u8("尋找、取代對話盒"));
  // The dialog deletes itself when closed, so it must be created with new, and a pointer to it is
  // void after that.
  setAttribute(Qt::WA_DeleteOnClose);
  // Controls get their initial values before connectControls, so those changes reach no handler.
  build();
  connectControls();
}

void TFmSearchDlg_base::build() {
  PageControl = MakeNamed<QTabWidget>(this, "PageControl");
  tabSearch = MakeNamed<QWidget>(PageControl, "tabSearch");
  tabReplace = MakeNamed<QWidget>(PageControl, "tabReplace");
  PageControl->addTab(tabSearch, u8("搜尋"));
  PageControl->addTab(tabReplace, u8("取代"));
  LbKeywd = MakeNamed<QLabel>(tabSearch, "LbKeywd", u8("尋找字串"));
  cbbFind = historyCombo(tabSearch, "cbbFind");
  btnSearch = MakeNamed<QPushButton>(tabSearch, "btnSearch", u8("搜尋"));
  btnSearchNext = MakeNamed<QPushButton>(tabSearch, "btnSearchNext", u8("找下一個"));
  btnSearchNext_rep = MakeNamed<QPushButton>(tabReplace, "btnSearchNext_rep", u8("找下一個"));
  btnReplace = MakeNamed<QPushButton>(tabReplace, "btnReplace", u8("取代"));
  btnReplaceAll = MakeNamed<QPushButton>(tabReplace, "btnReplaceAll", u8("全部取代"));
  TntLabel2 = MakeNamed<QLabel>(tabReplace, "TntLabel2", u8("取代為"));
  CbbReplace = historyCombo(tabReplace, "CbbReplace");
  btnMore = MakeNamed<QPushButton>(this, "btnMore", u8("進階"));
  btnMore->setCheckable(true);
  pnlMore = MakeNamed<QWidget>(this, "pnlMore");
  CbxMhCase = MakeNamed<QCheckBox>(pnlMore, "CbxMhCase", u8("大小寫相符"));
  cbxMhWholeWd = MakeNamed<QCheckBox>(pnlMore, "cbxMhWholeWd", u8("全字相符"));
  rdoFromHead = MakeNamed<QGroupBox>(pnlMore, "rdoFromHead");
  rdoFromHead->setTitle(u8(" 搜尋起始位置 "));
  rdoFromHeadStart = MakeNamed<QRadioButton>(rdoFromHead, "rdoFromHeadStart", u8("從頭"));
  rdoFromHeadFocus = MakeNamed<QRadioButton>(rdoFromHead, "rdoFromHeadFocus", u8("從焦點處"));
  // Shown as the original dialog shows them; they change nothing.
  CbxKeepCase = MakeNamed<QCheckBox>(pnlMore, "CbxKeepCase", u8("取代時，保留大小寫"));
  CbxWordPart = MakeNamed<QComboBox>(pnlMore, "CbxWordPart");
  CbxWordPart->addItems({u8("任何部分"), u8("全字相符"), u8("單字開頭"), u8("單字結尾")});
  btnClose = MakeNamed<QPushButton>(this, "btnClose", u8("關閉"));
  rdoFromHeadStart->setChecked(true);
  pnlMore->setVisible(false);

  auto *searchPage = new QGridLayout(tabSearch);
  searchPage->addWidget(LbKeywd, 0, 0);
  searchPage->addWidget(cbbFind, 0, 1);
  auto *searchButtons = new QHBoxLayout;
  searchButtons->addStretch();
  searchButtons->addWidget(btnSearch);
  searchButtons->addWidget(btnSearchNext);
  searchPage->addLayout(searchButtons, 2, 0, 1, 2);
  auto *replacePage = new QGridLayout(tabReplace);
  // Row 0 stays free here: pageChanged puts the find label and box there when this page is shown.
  replacePage->addWidget(TntLabel2, 1, 0);
  replacePage->addWidget(CbbReplace, 1, 1);
  auto *replaceButtons = new QHBoxLayout;
  replaceButtons->addStretch();
  replaceButtons->addWidget(btnSearchNext_rep);
  replaceButtons->addWidget(btnReplace);
  replaceButtons->addWidget(btnReplaceAll);
  replacePage->addLayout(replaceButtons, 2, 0, 1, 2);
  auto *from = new QVBoxLayout(rdoFromHead);
  from->addWidget(rdoFromHeadStart);
  from->addWidget(rdoFromHeadFocus);
  auto *more = new QGridLayout(pnlMore);
  more->setContentsMargins(0, 0, 0, 0);
  more->addWidget(CbxMhCase, 0, 0);
  more->addWidget(cbxMhWholeWd, 1, 0);
  more->addWidget(CbxKeepCase, 2, 0);
  more->addWidget(CbxWordPart, 3, 0);
  more->addWidget(rdoFromHead, 0, 1, 4, 1);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(btnMore);
  bottom->addStretch();
  bottom->addWidget(btnClose);
  auto *column = new QVBoxLayout(this);
  column->addWidget(PageControl);
  column->addLayout(bottom);
  column->addWidget(pnlMore);
  // Ties the window to its size hint, so it grows and shrinks as the advanced panel is shown or
  // hidden.
  column->setSizeConstraint(QLayout::SetFixedSize);
}

void TFmSearchDlg_base::connectControls() {
  connect(btnSearch, &QPushButton::clicked, this, &TFmSearchDlg_base::btnSearchClick);
  connect(btnSearchNext, &QPushButton::clicked, this, &TFmSearchDlg_base::btnSearchNextClick);
  connect(btnSearchNext_rep, &QPushButton::clicked, this,
          &TFmSearchDlg_base::btnSearchNext_repClick);
  connect(btnReplace, &QPushButton::clicked, this, &TFmSearchDlg_base::btnReplaceClick);
  connect(btnReplaceAll, &QPushButton::clicked, this, &TFmSearchDlg_base::btnReplaceAllClick);
  connect(btnMore, &QPushButton::clicked, this, &TFmSearchDlg_base::btnMoreClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(PageControl, &QTabWidget::currentChanged, this, &TFmSearchDlg_base::pageChanged);
  for (QCheckBox *box : {CbxMhCase, cbxMhWholeWd})
    connect(box, &QCheckBox::toggled, this, &TFmSearchDlg_base::optionsChanged);
  // One of the two radio buttons is enough: they share a parent and exclude each other, so
  // choosing either one toggles this one.
  connect(rdoFromHeadStart, &QRadioButton::toggled, this, &TFmSearchDlg_base::optionsChanged);
  for (QComboBox *combo : {cbbFind, CbbReplace})
    connect(combo, &QComboBox::editTextChanged, this, &TFmSearchDlg_base::optionsChanged);
}

// The state must not be null, and since only its pointer is kept, it must outlive its use by the
// dialog.
void TFmSearchDlg_base::LoadState(TReplaceTextMatch *state) {
  m_state = nullptr;  // filling the controls must not write back
  cbbFind->clear();
  cbbFind->addItems(state->FindHistory);
  cbbFind->setCurrentText(state->FindText);
  CbbReplace->clear();
  CbbReplace->addItems(state->ReplaceHistory);
  CbbReplace->setCurrentText(state->ReplaceText);
  CbxMhCase->setChecked(state->MatchCase);
  // Only mode 1 ticks the box, and optionsChanged writes back 1 or 0.
  cbxMhWholeWd->setChecked(state->WholeWordMode == 1);
  (state->FromStart ? rdoFromHeadStart : rdoFromHeadFocus)->setChecked(true);
  const int page = state->Mode == 1 ? 1 : 0;
  // The wanted page appears before the other is hidden, so one tab stays visible throughout. If
  // this switches the page, pageChanged runs with no state bound and leaves Mode alone.
  PageControl->setTabVisible(page, true);
  PageControl->setTabVisible(1 - page, false);
  PageControl->setCurrentIndex(page);
  // Called directly because currentChanged stays silent when the page is already the current one,
  // and the find box must still land on it.
  pageChanged(page);
  btnMore->setChecked(state->AdvancedShown);
  showMore(state->AdvancedShown);
  // Binding comes last; from here on the handlers write to the state.
  m_state = state;
}

// Copies the whole set of options whichever control changed, so one slot serves the text boxes,
// check boxes and radio button.
void TFmSearchDlg_base::optionsChanged() {
  if (!m_state) return;
  m_state->FindText = cbbFind->currentText();
  m_state->ReplaceText = CbbReplace->currentText();
  m_state->MatchCase = CbxMhCase->isChecked();
  m_state->WholeWordMode = cbxMhWholeWd->isChecked() ? 1 : 0;
  m_state->FromStart = rdoFromHeadStart->isChecked();
  m_state->SearchChanged = true;
}

void TFmSearchDlg_base::pageChanged(int index) {
  // The find box and its label move to the page shown.
  QWidget *page = index == 1 ? tabReplace : tabSearch;
  // The cast holds because build gives both pages a QGridLayout. Adding a widget to this grid
  // takes it out of the other one and makes it a child of this page, so a single find box serves
  // both.
  auto *grid = static_cast<QGridLayout *>(page->layout());
  grid->addWidget(LbKeywd, 0, 0);
  grid->addWidget(cbbFind, 0, 1);
  if (m_state) m_state->Mode = index;
}

void TFmSearchDlg_base::showMore(bool shown) {
  pnlMore->setVisible(shown);
  // Leaves SearchChanged alone, as opening the panel does not alter what is searched for.
  if (m_state) m_state->AdvancedShown = shown;
}

void TFmSearchDlg_base::btnMoreClick() { showMore(btnMore->isChecked()); }

// Changes only the lists in the combo boxes; the state receives them in writeHistories.
void TFmSearchDlg_base::pushHistories() {
  pushTo(cbbFind);
  pushTo(CbbReplace);
}

void TFmSearchDlg_base::btnSearchClick() {
  pushHistories();
  m_host.SearchFirst();
}

void TFmSearchDlg_base::btnSearchNextClick() {
  pushHistories();
  m_host.FindNext();
  // The step has used the present options, so the replace page's find button goes on from here
  // until the next edit.
  if (m_state) m_state->SearchChanged = false;
}

void TFmSearchDlg_base::btnSearchNext_repClick() {
  pushHistories();
  // After typing a new word the first press calls SearchFirst and clears the flag; the second
  // press calls FindNext. With no state bound it is FindNext each time.
  if (m_state && m_state->SearchChanged)
    m_host.SearchFirst();
  else
    m_host.FindNext();
  if (m_state) m_state->SearchChanged = false;
}

void TFmSearchDlg_base::btnReplaceClick() {
  pushHistories();
  m_host.ReplaceNext();
  // Lowered so that a find after a replacement continues from the focus and does not start over.
  if (m_state) m_state->SearchChanged = false;
}

void TFmSearchDlg_base::btnReplaceAllClick() {
  pushHistories();
  m_host.ReplaceAll();
}

void TFmSearchDlg_base::writeHistories() {
  // Closing a dialog that was never bound has nowhere to store the lists.
  if (!m_state) return;
  m_state->FindHistory = itemsOf(cbbFind);
  m_state->ReplaceHistory = itemsOf(CbbReplace);
}

void TFmSearchDlg_base::closeEvent(QCloseEvent *event) {
  // Goes first, so that handlers run by processEvents already find the histories in the state.
  writeHistories();
  QCoreApplication::processEvents();
  QDialog::closeEvent(event);
}

// The leading :: is needed: inside the class the plain name means this method, which takes one
// argument.
void TFmSearchDlg_base::SetStayOnTop(bool onTop) { ::SetStayOnTop(this, onTop); }

void TFmSearchDlg_base::ShowForTyping() {
  show();
  raise();
  activateWindow();
  cbbFind->setFocus(Qt::ActiveWindowFocusReason);
  // With the old text selected, the first key typed replaces it.
  if (QLineEdit *edit = cbbFind->lineEdit()) edit->selectAll();
}

TFmSrtViewer_SearchDlg::TFmSrtViewer_SearchDlg(ISearchDlgHost &host, QWidget *parent)
    : TFmSearchDlg_base(host, "FmSrtViewer_SearchDlg", parent) {
  PageControl->setTabVisible(1, false);
  // The viewer changes no text: replacing only keeps what was typed.
  for (QPushButton *button : {btnReplace, btnReplaceAll}) {
    // The base constructor has already connected both buttons to the replace handlers. These must
    // go first, or a click would still reach the host's ReplaceNext or ReplaceAll.
    disconnect(button, &QPushButton::clicked, this, nullptr);
    connect(button, &QPushButton::clicked, this, &TFmSrtViewer_SearchDlg::pushHistories);
  }
}

void TFmSrtViewer_SearchDlg::Bind(TReplaceTextMatch *state) {
  LoadState(state);
  // LoadState may have opened the replace page. With Mode 1, page 0 is shown again and hiding page
  // 1 makes it current; pageChanged then moves the find box back and, as the state is bound by
  // now, sets Mode to 0.
  PageControl->setTabVisible(0, true);
  PageControl->setTabVisible(1, false);
  PageControl->setCurrentIndex(0);
}
