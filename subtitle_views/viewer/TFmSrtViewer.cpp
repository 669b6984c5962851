/*
 * Shows the main and auxiliary subtitles as one rich text, in a window of its own or docked in
 * another widget. The buttons and menu items hold the state; readSwitches copies it to m_text,
 * which builds the text, and its engine handles the time links. Clicks in the view come back here
 * and go on to the host as jumps in playback. The content sits in PnlAll, which Dock moves between
 * parents. A load put off by IniNewFile_ClearAndHide is made up by SwitchIfPending once the panel
 * is docked and visible.
 */
#include "subtitle_views/viewer/TFmSrtViewer.h"

#include "foundation/ConstStrings.h"
#include "foundation/FormPlace.h"
#include "foundation/QzMessageBox.h"
#include "foundation/RichEditFiles.h"
#include "foundation/TQzLang.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/StayOnTop.h"
#include "platform/widgets/TGradientPanel.h"
#include "subtitle_views/search/TFmFilter.h"
#include "subtitle_views/search/TFmSearchDlg_base.h"
#include "subtitle_views/search/TMultiTextMatch.h"
#include "subtitle_views/search/TReplaceTextMatch.h"
#include "subtitle_views/viewer/ISrtViewerHost.h"
#include "subtitle_views/viewer/TSrtViewerText.h"
#include "subtitle_views/viewer/TTntRich_Rx_Scroll_Viewer.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parent must already have a layout, because the button is added at its end.
QToolButton *speedButton(QWidget *parent, const char *name, const QString &caption,
                         const QString &hint, bool toggle, bool down) {
  auto *button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(caption);
  button->setToolTip(hint);
  // A button that isn't checkable ignores setChecked, so this has to come first.
  button->setCheckable(toggle);
  button->setChecked(down);
  button->setAutoRaise(true);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // a narrow pane clips the filter
  parent->layout()->addWidget(button);
  return button;
}

QAction *menuItem(QMenu *menu, const char *name, const QString &caption, bool checkable = false,
                  bool checked = false) {
  QAction *action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  action->setCheckable(checkable);
  action->setChecked(checked);
  return action;
}

// Also the default that TakeUiLanguage passes when it asks for the caption in the UI language.
const QString kDesignCaption = QString::fromUtf8("中英對照文本");

}  // namespace

TFmSrtViewer::TFmSrtViewer(ISrtViewerHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_host(host), m_text(std::make_unique<TSrtViewerText>()) {
  setObjectName(QStringLiteral("FmSrtViewer"));
  m_savedCaption = kDesignCaption;
  setWindowTitle(m_savedCaption);
  m_text->SavedCaption = m_savedCaption;
  // Progress messages land in the caption, which needs the label and the bar that build makes, so
  // nothing may report progress before build has run.
  m_text->Progress = [this](const QString &text) { SetCaptionText(text); };
  // Lets the window repaint during long work while clicks and keys wait in the queue, so no
  // command starts in the middle of it.
  m_text->Pump = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  m_text->PlayerPosition = [this] { return m_host.PlayerPosition(); };
  build();
  // Comes after build, which creates the widgets and actions connected here.
  connectControls();
  resize(520, 600);
}

TFmSrtViewer::~TFmSrtViewer() = default;

void TFmSrtViewer::build() {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Everything visible goes under this one panel, so that Dock can move the whole content by
  // changing a single parent.
  PnlAll = new QWidget(this);
  PnlAll->setObjectName(QStringLiteral("PnlAll"));
  outer->addWidget(PnlAll);
  auto *all = new QVBoxLayout(PnlAll);
  all->setContentsMargins(0, 0, 0, 0);
  all->setSpacing(0);
  pnlCaption = new TGradientPanel(palette().color(QPalette::Highlight),
                                  palette().color(QPalette::Highlight).lighter(), PnlAll);
  pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
  auto *captionRow = new QHBoxLayout(pnlCaption);
  captionRow->setContentsMargins(4, 1, 4, 1);
  LbCaption = new QLabel(m_savedCaption, pnlCaption);
  LbCaption->setObjectName(QStringLiteral("LbCaption"));
  captionRow->addWidget(LbCaption);
  // Stays hidden until ShowCaptionBar finds the panel docked and the option on.
  pnlCaption->hide();
  all->addWidget(pnlCaption);
  buildToolStrip();
  all->addWidget(pnlTop);
  PnlMo = new QWidget(PnlAll);
  PnlMo->setObjectName(QStringLiteral("PnlMo"));
  auto *mo = new QVBoxLayout(PnlMo);
  mo->setContentsMargins(0, 0, 0, 0);
  mo->setSpacing(0);
  // The view works on the document that m_text owns, and the engine gets the view back below, so
  // text and links share one document.
  m_view = new TTntRich_Rx_Scroll_Viewer(m_text->Editor(), PnlMo);
  m_view->setObjectName(QStringLiteral("RhSrtViewer"));
  m_view->SetHost(this);
  m_view->SetEventSink(this);
  m_text->Engine()->SetView(m_view);
  mo->addWidget(m_view, 1);
  status1 = new QStatusBar(PnlMo);
  status1->hide();
  mo->addWidget(status1);
  all->addWidget(PnlMo, 1);
  buildMenu();
}

void TFmSrtViewer::buildToolStrip() {
  pnlTop = new QWidget(PnlAll);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  m_strip = new QGridLayout(pnlTop);
  m_strip->setContentsMargins(2, 2, 2, 2);
  m_strip->setSpacing(4);
  pnlLeft = new QWidget(pnlTop);
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  auto *buttons = new QHBoxLayout(pnlLeft);
  buttons->setContentsMargins(0, 0, 0, 0);
  btnfilter = speedButton(pnlLeft, "btnfilter", QStringLiteral("filter"),
                          QStringLiteral("filter base on the criteria on the right"), true, false);
  btnFind =
      speedButton(pnlLeft, "btnFind", QStringLiteral("find"), QStringLiteral("find"), false, false);
  btnFind->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
  btnShowC = speedButton(pnlLeft, "btnShowC", QStringLiteral("C--"),
                         QStringLiteral("show/ hide  all  chinese  subtitle"), true, true);
  btnShowE = speedButton(pnlLeft, "btnShowE", QStringLiteral("E--"),
                         QStringLiteral("show/ hide  all  chinese  subtitle"), true, true);
  btnFilterNote = speedButton(pnlLeft, "btnFilterNote", QStringLiteral("Note"),
                              QStringLiteral("filter base on Note"), true, false);
  m_strip->addWidget(pnlLeft, 0, 0, Qt::AlignLeft);
  pnlFilter = new QWidget(pnlTop);
  pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
  // Left empty here; Fmshow_prepare_FmFilter puts the filter's panel into it on first use.
  new QHBoxLayout(pnlFilter);
  pnlFilter->layout()->setContentsMargins(0, 0, 0, 0);
  m_strip->addWidget(pnlFilter, 0, 1);
  m_strip->setColumnStretch(1, 1);
  // The strip's own resize decides whether the filter still fits beside the buttons, and the event
  // filter hears of it without a subclass.
  pnlTop->installEventFilter(this);
}

bool TFmSrtViewer::eventFilter(QObject *watched, QEvent *event) {
  if (watched == pnlTop && event->type() == QEvent::Resize) placeFilterPanel();
  // The resize is only watched, not swallowed, so the strip still handles it itself.
  return QWidget::eventFilter(watched, event);
}

// Puts the filter beside the buttons or, when the strip is too narrow, on a second row, and sets
// the strip's height to match.
void TFmSrtViewer::placeFilterPanel() {
  const QMargins margins = m_strip->contentsMargins();
  const int room = pnlTop->width() - margins.left() - margins.right();
  // With margins of 2 a strip 300 wide has room for 296; buttons of 180, the gap of 4 and a filter
  // that needs 120 make 304, so the filter goes below.
  const bool below = pnlLeft->sizeHint().width() + m_strip->horizontalSpacing() +
                         pnlFilter->minimumSizeHint().width() >
                     room;
  // The grid is rearranged only when the answer changes, not on each resize.
  if (below != m_filterBelow) {
    m_filterBelow = below;
    m_strip->removeWidget(pnlFilter);
    if (below)
      m_strip->addWidget(pnlFilter, 1, 0, 1, 2);
    else
      m_strip->addWidget(pnlFilter, 0, 1);
  }
  // Until SetTopHeight has given a height, the layout decides it.
  if (m_stripHeight <= 0) return;
  // Below the buttons the filter's row gets its whole height.
  m_strip->setRowMinimumHeight(1, below ? m_stripHeight : 0);
  const int buttons = below ? pnlLeft->sizeHint().height() + m_strip->verticalSpacing() : 0;
  // For a height of 30 and buttons 24 high, the strip is 30 + 2 + 2 = 34 with the filter beside
  // them and 30 + 24 + 4 + 2 + 2 = 62 with it below. The resize this causes comes back here with
  // the same width, gets the same answer and so settles.
  pnlTop->setFixedHeight(m_stripHeight + buttons + margins.top() + margins.bottom());
}

void TFmSrtViewer::buildMenu() {
  PopMoSrt = new QMenu(this);
  PopMoSrt->setObjectName(QStringLiteral("PopMoSrt"));
  NoteSynchronize1 =
      menuItem(PopMoSrt, "NoteSynchronize1", QString::fromUtf8("同步( 自動捲動 )"), true, true);
  NoteSynchronize1->setToolTip(
      QStringLiteral("switch between user edit  mode   /    Synchronize  mode"));
  QMenu *load = PopMoSrt->addMenu(QString::fromUtf8("載入語言"));
  load->setObjectName(QStringLiteral("LoadLang1"));
  LoadEng1 = menuItem(load, "LoadEng1", QString::fromUtf8("載入英文"), true, true);
  LoadChi1 = menuItem(load, "LoadChi1", QString::fromUtf8("載入中文"), true, true);
  PopMoSrt->addSeparator();
  search1 = menuItem(PopMoSrt, "search1", QString::fromUtf8("搜尋"));
  setFont1 = menuItem(PopMoSrt, "setFont1", QString::fromUtf8("字型設定 (全部)"));
  WordWrap1 = menuItem(PopMoSrt, "WordWrap1", QString::fromUtf8("自動換行"), true, true);
  PopUpsideDown1 = menuItem(PopMoSrt, "PopUpsideDown1", QString::fromUtf8("中英文上下錯位"), true);
  // Out of sight in the menu, yet readSwitches still takes its check mark into account.
  PopUpsideDown1->setVisible(false);
  separateLine1 = menuItem(PopMoSrt, "separateLine1", QString::fromUtf8("各句間不用空格行"), true);
  hideTimeMark1 =
      menuItem(PopMoSrt, "hideTimeMark1", QString::fromUtf8("隱藏時間標記"), true, true);
  PopMoSrt->addSeparator();
  refresh1 = menuItem(PopMoSrt, "refresh1", QString::fromUtf8("更新"));
  SaveasRtf1 = menuItem(PopMoSrt, "SaveasRtf1", QString::fromUtf8("另存成 rtf 檔"));
  PopMoSrt->addSeparator();
  setFont2 = menuItem(PopMoSrt, "setFont2", QString::fromUtf8("字型設定 (選擇區塊)"));
  // These two actions get no place in the menu; both run the host's show/hide command.
  ActToggleViewer = new QAction(this);
  ActToggleViewer2 = new QAction(this);
}

// The handlers hang on clicked and triggered, which setChecked doesn't raise. Code here can
// therefore set a button or item without starting its command, but must do the follow-up work
// itself.
void TFmSrtViewer::connectControls() {
  connect(btnfilter, &QToolButton::clicked, this, [this] { btnfilterClick(); });
  connect(btnFind, &QToolButton::clicked, this, [this] { search1Click(); });
  connect(btnShowC, &QToolButton::clicked, this, [this] { btnShowClick(btnShowC); });
  connect(btnShowE, &QToolButton::clicked, this, [this] { btnShowClick(btnShowE); });
  connect(btnFilterNote, &QToolButton::clicked, this, [this] { btnFilterNoteClick(); });
  connect(NoteSynchronize1, &QAction::triggered, this,
          [this](bool on) { m_text->Engine()->FollowPlayback = on; });
  // These four change nothing by themselves: the rebuild reads the check marks anew, and refresh1
  // just asks for it.
  for (QAction *action : {LoadEng1, LoadChi1, PopUpsideDown1, refresh1})
    connect(action, &QAction::triggered, this, [this] { rebuildWithFilterSwitch(); });
  connect(search1, &QAction::triggered, this, [this] { search1Click(); });
  connect(setFont1, &QAction::triggered, this, [this] { m_host.ShowViewerFontOptions(); });
  connect(WordWrap1, &QAction::triggered, this, [this](bool on) { m_view->setWordWrap(on); });
  connect(separateLine1, &QAction::triggered, this, [this] { separateLine1Click(); });
  connect(hideTimeMark1, &QAction::triggered, this, [this] { hideTimeMark1Click(); });
  connect(SaveasRtf1, &QAction::triggered, this, [this] { SaveasRtf1Click(); });
  connect(setFont2, &QAction::triggered, this, [this] { setFont2Click(); });
  for (QAction *action : {ActToggleViewer, ActToggleViewer2})
    connect(action, &QAction::triggered, this, [this] { m_host.ToggleViewer(); });
  // Changes in the document's paragraphs are passed on to m_text whichever code made them.
  connect(m_text->Editor(), &RichDocument::paragraphsChanged, this,
          [this] { m_text->TextChanged(); });
}

// --- loading and rebuilding ---

bool TFmSrtViewer::IniNewFile(const TSrtHandle_base *main, const TSrtHandle_base *aux) {
  btnShowC->setEnabled(aux != nullptr || (!main && aux));
  btnShowE->setEnabled(main != nullptr);
  // Each newly loaded file starts with its time marks hidden, whatever was chosen for the last
  // one.
  hideTimeMark1->setChecked(true);
  // Switches, note links and fonts are handed over before the load below, so that they are in
  // place when the text is built.
  readSwitches();
  m_text->NoteLinks = m_host.NoteLinks();
  m_text->Engine()->SetTagFont(m_host.TagFont());
  m_text->Editor()->DefAttributes().AssignFont(m_host.TextFont());
  const bool loaded = m_text->IniNewFile(main, aux);
  m_text->Engine()->FollowPlayback = NoteSynchronize1->isChecked();
  // Cleared whether or not the load worked, so a failed one isn't tried again by SwitchIfPending.
  m_pending = false;
  return loaded;
}

void TFmSrtViewer::IniNewFile_ClearAndHide() {
  m_text->Engine()->Ready = false;
  hide();
  btnFilterNote->setChecked(false);
  // Remembers that a load is owed; SwitchIfPending fetches the host's subtitles when the docked
  // panel can be seen.
  m_pending = true;
}

// Has to run before a rebuild, as m_text sees the switches and not the buttons.
void TFmSrtViewer::readSwitches() {
  TSrtViewerSwitches &s = m_text->Switches;
  s.LoadEng = LoadEng1->isChecked();
  s.LoadChi = LoadChi1->isChecked();
  s.ShowE = btnShowE->isChecked();
  s.ShowC = btnShowC->isChecked();
  s.FilterKeyword = btnfilter->isChecked();
  s.FilterNote = btnFilterNote->isChecked();
  s.UpsideDown = PopUpsideDown1->isChecked();
  // Asked for each time, because the host may have no note links at one moment and have them at
  // the next.
  m_text->NoteLinks = m_host.NoteLinks();
}

void TFmSrtViewer::Re_synthesize() {
  readSwitches();
  m_text->Re_synthesize();
  // Swapping the two languages needs both subtitles.
  PopUpsideDown1->setEnabled(m_text->MainHandle() && m_text->AuxHandle());
}

void TFmSrtViewer::rebuildWithFilterSwitch() {
  readSwitches();
  m_text->Rebuild(btnfilter->isChecked());
}

// The keyword and note filters exclude each other, so switching this one on releases the other
// before the switches are read.
void TFmSrtViewer::RunFilter() {
  btnfilter->setChecked(true);
  btnFilterNote->setChecked(false);
  readSwitches();
  m_text->Rebuild(true);
}

void TFmSrtViewer::btnfilterClick() {
  // The click has already toggled the button, so this is the new state.
  if (btnfilter->isChecked()) {
    btnFilterNote->setChecked(false);
    // Creates m_filter on first use, so it must come before the call below.
    Fmshow_prepare_FmFilter();
    if (m_filter->RunKeywordFilter())
      RunFilter();
    else
      btnfilter->setChecked(false);
    return;
  }
  readSwitches();
  m_text->Rebuild(false);
}

void TFmSrtViewer::btnShowClick(QToolButton *button) {
  rebuildWithFilterSwitch();
  updateShowCaption(button);
}

void TFmSrtViewer::updateShowCaption(QToolButton *button) {
  // Keeps the language letter and replaces the rest: "C--" becomes "C++" when the button is
  // released and goes back when it is pressed.
  button->setText(button->text().left(1) + (button->isChecked() ? "--" : "++"));
}

void TFmSrtViewer::btnFilterNoteClick() {
  if (btnFilterNote->isChecked()) {
    btnfilter->setChecked(false);
    btnShowC->setChecked(false);
    btnShowE->setChecked(false);
    // setChecked raises no click, so btnShowClick doesn't run and the captions are brought up to
    // date here.
    updateShowCaption(btnShowC);
    updateShowCaption(btnShowE);
  }
  // When the note filter is released, the two language buttons stay as they are and the learner
  // presses them again.
  rebuildWithFilterSwitch();
}

// --- following playback and clicks ---

void TFmSrtViewer::HighLightTimeTag(qint32 ms) {
  // The wall clock goes along with the playback time, so m_text gets both how far the media is and
  // when the call came.
  m_text->HighLightTimeTag(ms, QDateTime::currentMSecsSinceEpoch(), m_view);
}

void TFmSrtViewer::OnEditorMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers,
                                     const QPoint &) {
  // m_clicking drops a press that arrives while an earlier one is still being handled.
  if (button != Qt::LeftButton || m_clicking) return;
  m_clicking = true;
  // The caret and not the mouse point tells what was clicked, so the view must have moved it
  // before this call.
  const int caret = m_text->Editor()->selStart();
  // A toggle uses up the click; only a click that toggles nothing can jump. Time 0 is a valid
  // target, and a negative one means there is no tag.
  if (!m_text->ToggleAt(caret)) {
    const qint32 ms = m_text->TagTimeAt(caret);
    if (ms >= 0) m_host.GotoTime(ms);
  }
  m_clicking = false;
}

Qt::CursorShape TFmSrtViewer::OnEditorMouseMove(const QPoint &point) {
  const int pos = m_view->charFromPos(point);
  // The position is negative when no character lies under the point, and HandAt isn't asked then.
  return pos >= 0 && m_text->HandAt(pos) ? Qt::PointingHandCursor : Qt::IBeamCursor;
}

void TFmSrtViewer::OnEditorMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &,
                                   const QPoint &globalPoint) {
  if (button != Qt::RightButton || m_popping) return;
  m_popping = true;
  m_host.PauseByUser();
  // exec runs its own event loop until the menu closes, so playback resumes only afterwards, and
  // m_popping keeps a second right click from opening another menu meanwhile.
  PopMoSrt->exec(globalPoint);
  m_host.ResumeWithRewind();
  m_popping = false;
}

// --- menu commands ---

void TFmSrtViewer::hideTimeMark1Click() {
  TSrtViewer *engine = m_text->Engine();
  // Marked stale first so that EnsureIndexed indexes the text again; the links are then
  // reformatted at their present positions.
  engine->IndexDirty = true;
  engine->EnsureIndexed();
  // Set before ReformatLinks, which puts the new choice on the links already in the text.
  engine->HideRange = hideTimeMark1->isChecked();
  engine->ReformatLinks(true);
}

void TFmSrtViewer::separateLine1Click() {
  m_text->Engine()->SetBlankLinesBetweenLinks(separateLine1->isChecked());
  // The line breaks have just changed, so the plain text is marked stale before it is refreshed.
  m_text->Engine()->PlainTextDirty = true;
  m_text->Engine()->RefreshPlainText();
}

void TFmSrtViewer::setFont2Click() {
  m_host.PauseByUser();
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, m_view->font(), this);
  if (ok) {
    TRxTextAttributesW &attributes = m_text->Editor()->SelAttributes();
    // Only the size is taken from the chosen font; its family and style are not used. Playback
    // resumes after a cancel as well.
    attributes.SetSize(font.pointSize());
  }
  m_host.ResumeWithRewind();
}

// The rich text goes beside the subtitle it was built from; an existing file
// is replaced only when the learner says so.
void TFmSrtViewer::SaveasRtf1Click() {
  // The main subtitle names the file, and the auxiliary one does so when there is no main. Without
  // a file name nothing is saved.
  const TSrtHandle_base *source = m_text->MainHandle() ? m_text->MainHandle() : m_text->AuxHandle();
  const QString subtitle = source ? source->FileName : QString();
  if (subtitle.isEmpty()) return;
  const QFileInfo info(subtitle);
  // Only the last suffix is replaced, so "film.eng.srt" is saved as "film.eng.rtf".
  const QString path = info.dir().filePath(info.completeBaseName() + ".rtf");
  // No is the default button, and any answer but Yes leaves the existing file alone.
  if (QFileInfo::exists(path) &&
      QzMessageBoxEx(cnts_overwrite_Confirm + "\r\n" + path, kMbYes | kMbNo, kDefNo) != kIdYes)
    return;
  QString error;
  if (!RichEditSaveToFile(*m_text->Editor(), path, &error)) QzMessageBox(error);
}

void TFmSrtViewer::search1Click() {
  // The search state and the dialog are made on first use and kept, so a later search starts from
  // the last one's settings.
  if (!m_searchState) m_searchState = new TReplaceTextMatch_SrtViewer(this);
  if (!m_searchDlg) {
    m_searchDlg = new TFmSrtViewer_SearchDlg(*this, this);
    m_host.ApplyLanguage(m_searchDlg);
  }
  m_searchDlg->Bind(m_searchState);
  // Asked at each opening, since the main window may have been maximised or restored since the
  // last one.
  m_searchDlg->SetStayOnTop(m_host.MainMaximisedOrFullScreen());
  m_searchDlg->ShowForTyping();
}

void TFmSrtViewer::FindNextFromStart() {
  // One past the selection's start, so the match now selected isn't found again: with a match at
  // 10 the search goes on from 11.
  findFrom(m_searchState && m_searchState->FromStart ? 0 : m_text->Editor()->GetSelStartW() + 1);
}

void TFmSrtViewer::FindNext() { findFrom(m_text->Editor()->GetSelStartW() + 1); }

void TFmSrtViewer::findFrom(int start) {
  if (!m_searchState) return;
  // A hit becomes the selection, and that is where the next search takes its start from.
  int options = RichDocument::kFindSelect;
  if (m_searchState->MatchCase) options |= RichDocument::kFindMatchCase;
  if (m_searchState->WholeWordMode == 1) options |= RichDocument::kFindWholeWord;
  RichEditFindTextW(m_text->Editor(), m_searchState->FindText, qMax(0, start), options, 0x3FFFFFFF);
}

// --- filter panel, docking, captions ---

void TFmSrtViewer::Fmshow_prepare_FmFilter() {
  if (m_filter) return;
  m_filter = new TFmFilter(this, this);
  // The filter's panel sits in the viewer but keeps the filter's own texts,
  // also when the UI language changes.
  SetLanguageOwner(m_filter, m_filter);
  // The panel needs its own owner mark because it leaves the filter form below and becomes a child
  // of the viewer.
  SetLanguageOwner(m_filter->pnlfilter, m_filter);
  m_host.ApplyLanguage(m_filter);
  // From here on m_text matches with the filter's own matcher, so both work with the same
  // keywords.
  m_text->Matcher = m_filter->Matcher();
  m_filter->hide();
  m_filter->pnlfilter->setParent(pnlFilter);
  pnlFilter->layout()->addWidget(m_filter->pnlfilter);
  // Changing the parent hides a widget, so the panel has to be shown again.
  m_filter->pnlfilter->show();
  // The filter now has a minimum width, which may push it below the buttons.
  placeFilterPanel();
}

void TFmSrtViewer::SetTopHeight(int height) {
  m_stripHeight = height;
  placeFilterPanel();
}

bool TFmSrtViewer::PanelVisible() const { return PnlAll->isVisible(); }

bool TFmSrtViewer::SwitchIfPending() {
  // In the viewer's own window the owed load stays pending; it is made only for a panel docked
  // elsewhere and in sight.
  if (!PnlAll->isVisible() || PnlAll->parentWidget() == this || !m_pending) return false;
  // Cleared before the load, so that an event handled during it can't start a second one.
  m_pending = false;
  return IniNewFile(m_host.MainSubtitle(), m_host.AuxSubtitle());
}

// Moves the content into `host`, back into this window when host is the viewer itself, or hides it
// where it is when host is null. The window itself isn't shown here, and an owed load is left to
// After_changeparent.
void TFmSrtViewer::Dock(QWidget *host) {
  const bool changed = PnlAll->parentWidget() != (host ? host : this);
  if (host == this) {
    layout()->addWidget(PnlAll);
  } else {
    hide();
    if (host) {
      PnlAll->setParent(host);
      // Fits the panel to the host as it is now; no layout is involved, so a later resize of the
      // host has to be followed elsewhere.
      PnlAll->setGeometry(host->rect());
    }
  }
  // Comes after the move, because setParent leaves the panel hidden.
  PnlAll->setVisible(host != nullptr);
  if (host) ShowCaptionBar(m_host.PaneCaptionsShown());
  if (changed) m_view->PutScrollBarLeft();
}

// To be called after Dock, as SwitchIfPending looks at the panel's new parent.
void TFmSrtViewer::After_changeparent(bool) { SwitchIfPending(); }

// A caption bar that comes into sight shows the text as it reads there.
void TFmSrtViewer::ShowCaptionBar(bool optionOn) {
  // In its own window the viewer has a title bar, so the caption bar is for the docked panel.
  const bool shown = optionOn && PnlAll->parentWidget() != this;
  pnlCaption->setVisible(shown);
  // SetCaptionText words the text differently while the bar is hidden, so the kept text goes
  // through it again.
  if (shown && !m_captionText.isEmpty()) SetCaptionText(m_captionText);
}

void TFmSrtViewer::SetActiveLook(bool active) {
  if (m_activeLook == int(active)) return;
  m_activeLook = int(active);
  QPalette p = LbCaption->palette();
  // Both colours come from roles that this method leaves alone, so switching back and forth always
  // starts from the same ones.
  p.setColor(QPalette::WindowText, active ? p.color(QPalette::Window) : p.color(QPalette::Dark));
  LbCaption->setPalette(p);
}

// The leading :: reaches the free function, which the member of the same name would otherwise
// hide.
void TFmSrtViewer::SetStayOnTop(bool on) { ::SetStayOnTop(this, on); }

void TFmSrtViewer::SetCaptionText(const QString &text) {
  // Kept as it came, without the prefix added below, for ShowCaptionBar to use again.
  m_captionText = text;
  QString shown = text;
  // With neither the caption bar nor this window in sight, the text goes to the main window's
  // caption, and the viewer's own caption is put in front to tell whose message it is.
  const bool alone = pnlCaption->isHidden() && !isVisible() && !m_host.MainMaximisedOrFullScreen();
  if (alone && !shown.startsWith(m_savedCaption)) shown = m_savedCaption + "   " + shown;
  if (alone) m_host.SetMainCaption(shown);
  setWindowTitle(shown);
  LbCaption->setText(shown);
}

// After the UI language went onto the form: its caption is the one kept.
void TFmSrtViewer::AfterSelfCreate() {
  // Reads the label, so the language must have been applied to it before this call.
  m_savedCaption = LbCaption->text();
  m_text->SavedCaption = m_savedCaption;
  setWindowTitle(m_savedCaption);
}

// The caption may read "ok.  " + the old caption, which the language file
// doesn't know: the caption comes from the file itself.
void TFmSrtViewer::TakeUiLanguage() {
  LbCaption->setText(UiText("FmSrtViewer", "LbCaption_Caption", kDesignCaption));
  AfterSelfCreate();
  // Otherwise ShowCaptionBar could bring back the caption in the former language.
  m_captionText = m_savedCaption;
}

void TFmSrtViewer::SetFonts(const TFontSpec &text, const TFontSpec &tag) {
  m_text->Engine()->SetTagFont(tag);
  m_text->Editor()->DefAttributes().AssignFont(text);
  // Text already built keeps its old fonts until it is built again.
  Re_synthesize();
}

void TFmSrtViewer::SetBackground(quint32 color) { m_view->SetBackground(color); }

// At least one space is used, so 0 gives the same indent as 1. Nothing is rebuilt here; the new
// indent waits for the next build.
void TFmSrtViewer::SetIndent(int spaces) { m_text->Indent = QString(qMax(1, spaces), u' '); }

void TFmSrtViewer::SetSynchronize(bool on) {
  NoteSynchronize1->setChecked(on);
  // Setting the check mark raises no triggered signal, so the engine is told directly.
  m_text->Engine()->FollowPlayback = on;
}

bool TFmSrtViewer::Synchronized() const { return NoteSynchronize1->isChecked(); }

void TFmSrtViewer::closeEvent(QCloseEvent *event) {
  // Runs before the base class handles the close, while the window is still in its place on the
  // screen.
  SaveLoadFormPlace(this, true);
  QWidget::closeEvent(event);
}
