/*
 * Builds and tears down the note window: named actions, panels, bars and menus, then a note pane
 * and a dictation pane, each with a manager that gets this window as its host. The actions tie it
 * together, since the menus fetch them by name and their handlers pass the work to a pane manager,
 * the active pane or the main window. Construction order matters because later steps use what
 * earlier ones made. Destruction removes the markers and managers before the widgets they work on.
 */
#include "notes/TFmNote.h"

#include "foundation/FormPlace.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "notes/INoteMainWindow.h"
#include "notes/INotePlayer.h"
#include "notes/NoteWindowRules.h"
#include "notes/TChiParsingEngine.h"
#include "notes/TFmNoteFontBar.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/spell/TSpellLiveMarker.h"
#include "platform/spell/TchiAddictSpell.h"
#include "platform/widgets/StayOnTop.h"
#include "platform/widgets/TCoolBar.h"
#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

QWidget *namedPanel(const char *name, QWidget *parent) {
  auto *panel = new QWidget(parent);
  panel->setObjectName(name);
  return panel;
}

}  // namespace

TFmNote::TFmNote(INoteMainWindow &mainWindow, QWidget *parent)
    : QWidget(parent), m_main(mainWindow) {
  setObjectName("FmNote");
  setWindowTitle(QStringLiteral("Note"));
  resize(640, 420);
  // The actions come first, because buildPopupMenus and the disabling loop below look them up by
  // name.
  buildActions();
  buildPanels();
  buildCoolBar();
  // The colour bar's buttons first: its band is as wide as they are.
  m_fontBar = std::make_unique<TFmNoteFontBar>(pnlClbtn,
                                               [this](quint32 color) { SetSelectionColor(color); });
  buildPopupMenus();
  ChooseInsertKind(1);
  SetupCoolBar();
  // No pane manager exists yet at this point, so loadSettings must not count on one.
  loadSettings();
  // The note pane first, then the dictation pane.
  m_notePane = std::make_unique<TRhNotSubMgr_Note>(this);
  // The manager is stored before Init runs, so a call that Init makes back into this window finds
  // m_notePane set, while m_dictationPane is still null.
  m_notePane->Init();
  m_dictationPane = std::make_unique<TRhNotSubMgr>(this);
  m_dictationPane->Init();
  m_dictationPane->UpdateReadOnly();
  // The second panel and the splitter start hidden, which leaves PnlNote alone in PnlNoteMain.
  PnlNoteSub->hide();
  split_LrcRtf->hide();
  m_activePane = m_notePane.get();
  for (const char *name : {"actFileNoteBase", "ActEditSynchronize", "ActInsertnoteBase",
                           "ActEditBase", "actRefresh", "ActTeacherBase"})
    if (QAction *a = Action(name)) a->setEnabled(false);
  pnlCaptionMain->hide();
  m_speller = std::make_unique<TchiAddictSpell>();
  // The parser is held by its own type until its option is set, as SetParser takes it over and
  // leaves this pointer null. Without the option, NextWord returns false for a word that touches
  // the end of the text, so a note of one word would have nothing to check.
  auto parser = std::make_unique<TChiParsingEngine>();
  // A note's last word is as finished as any other.
  parser->KeepIncompleteLastWord = true;
  m_speller->SetParser(std::move(parser));
}

TFmNote::~TFmNote() {
  // Focus inside would move to a pane while its manager is gone.
  if (QWidget *focus = QApplication::focusWidget();
      focus && (isAncestorOf(focus) || (pnlall && pnlall->isAncestorOf(focus))))
    focus->clearFocus();
  // The live marks go while their views and the checker still stand.
  m_liveMarkers.clear();
  m_fontBar.reset();
  // The managers' editors go before the widgets that show them.
  m_notePane.reset();
  m_dictationPane.reset();
  // Qt deletes the children of this window by itself, but a pnlall moved to another parent is no
  // longer among them.
  if (pnlall && pnlall->parent() != this) delete pnlall;
}

// Creates an action owned by the window and files it in m_actions under its name, the key by which
// Action finds it. The returned pointer lets the caller connect a handler in the same statement.
QAction *TFmNote::addAction(const char *name, const QString &caption, bool checkable,
                            bool checked) {
  auto *action = new QAction(caption, this);
  action->setObjectName(name);
  action->setCheckable(checkable);
  action->setChecked(checked);
  m_actions.insert(QString::fromLatin1(name), action);
  return action;
}

// Runs before the panes exist. That works because the lambdas read m_notePane and m_activePane
// when they are triggered, not when they are connected. The handlers hang on triggered, which
// setChecked does not emit, so changing a check mark in code runs none of them.
void TFmNote::buildActions() {
  connect(addAction("ActFileNoteSave", "Save note"), &QAction::triggered, this,
          &TFmNote::ActFileNoteSaveExecute);
  connect(addAction("ActFileNoteSaveAs", "Save note as..."), &QAction::triggered, this,
          [this] { m_notePane->SaveFileAs(); });
  connect(addAction("ActFileNoteSaveAsSrt", "Save time marks as SRT..."), &QAction::triggered, this,
          [this] {
            // This action is in the menus of both panes, so the pane is found from the sender at
            // run time. sender() works inside the lambda because `this` is the connection's
            // context object.
            if (TRhNoteMgr *pane = ManagerFor(sender())) pane->ExportTimeMarks(QString());
          });
  connect(addAction("ActEditSynchronize", "Synchronize", true), &QAction::triggered, this,
          &TFmNote::ActEditSynchronizeExecute);
  connect(addAction("ActEditSynchronize_LrcRtf", "Synchronize", true), &QAction::triggered, this,
          &TFmNote::ActEditSynchronize_LrcRtfExecute);
  connect(addAction("ActEditSetFont", "Note fonts..."), &QAction::triggered, this,
          [this] { m_main.ShowNoteFontOptions(); });
  // The dictation's layout style: one of two, line style at start.
  auto *styles = new QActionGroup(this);
  // An action group is exclusive by default, so checking one style unchecks the other.
  for (const auto &[name, caption, line] :
       {std::tuple{"ActEdit_paStyle_line", "Line style", true},
        std::tuple{"ActEdit_paStyle_Para", "Paragraph style", false}}) {
    QAction *style = addAction(name, caption, true, line);
    styles->addAction(style);
    connect(style, &QAction::triggered, this, &TFmNote::ApplyDictationStyle);
  }
  static const char *const kInsertCaptions[] = {
      "SA  sentence, automatic", "SC  sentence, at the caret", "MA  play time, automatic",
      "MC  play time, at the caret"};
  // `kind` is the index into both the action names and the captions, so the two lists must keep
  // the same order. It is captured by value, as the loop variable is gone when the action fires.
  for (int kind = 0; kind < 4; ++kind) {
    connect(addAction(kInsertActions[kind], kInsertCaptions[kind]), &QAction::triggered, this,
            [this, kind] { InsertNoteByKind(kind, -30); });
  }
  // These two get no handler here: their check marks are the setting itself, to be read by name.
  addAction("ActIncludeEng", "Include the main subtitle", true, true);
  addAction("ActIncludeChi", "Include the second subtitle", true, true);
  connect(addAction("ActEditHideTimeMark", "Hide time ranges", true, true), &QAction::triggered,
          this, [this](bool on) {
            // Acts on the note pane whichever pane is active. The index is marked dirty before
            // Refresh, so that the refresh does not rely on one built under the other setting.
            m_notePane->Engine()->HideRange = on;
            m_notePane->Engine()->IndexDirty = true;
            m_notePane->Engine()->Refresh();
          });
  connect(addAction("ActEditSeparateLine", "No blank lines between time marks", true),
          &QAction::triggered, this, [this](bool on) {
            if (m_activePane) m_activePane->Engine()->SetBlankLinesBetweenLinks(on);
          });
  connect(addAction("ActEditWordWrap", "Word wrap", true, true), &QAction::triggered, this,
          [this](bool on) {
            // Unlike the time-range switch, this one follows the active pane and does nothing
            // while there is none.
            if (m_activePane) {
              m_activePane->Editor()->SetWordWrap(on);
              m_activePane->Editor()->ApplyToView();
            }
          });
  connect(addAction("actRefresh", "Refresh"), &QAction::triggered, this,
          &TFmNote::actRefreshExecute);
  static const char *const kMarkCaptions[] = {" SkipOn", " SkipOff", " skipOnstop", " Pause",
                                              " autoPause"};
  // The captions follow the kinds of InsertTeacherMark, 0 for SkipOn up to 4 for autoPause; a new
  // order here would put the wrong number behind a caption.
  for (int kind = 0; kind < 5; ++kind) {
    connect(addAction(kMarkActions[kind], kMarkCaptions[kind]), &QAction::triggered, this,
            [this, kind] { RunTeacherMark(kind); });
  }
  connect(addAction("ActTherOpenControlMode", "Teacher marks control playback", true),
          &QAction::triggered, this, &TFmNote::ApplyOpenControlMode);
  connect(addAction("ActTherShowInfomation", "Skip statistics..."), &QAction::triggered, this,
          &TFmNote::ActTherShowInfomationExecute);
  // Headings carry no handler and show their own name as caption. The constructor disables four of
  // them and leaves ActToolsBase as it is.
  for (const char *heading :
       {"actFileNoteBase", "ActEditBase", "ActInsertnoteBase", "ActTeacherBase", "ActToolsBase"})
    addAction(heading, QString::fromLatin1(heading));
  addAction("ActTbar_Base", "Tool bars");
}

// Stacks the cool bar, the caption row and PnlNoteMain inside pnlall. Everything visible hangs on
// pnlall rather than on the window, so the whole content can move to another parent in one piece.
void TFmNote::buildPanels() {
  pnlall = namedPanel("pnlall", this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(pnlall);
  auto *layout = new QVBoxLayout(pnlall);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CoolBar1 = new TCoolBar(pnlall);
  CoolBar1->setObjectName("CoolBar1");
  pnlCaptionMain = namedPanel("pnlCaptionMain", pnlall);
  auto *captions = new QHBoxLayout(pnlCaptionMain);
  captions->setContentsMargins(0, 0, 0, 0);
  LbCaptionDcta = new QLabel(pnlCaptionMain);
  LbCaptionDcta->setObjectName("LbCaptionDcta");
  LbCaptionNote = new QLabel(pnlCaptionMain);
  LbCaptionNote->setObjectName("LbCaptionNote");
  for (QLabel *label : {LbCaptionDcta, LbCaptionNote}) {
    label->setAutoFillBackground(true);
    label->setMargin(2);
    // Equal stretch gives both captions the same share of the row.
    captions->addWidget(label, 1);
  }
  PnlNoteMain = namedPanel("PnlNoteMain", pnlall);
  PnlNoteSub = namedPanel("PnlNoteSub", PnlNoteMain);
  split_LrcRtf = namedPanel("split_LrcRtf", PnlNoteMain);
  split_LrcRtf->setCursor(Qt::SplitHCursor);
  PnlNote = namedPanel("PnlNote", PnlNoteMain);
  // PnlNoteMain gets no layout, so nothing here places its three children. The filters show this
  // window the events of the panel and the splitter, such as resizes and mouse moves, before they
  // handle them.
  PnlNoteMain->installEventFilter(this);
  split_LrcRtf->installEventFilter(this);
  layout->addWidget(CoolBar1);
  layout->addWidget(pnlCaptionMain);
  // Only this panel has a stretch factor, so it takes the height the two rows above leave.
  layout->addWidget(PnlNoteMain, 1);
  PopRhNote = new QMenu(this);
  PopRhNote->setObjectName("PopRhNote");
  PopRhNote_Lrc = new QMenu(this);
  PopRhNote_Lrc->setObjectName("PopRhNote_Lrc");
  PopRhNote_Lrc_addSub = new QMenu(this);
  PopRhNote_Lrc_addSub->setObjectName("PopRhNote_Lrc_addSub");
}

// Entries appear in the order they are added, so moving a line moves its entry. The menus share
// the same action objects, and an action disabled or checked in one menu is so in the others too.
void TFmNote::buildPopupMenus() {
  PopRhNote->addAction(Action("ActFileNoteSave"));
  PopRhNote->addAction(Action("ActFileNoteSaveAs"));
  for (QMenu *menu : {PopRhNote, PopRhNote_Lrc}) {
    menu->addAction(Action("ActFileNoteSaveAsSrt"));
    menu->addSeparator();
    menu->addAction(Action("actRefresh"));
    menu->addAction(Action("ActEditWordWrap"));
  }
  PopRhNote->addSeparator();
  for (int kind = 0; kind < 4; ++kind) PopRhNote->addAction(Action(kInsertActions[kind]));
  PopRhNote->addAction(Action("ActEditHideTimeMark"));
  PopRhNote_Lrc_addSub->addAction(Action("actRefresh"));
  PopRhNote_Lrc->addAction(Action("ActEditSynchronize_LrcRtf"));
  QMenu *styles = PopRhNote_Lrc->addMenu(QStringLiteral("Layout style"));
  styles->setObjectName("popDictationStyle");
  styles->addAction(Action("ActEdit_paStyle_line"));
  styles->addAction(Action("ActEdit_paStyle_Para"));
  // A separate loop, run after each menu has its own entries, puts the font command below them.
  for (QMenu *menu : {PopRhNote, PopRhNote_Lrc}) menu->addAction(Action("ActEditSetFont"));
  for (QMenu *menu : {PopRhNote, PopRhNote_Lrc}) {
    menu->addSeparator();
    menu->addMenu(toolBarMenu());
  }
}
