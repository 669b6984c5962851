/*
 * Builds the dictionary pane and links it to the dictionary centre: words from the edit line, the
 * list and the page go to the centre, and pages come back through ShowHtml. The visible content
 * hangs below PnlAll, which Dock can move from this window into a panel of the main window and
 * back, while this object keeps handling it. Whether the content is docked decides the caption
 * strip and who is told about focus. Settings are read at construction and written on close,
 * provided the window has been shown.
 */
#include "dictionary/panes/TFmDict_Wb.h"

#include "dictionary/panes/NamedControl.h"

#include "dictionary/panes/DictPage.h"
#include "dictionary/panes/IDictionaryHost.h"
#include "dictionary/panes/TDictBrowser.h"
#include "dictionary/panes/TFmDict_srtCenter.h"
#include "dictionary/panes/TFmDict_wdTbCompare.h"
#include "foundation/FormPlace.h"
#include "foundation/LongOperation.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/TtntToolBar_NoAutoHotKey.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/StayOnTop.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral(" 字幕同步詞典");
constexpr int kProgTypeSubE = 3;
constexpr int kProgTypeSubEAdv = 4;
constexpr int kProgTypeFull = 7;

QToolButton *button(const char *name, const QString &text, const QString &hint, QWidget *parent,
                    bool toggle = false) {
  auto *b = named<QToolButton>(name, parent);
  b->setText(text);
  b->setToolTip(hint);
  b->setCheckable(toggle);
  b->setAutoRaise(true);
  return b;
}

QAction *action(const char *name, const QString &text, QObject *parent) {
  auto *a = new QAction(text, parent);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

}  // namespace

// The order matters. Controls and menus must exist before they are connected and before the stored
// settings are applied. The language goes in before the tool bar is built, because the tool bar
// copies the menu titles, and before m_title is read from the label. Only then is the label
// cleared for status texts.
TFmDict_Wb::TFmDict_Wb(TFmDict_srtCenter &centre, IDictionaryHost *host, QWidget *parent)
    : QWidget(parent), m_centre(centre), m_host(host) {
  setObjectName(QStringLiteral("FmDict_Wb"));
  // Closing this window must not count as closing the program's last one.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(520, 640);
  BuildControls();
  BuildMenu();
  Connect();
  LoadStorage();
  m_styleSheet = DictPage::LoadStyleSheet();
  PnlList->hide();
  // Ticking the action from code does not emit triggered, so the centre is told the restored state
  // here.
  m_centre.SetShowOption(menu_showWdClass->isChecked());
  ApplyLangToForm(this);
  BuildToolbar();
  m_title = LbCaption->text();
  setWindowTitle(m_title);
  pnlCaption->hide();
  LbCaption->clear();
  ApplyProgType();
}

TFmDict_Wb::~TFmDict_Wb() {
  // Created without a parent, so it does not go away with the pane's children.
  if (m_compare) delete m_compare;
  // The layout may have moved the content into a main-window panel.
  if (PnlAll->parent() != this) delete PnlAll;
}

void TFmDict_Wb::BuildControls() {
  auto *own = new QVBoxLayout(this);
  own->setContentsMargins(0, 0, 0, 0);
  // Parent of all visible content, so that Dock can move everything in one step.
  PnlAll = named<QWidget>("PnlAll", this);
  PnlAll->setAutoFillBackground(true);
  own->addWidget(PnlAll);
  auto *all = new QVBoxLayout(PnlAll);
  all->setContentsMargins(0, 0, 0, 0);
  all->setSpacing(0);

  pnlCaption = named<QWidget>("pnlCaption", PnlAll);
  pnlCaption->setAutoFillBackground(true);
  auto *captionRow = new QHBoxLayout(pnlCaption);
  captionRow->setContentsMargins(4, 1, 4, 1);
  LbCaption = named<QLabel>("LbCaption", pnlCaption);
  LbCaption->setText(kTitle);
  captionRow->addWidget(LbCaption);
  all->addWidget(pnlCaption);

  auto *bars = new QWidget(PnlAll);
  m_barRow = new QBoxLayout(QBoxLayout::LeftToRight, bars);
  m_barRow->setContentsMargins(2, 1, 2, 1);
  m_barRow->setSpacing(2);
  // A tool bar, so buttons that don't fit a narrow docked pane stay reachable.
  auto *buttons = new TtntToolBar_NoAutoHotKey(bars);
  buttons->setObjectName(QStringLiteral("Panel1"));
  buttons->SetFlatLook();
  Panel1 = buttons;
  btnShowListWindow = button("btnShowListWindow", "≡", "顯示輸入視窗", Panel1, true);
  btnFontSizeAdd = button("btnFontSizeAdd", "A+", "放大字體", Panel1);
  btnFontSizedown = button("btnFontSizedown", "A-", "縮小字體", Panel1);
  btnautoChange = button("btnautoChange", "auto", "自動查詢字幕句子", Panel1, true);
  btnSetDicts = button("btnSetDicts", "dicts", "字典管理", Panel1);
  btnSetFilterTable = button("btnSetFilterTable", "filter", "filter 設定單字程度", Panel1);
  btnShow_FmArticleProfile = button("btnShow_FmArticleProfile", "profile", "文章生字分析", Panel1);
  for (QToolButton *b : {btnShowListWindow, btnFontSizeAdd, btnFontSizedown, btnautoChange,
                         btnSetDicts, btnSetFilterTable, btnShow_FmArticleProfile})
    buttons->addWidget(b);
  m_barRow->addWidget(Panel1);
  pnlmenu = named<QWidget>("pnlmenu", bars);
  m_barRow->addWidget(pnlmenu, 1);
  // Watched for its size: once docked, PnlAll is resized by the panel while this window is not.
  PnlAll->installEventFilter(this);
  all->addWidget(bars);

  spitMain = named<QSplitter>("spitMain", PnlAll);
  PnlList = named<QWidget>("PnlList", spitMain);
  auto *list = new QVBoxLayout(PnlList);
  list->setContentsMargins(0, 0, 0, 0);
  dicEd = named<QLineEdit>("dicEd", PnlList);
  // The sample word is a Chinese one, for the Chinese interfaces; an English
  // one starts empty rather than with a word its learner may not read.
  if (CurrentUiLangId() != kUiLangEng) dicEd->setText(QStringLiteral("因"));
  QFont big = dicEd->font();
  big.setPointSize(big.pointSize() + 4);
  dicEd->setFont(big);
  // Key releases in the edit line start a lookup, see eventFilter.
  dicEd->installEventFilter(this);
  dicLb = named<QListWidget>("dicLb", PnlList);
  list->addWidget(dicEd);
  list->addWidget(dicLb);
  Wb1 = named<TDictBrowser>("Wb1", spitMain);
  spitMain->addWidget(PnlList);
  spitMain->addWidget(Wb1);
  // Index 1 is the page view: it takes the extra width when the pane grows, the list side keeps
  // its own.
  spitMain->setStretchFactor(1, 1);
  all->addWidget(spitMain, 1);
}

// The menus and actions belong to this object and not to PnlAll, so docking leaves them where they
// are.
void TFmDict_Wb::BuildMenu() {
  muFile = new QMenu(QStringLiteral("file"), this);
  muFile->setObjectName(QStringLiteral("muFile"));
  muAddDict = action("muAddDict", "新增詞典", this);
  muFile->addAction(muAddDict);
  muTools = new QMenu(QStringLiteral("tools"), this);
  muTools->setObjectName(QStringLiteral("muTools"));
  menuArticleProfile = action("menuArticleProfile", "文章單字解析器", this);
  muTools->addAction(menuArticleProfile);
  muAdvanced = muTools->addMenu(QStringLiteral("進階"));
  muAdvanced->setObjectName(QStringLiteral("muAdvanced"));
  Menu_wdTbCompare = action("Menu_wdTbCompare", "單字表關係分析器", this);
  menu_BuildwdClassFreqTb =
      action("menu_BuildwdClassFreqTb", "refresh ( 重建單字等級詞頻表)", this);
  muAdvanced->addAction(Menu_wdTbCompare);
  muAdvanced->addAction(menu_BuildwdClassFreqTb);
  muView = new QMenu(QStringLiteral("view"), this);
  muView->setObjectName(QStringLiteral("muView"));
  menu_showWdClass = action("menu_showWdClass", "顯示單字等級", this);
  menu_showWdClass->setCheckable(true);
  // Holds when there is no settings file to read; LoadStorage replaces it otherwise.
  menu_showWdClass->setChecked(true);
  muView->addAction(menu_showWdClass);
}

void TFmDict_Wb::BuildToolbar() {
  m_menuBar = new TtntToolBar_NoAutoHotKey(pnlmenu);
  m_menuBar->setObjectName(QStringLiteral("tlbMenu"));
  m_menuBar->SetFlatLook();
  // Menu names read like a menu bar: the drop-down arrow would cover them.
  m_menuBar->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  QFont font = m_menuBar->font();
  font.setPointSize(10);
  m_menuBar->setFont(font);
  auto *row = new QHBoxLayout(pnlmenu);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(m_menuBar);
  row->addStretch(1);
  // UpdateToolbarCaptions pairs buttons and menus by position, so both lists must name the menus
  // in the same order: button 1 shows the title of muTools.
  for (QMenu *menu : {muFile, muTools, muView}) {
    auto *b = new QToolButton(m_menuBar);
    b->setMenu(menu);
    // One click opens the menu, as in a menu bar; the button has no action of its own.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setAutoRaise(true);
    m_menuBar->addWidget(b);
    m_menuButtons.append(b);
  }
  UpdateToolbarCaptions();
}

// The dictionary and filter buttons go straight to the centre; the rest passes through this class.
// The article profile has a button and a menu entry that share one slot.
void TFmDict_Wb::Connect() {
  connect(btnShowListWindow, &QToolButton::clicked, this, &TFmDict_Wb::btnShowListWindowClick);
  connect(btnautoChange, &QToolButton::clicked, this, &TFmDict_Wb::btnShowListWindowClick);
  connect(btnFontSizeAdd, &QToolButton::clicked, this, &TFmDict_Wb::btnFontSizeAddClick);
  connect(btnFontSizedown, &QToolButton::clicked, this, &TFmDict_Wb::btnFontSizedownClick);
  connect(btnSetDicts, &QToolButton::clicked, &m_centre, &TFmDict_srtCenter::btnSetDictsClick);
  connect(btnSetFilterTable, &QToolButton::clicked, &m_centre,
          &TFmDict_srtCenter::btnSetFilterTableClick);
  connect(btnShow_FmArticleProfile, &QToolButton::clicked, this,
          &TFmDict_Wb::btnShow_FmArticleProfileClick);
  connect(muAddDict, &QAction::triggered, this, &TFmDict_Wb::muAddDictClick);
  connect(menuArticleProfile, &QAction::triggered, this,
          &TFmDict_Wb::btnShow_FmArticleProfileClick);
  connect(Menu_wdTbCompare, &QAction::triggered, this, &TFmDict_Wb::Menu_wdTbCompareClick);
  connect(menu_BuildwdClassFreqTb, &QAction::triggered, this,
          &TFmDict_Wb::menu_BuildwdClassFreqTbClick);
  connect(menu_showWdClass, &QAction::triggered, this, &TFmDict_Wb::menu_showWdClassClick);
  connect(Wb1, &TDictBrowser::WordDoubleClicked, this, &TFmDict_Wb::OnDocumentClick);
  connect(Wb1, &TDictBrowser::Clicked, this, &TFmDict_Wb::OnDocumentFocusClick);
  connect(dicLb, &QListWidget::itemClicked, this, &TFmDict_Wb::dicLbClick);
  connect(dicLb, &QListWidget::itemDoubleClicked, this, &TFmDict_Wb::dicLbDblClick);
}

// Runs at each resize of PnlAll. With hints of 300 and 120 the row needs 428 pixels, 8 being
// spare: at 428 the two stand side by side, at 427 one above the other.
void TFmDict_Wb::FitBars() {
  // The buttons and the menu share a row when both fit, else each has its own.
  const int need = Panel1->sizeHint().width() + pnlmenu->sizeHint().width() + 8;
  m_barRow->setDirection(PnlAll->width() >= need ? QBoxLayout::LeftToRight
                                                 : QBoxLayout::TopToBottom);
}

// Copies the menu titles to the buttons, so it has to run again after the titles change. An empty
// label leaves m_title as it was.
void TFmDict_Wb::UpdateToolbarCaptions() {
  // A new interface language has just put its pane title into the strip's label.
  if (!LbCaption->text().isEmpty() && m_menuBar) m_title = LbCaption->text();
  const QList<QMenu *> menus{muFile, muTools, muView};
  for (int i = 0; i < m_menuButtons.size() && i < menus.size(); ++i)
    m_menuButtons[i]->setText(menus[i]->title());
}

void TFmDict_Wb::ApplyProgType() {
  const int type = CurrentProgType;
  // For other program types neither the menu nor the pending flag is touched.
  if (type != kProgTypeSubE && type != kProgTypeSubEAdv && type != kProgTypeFull) return;
  Menu_wdTbCompare->setVisible(type == kProgTypeFull);
  ProgTypeDefaultsPending.Dictionary = false;
}

// The parent of PnlAll is the one record of where the content is; there is no separate flag to
// keep in step.
bool TFmDict_Wb::ContentInOwnWindow() const { return PnlAll->parentWidget() == this; }

bool TFmDict_Wb::AutoDown() const { return btnautoChange->isChecked(); }

// Wraps the body in a head with the shifted style sheet and loads it. An empty body clears the
// window title but leaves the shown page alone.
void TFmDict_Wb::ShowHtml(const QString &body) {
  setWindowTitle(QString());
  if (body.isEmpty()) return;
  // The bare body is kept so that ShiftFont can build the page again with other sizes.
  m_lastBody = body;
  const QString head =
      DictPage::BuildPageHead(DictPage::ApplyFontSizeShift(m_styleSheet, m_fontShift));
  const QString page = head + body + DictPage::kPageTail;
  // Compares the whole page with its head, so a new font size reloads the same body while a plain
  // repeat does not.
  if (page == m_lastPage) return;
  Wb1->LoadFromString(page);
  m_lastPage = page;
}

void TFmDict_Wb::ClearPage() {
  m_lastBody.clear();
  // If this were kept, asking for the same page again would count as already shown and the view
  // would stay blank.
  m_lastPage.clear();
  Wb1->LoadFromString(QString());
}

void TFmDict_Wb::ShiftFont(int delta) {
  // The shift has a lower limit but no upper one.
  m_fontShift = std::max(m_fontShift + delta, kFontShiftMin);
  btnFontSizeAdd->setProperty("tag", m_fontShift);
  // Passes the member that ShowHtml assigns to itself, which changes nothing. Before the first
  // page the body is empty and only the shift is remembered.
  ShowHtml(m_lastBody);
}

void TFmDict_Wb::btnFontSizeAddClick() { ShiftFont(kFontShiftStep); }
void TFmDict_Wb::btnFontSizedownClick() { ShiftFont(-kFontShiftStep); }

void TFmDict_Wb::btnShowListWindowClick() {
  const bool show = btnShowListWindow->isChecked();
  PnlList->setVisible(show);
  // The two sizes add up to more than the splitter has, and it shares its room out in proportion.
  // With a hint of 200 and a splitter of 520 the request is 300 to 520, so the list gets a little
  // over a third.
  if (show) spitMain->setSizes({PnlList->sizeHint().width() + 100, spitMain->width()});
}

void TFmDict_Wb::btnShow_FmArticleProfileClick() { m_centre.ShowArticleProfile(); }

// Looks up the word selected by a double click on the page. Filling dicEd starts no lookup of its
// own, since only key releases do. When docked, the host is told first that the page is now the
// active control.
void TFmDict_Wb::OnDocumentClick(const QString &selection) {
  if (!ContentInOwnWindow() && m_host) m_host->SetActiveControl(Wb1);
  dicEd->setText(selection);
  m_centre.LookupWord(selection, true);
}

void TFmDict_Wb::OnDocumentFocusClick() {
  if (!ContentInOwnWindow() && m_host) m_host->SetActiveControl(Wb1);
}

// Looks the entry up but leaves the edit line as it is. A double click comes through here first,
// as its first click counts as a click too.
void TFmDict_Wb::dicLbClick(QListWidgetItem *item) {
  if (item) m_centre.LookupWord(item->text(), false);
}

void TFmDict_Wb::dicLbDblClick(QListWidgetItem *item) {
  if (!item) return;
  // The trimmed entry goes into the edit line, and the lookup reads it back from there, so both
  // use the same text.
  dicEd->setText(item->text().trimmed());
  m_centre.LookupWord(dicEd->text(), true);
}

// Looks up on key release because the edit line already contains the typed character by then. Any
// key counts, arrow keys included. The event is then passed on, so the control still handles it.
bool TFmDict_Wb::eventFilter(QObject *watched, QEvent *event) {
  if (watched == dicEd && event->type() == QEvent::KeyRelease)
    m_centre.LookupWord(dicEd->text(), true);
  if (watched == PnlAll && event->type() == QEvent::Resize) FitBars();
  return QWidget::eventFilter(watched, event);
}

void TFmDict_Wb::muAddDictClick() {
  const QString page = ProgramDir + "help/dictionary_page.htm";
  if (!QFileInfo::exists(page)) {
    QzMessageBox("file not found\r\n" + page);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void TFmDict_Wb::Menu_wdTbCompareClick() {
  // The window is made on first use; later clicks bring the open one to the front.
  if (!m_compare) {
    m_compare = new TFmDict_wdTbCompare();
    m_compare->setAttribute(Qt::WA_DeleteOnClose);
  }
  m_compare->show();
  m_compare->raise();
}

void TFmDict_Wb::menu_BuildwdClassFreqTbClick() {
  bool built = false;
  {
    BusyCursorGuard hourglass;
    SetStatus(UiText("FmDict_Wb", "Text_Refreshing", QStringLiteral("refresh........")));
    built = m_centre.BuildWordClassFreqTable();
    // Comes after the build, so the reload can pick up the new tables. It also runs when the build
    // failed.
    m_centre.ReloadDictionaries();
  }
  const QString done = built
                           ? UiText("FmDict_Wb", "Text_TablesBuilt", QStringLiteral("over!"))
                           : UiText("FmDict_Wb", "Text_TablesNotWritten",
                                    QStringLiteral("The word level tables could not be written."));
  QzMessageBox(done);
  SetStatus(done);
}

void TFmDict_Wb::menu_showWdClassClick() { m_centre.SetShowOption(menu_showWdClass->isChecked()); }

// Shows the status in the window title and the strip's label. When the strip is hidden, this
// window is not visible and the main window is in normal mode, the text goes to the main caption
// too. It then gets the pane title in front, "over!" becoming title, three blanks, "over!", unless
// it starts with the title already.
void TFmDict_Wb::SetStatus(const QString &text) {
  QString status = text;
  const bool toMain =
      pnlCaption->isHidden() && !isVisible() && m_host && m_host->NormalScreenMode();
  if (toMain && !status.startsWith(m_title)) status = m_title + "   " + status;
  setWindowTitle(status);
  LbCaption->setText(status);
  if (toMain) m_host->ShowStatusCaption(status);
}

// Three cases: this pane as parent puts the content back into its own layout, another widget takes
// it over at its present size, and null hides window and content but leaves the content where it
// is. Putting it back does not show the window itself; that is left to the caller.
void TFmDict_Wb::Dock(QWidget *parent) {
  if (parent == this) {
    if (PnlAll->parentWidget() != this) layout()->addWidget(PnlAll);
  } else {
    hide();
    if (parent) {
      PnlAll->setParent(parent);
      PnlAll->setGeometry(parent->rect());
    }
  }
  // Changing a widget's parent hides it, so it must be shown again here.
  PnlAll->setVisible(parent != nullptr);
  if (PnlAll->isVisibleTo(parent ? parent : this)) UpdateCaptionStrip();
}

// The value kept here counts only without a host; with one, the host's option decides.
void TFmDict_Wb::ShowCaptionBar(bool optionOn) {
  m_captionOption = optionOn;
  UpdateCaptionStrip();
}

void TFmDict_Wb::UpdateCaptionStrip() {
  const bool option = m_host ? m_host->ShowPaneCaptions() : m_captionOption;
  // In its own window the content has a real title bar, so the strip is for the docked state only.
  pnlCaption->setVisible(!ContentInOwnWindow() && option);
}

// Colours the strip from left to right: the highlight colour to a lighter shade of it when active,
// two greys of the palette when not. The style finds its targets by object name, so pnlCaption and
// LbCaption must keep theirs.
void TFmDict_Wb::SetActiveLook(bool active) {
  const QPalette p = palette();
  const QColor from = active ? p.color(QPalette::Highlight) : p.color(QPalette::Mid);
  const QColor to =
      active ? p.color(QPalette::Highlight).lighter(150) : p.color(QPalette::Midlight);
  const QColor text = active ? p.color(QPalette::Window) : p.color(QPalette::WindowText);
  pnlCaption->setStyleSheet(
      QStringLiteral("#pnlCaption { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                     "stop:0 %1, stop:1 %2); } #LbCaption { color: %3; }")
          .arg(from.name(), to.name(), text.name()));
}

// The leading colons pick the free function; without them this method would be meant.
void TFmDict_Wb::SetStayOnTop(bool on) { ::SetStayOnTop(this, on); }

void TFmDict_Wb::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ActivationChange) SetActiveLook(isActiveWindow());
  QWidget::changeEvent(event);
}

void TFmDict_Wb::showEvent(QShowEvent *event) {
  // Allows SaveStorage to write. A pane that was never shown therefore leaves the stored settings
  // as they are.
  m_storageOn = true;
  QWidget::showEvent(event);
}

void TFmDict_Wb::closeEvent(QCloseEvent *event) {
  DictFollowsSubtitle = false;
  // Must come before m_storageOn is cleared, or nothing would be saved. A second close without a
  // show in between writes nothing.
  SaveStorage();
  m_storageOn = false;
  QWidget::closeEvent(event);
}

void TFmDict_Wb::LoadStorage() {
  // Without a settings file the defaults from BuildMenu and the constructor stay.
  if (SetsIniFile.isEmpty()) return;
  SaveLoadFormPlace(this, false);
  TIniFile ini(SetsIniFile);
  menu_showWdClass->setChecked(ini.ReadBool(objectName(), "menu_showWdClass_Checked", true));
}

void TFmDict_Wb::SaveStorage() {
  if (!m_storageOn || SetsIniFile.isEmpty()) return;
  try {
    SaveLoadFormPlace(this, true);
    TIniFile ini(SetsIniFile);
    ini.WriteBool(objectName(), "menu_showWdClass_Checked", menu_showWdClass->isChecked());
    ini.WriteBool(objectName(), "__ChkB_ini_ensure_Checked", true);
  } catch (const EIniFileException &e) {
    // A settings file that cannot be written is only logged, so the window still closes.
    qWarning("dictionary pane settings not saved: %s", e.what());
  }
}

#include "moc_TFmDict_Wb.cpp"
