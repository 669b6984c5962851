/*
 * Turns the main window's command table into actions and menus, then connects them to the objects
 * that carry them out. CreateActionList has to run first: it fills the name-keyed maps of menus
 * and actions that the menu building reads and that the connecting methods look commands up from.
 * Commands without a handler start disabled and are enabled where they get connected or when a
 * menu finds they apply. Just before a top menu opens, shared submenus are moved into it and its
 * state is refreshed. The menu bar can then give way to a tool bar that shows the same top-menu
 * actions.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/TMediaFileManager.h"
#include "foundation/TtntToolBar_NoAutoHotKey.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/dialogs/TFmAbout.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/MainActionTable.h"
#include "shell/main_window/TMainFrame.h"
#include "shell/main_window/TOpenFlow.h"
#include "shell/main_window/TProgTypeSwitch.h"
#include "shell/main_window/TUiLanguage.h"
#include "shell/options/TFmOptions.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

constexpr int kMenuFontPt = 10;
// Zero-based, so 1 puts the submenu second in its parent.
constexpr int kRecentMenuIndex = 1;
constexpr int kSubtitleSwitchIndex = 6;

// Moves `menu` into `parent` at `index`; a menu already there stays put.
void MoveSubmenuInto(QMenu *menu, QMenu *parent, int index) {
  // A submenu sits in its parent through its menu action, so moving that action moves the whole
  // submenu.
  QAction *item = menu->menuAction();
  // Only presence is tested: a submenu already in the parent at another index is not moved to the
  // wanted one.
  if (parent->actions().contains(item)) return;
  // One action can sit in several widgets at once, so without this removal the submenu would
  // remain in its old place too. The list is returned by value, which lets removeAction change the
  // action's own list during the loop.
  for (QObject *holder : item->associatedObjects())
    if (auto *other = qobject_cast<QWidget *>(holder)) other->removeAction(item);
  const QList<QAction *> items = parent->actions();
  // Inserting before a null action appends, so an index past the end is harmless: index 1 in a
  // menu with one entry puts the submenu last.
  parent->insertAction(index < items.size() ? items.at(index) : nullptr, item);
}

// Actions that have their handlers: the rest stay disabled until the work
// that gives them one.
bool HasHandler(const TMainActionRow &row) {
  // Rows of the Layout category count as handled as a whole; other rows must be named here, with
  // exact case.
  static const QStringList handled = {
      "actOptions1",           "ActExit1",
      "ActLoutO_NotePnl_Note", "ActLoutO_NotePnl_Dcta",
      "ActLoutO_NotePnl_Both", "ActLoutO_opt_showFmCaption",
  };
  return QLatin1String(row.category) == QLatin1String("Layout") ||
         handled.contains(QLatin1String(row.name));
}

}  // namespace

void TFmSvPlayer_Main::CreateActionList() {
  for (const TMainActionRow &row : MainActionRows()) {
    const QString name = QLatin1String(row.name);
    if (row.kind == TMainRowKind::Submenu) {
      auto *menu = new QMenu(QString::fromUtf8(row.caption), this);
      menu->setObjectName(name);
      menu->menuAction()->setVisible(!(row.flags & kRowInvisible));
      menu->menuAction()->setProperty("category", QLatin1String(row.category));
      m_menus.insert(name, menu);
      // A submenu goes into both maps under one name, so it can be found as a menu or as the
      // action that stands for it.
      m_actions.insert(name, menu->menuAction());
      continue;
    }
    auto *action = new QAction(QString::fromUtf8(row.caption), this);
    action->setObjectName(name);
    if (row.kind == TMainRowKind::Separator) action->setSeparator(true);
    action->setCheckable(row.flags & kRowCheckable);
    action->setChecked(row.flags & kRowChecked);
    action->setVisible(!(row.flags & kRowInvisible));
    action->setProperty("tag", row.tag);
    if (*row.category) action->setProperty("category", QLatin1String(row.category));
    // The first row naming a group finds a null pointer in the map and creates the group through
    // the reference; later rows join it. Action groups are exclusive by default, so checking one
    // member unchecks the others.
    if (*row.group) {
      QActionGroup *&group = m_groups[QLatin1String(row.group)];
      if (!group) group = new QActionGroup(this);
      group->addAction(action);
    }
    // Separators stay out of the action list and are not disabled; submenu rows never get this
    // far.
    if (row.kind == TMainRowKind::Action || row.kind == TMainRowKind::Hidden) {
      action->setEnabled(HasHandler(row));
      m_actionList.append(action);
    }
    // Unnamed rows would overwrite one another under the empty key, so they are left out of the
    // map.
    if (!name.isEmpty()) m_actions.insert(name, action);
  }
}

void TFmSvPlayer_Main::CreateMenus() {
  // Runs across the whole table, not per menu: the first two unnamed separators become N1 and N2
  // even when they sit in different menus.
  int separator = 0;
  for (const TMainActionRow &row : MainActionRows()) {
    // A row whose parent is no known menu gives null and is skipped. Entries appear in a menu in
    // table order.
    QMenu *parent = m_menus.value(QLatin1String(row.parent));
    if (!parent) continue;
    QString name = QLatin1String(row.name);
    if (row.kind == TMainRowKind::Submenu) {
      parent->addMenu(m_menus.value(name));
    } else if (row.kind == TMainRowKind::Separator && name.isEmpty()) {
      // Unnamed separators are still told apart for the hot-key and language work.
      parent->addSeparator()->setObjectName(QStringLiteral("N%1").arg(++separator));
    } else {
      parent->addAction(m_actions.value(name));
    }
  }
  btnRepMode->setMenu(Menu(QStringLiteral("MuActRepMdAB_Base")));
  for (const TMainActionRow *top : TopMenuRows())
    menuBar()->addMenu(m_menus.value(QLatin1String(top->name)));
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
}

void TFmSvPlayer_Main::ConnectHandlers() {
  connect(Action(QStringLiteral("actOptions1")), &QAction::triggered, this,
          &TFmSvPlayer_Main::actOptions1Execute);
  // Exit takes the same path as closing the window, so closeEvent can still refuse it.
  connect(Action(QStringLiteral("ActExit1")), &QAction::triggered, this, &QWidget::close);
  // aboutToShow fires before the menu is drawn, so entries moved or enabled by the handler are
  // already right when it appears.
  for (const TMainActionRow *top : TopMenuRows()) {
    QMenu *menu = Menu(QLatin1String(top->name));
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu] { actTopBaseFileExecute(menu->menuAction()); });
  }
  connect(Action(QStringLiteral("ActSubT_ShowHideSub")), &QAction::triggered, this, [this] {
    if (FmSrtBar) FmSrtBar->ToggleHideSentence();
  });
  // Connecting does not enable this command; actTopBaseFileExecute does so when an index file is
  // found for the media.
  connect(Action(QStringLiteral("ActSubT_getIdxSub_axix")), &QAction::triggered, this,
          [this] { SubManager->ImportGraphicSubtTimes(); });
  QAction *about = Action(QStringLiteral("actabout"));
  // HasHandler does not name this command, so it is enabled here along with its connection.
  about->setEnabled(true);
  connect(about, &QAction::triggered, this, [this] {
    TFmAbout box(this);
    box.exec();
  });
}

void TFmSvPlayer_Main::actOptions1Execute() {
  if (!FmOptions) return;
  FmOptions->show();
  // Delivers the events pending after show() before the stay-on-top state is changed.
  QCoreApplication::processEvents();
  FmOptions->SetStayOnTop(true);
}

// Prepares a top menu that is about to open. The sender is the menu's own action, and the menu's
// object name selects the steps, of which several may apply to one menu.
void TFmSvPlayer_Main::actTopBaseFileExecute(QAction *sender) {
  // A top menu's action carries no name of its own: its menu does.
  const QString name = sender->menu() ? sender->menu()->objectName() : sender->objectName();
  if (name == QLatin1String("actTopBaseFile"))
    MoveSubmenuInto(Menu(QStringLiteral("MuReopenBase")), Menu(QStringLiteral("actTopBaseFile")),
                    kRecentMenuIndex);
  // The subtitle switch menu and the bar's entries may be in the bar's popup.
  if ((name == QLatin1String("actTopBaseFile") || name == QLatin1String("actTopBaseVideo")) &&
      sender->isEnabled())
    m_openFlow->ChangeParentMuSubTitleAll(Menu(QStringLiteral("muTopBaseSubtitle")),
                                          Menu(QStringLiteral("actTopBaseFile")),
                                          kSubtitleSwitchIndex);
  if (name == QLatin1String("ActTopBaseNote")) AttachNoteSwitchMenu(Menu(name));
  // The adjust menu refreshes the import command only when media is ready and otherwise leaves its
  // last state; the edit menu refreshes it every time, so with no media name the command is
  // disabled.
  if ((name == QLatin1String("ActTopBaseSubtAdj") && Player->Open().Ready()) ||
      name == QLatin1String("actTopBaseSubtEdit")) {
    const QString media = Player->Open().FileName;
    const bool found =
        !media.isEmpty() && !MediaFileManager->FindIdxFile(media, FMFOpts->GetPrjPath()).isEmpty();
    Action(QStringLiteral("ActSubT_getIdxSub_axix"))->setEnabled(found);
  }
}

void TFmSvPlayer_Main::ConnectLayoutHandlers() {
  // The lambda captures its action because one handler serves the whole list and needs to know
  // which was chosen. With LayOut as context, the connections end when it is destroyed.
  for (QAction *action : LayOut->LayoutActions)
    connect(action, &QAction::triggered, LayOut,
            [this, action] { LayOut->ActLout_NoteExecute(action); });
  // These three share one handler and differ only in the tag that CreateActionList copied from the
  // table row.
  for (const char *name :
       {"ActLoutO_NotePnl_Note", "ActLoutO_NotePnl_Dcta", "ActLoutO_NotePnl_Both"}) {
    QAction *action = Action(QLatin1String(name));
    connect(action, &QAction::triggered, LayOut, [this, action] {
      LayOut->ActLoutO_NotePnl_NoteExecute(action->property("tag").toInt());
    });
  }
  connect(Action(QStringLiteral("ActLoutO_opt_showFmCaption")), &QAction::triggered, LayOut,
          &TpnlLayOut_H::ActLoutO_opt_showFmCaptionExecute);
  // The layout's placement commands: the sentence bar's place and the waveform's.
  LayOut->SetSubtitleBarHost(Frame().SentenceGrip());
  // Enables a command and connects it in one step, passing the action on so that handlers shared
  // by several commands can read its tag.
  const auto wire = [this](const char *name, auto handler) {
    QAction *action = Action(QLatin1String(name));
    action->setEnabled(true);
    connect(action, &QAction::triggered, LayOut, [action, handler] { handler(action); });
  };
  wire("ActLoutO_Wform_srtBar_Normal",
       [this](QAction *) { LayOut->ActLoutO_Wform_srtBar_NormalExecute(); });
  wire("ActLoutO_Wform_srtBar_FilmBtm",
       [this](QAction *) { LayOut->ActLoutO_Wform_srtBar_FilmBtmExecute(); });
  for (const char *name :
       {"ActWFormPlace0", "ActWFormPlace1", "ActWFormPlace2", "ActWFormPlace3", "ActWFormPlace4"})
    wire(name, [this](QAction *action) {
      LayOut->ActWFormPlace0Execute(action->property("tag").toInt());
    });
  wire("ActShowWform", [this](QAction *) { LayOut->ActShowWformExecute(); });
}

// The menu tool bar takes the place of the form's menu: one button per top
// menu, in the window's own strip.
void TFmSvPlayer_Main::ReplaceMainMenu() {
  menuBar()->hide();
  // The bar is built once; a repeated call only refills it.
  if (!TntToolBar1) {
    TntToolBar1 = new TtntToolBar_NoAutoHotKey(PnlMenu);
    TntToolBar1->setObjectName(QStringLiteral("TntToolBar1"));
    // Flat as a menu bar: no caption keeps a frame once its menu has closed.
    TntToolBar1->SetFlatMenuLook();
    QFont font = TntToolBar1->font();
    font.setPointSize(kMenuFontPt);
    TntToolBar1->setFont(font);
    // The cast is unchecked, so PnlMenu must already have a box layout.
    auto *row = static_cast<QBoxLayout *>(PnlMenu->layout());
    row->addWidget(TntToolBar1);
    // The stretch takes the spare width and keeps the bar at the start of the row.
    row->addStretch(1);
  }
  // Clearing removes the actions from the bar without deleting them, so they can be added again
  // below.
  TntToolBar1->clear();
  for (const TMainActionRow *top : TopMenuRows()) {
    // The button uses the menu's own action, so a later change to its caption, visibility or
    // enabled state shows on the button as well.
    QAction *menuAction = Action(QLatin1String(top->name));
    TntToolBar1->addAction(menuAction);
    if (auto *button = qobject_cast<QToolButton *>(TntToolBar1->widgetForAction(menuAction)))
      button->setPopupMode(QToolButton::InstantPopup);
  }
  PnlMenuBaseUp->hide();
}

void TFmSvPlayer_Main::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  // LayOut may still be null when a resize arrives, hence the test; the base class handles the
  // event first.
  if (LayOut) LayOut->FormResize();
}

void TFmSvPlayer_Main::moveEvent(QMoveEvent *event) {
  QMainWindow::moveEvent(event);
  if (LayOut) LayOut->WMMove();
}

void TFmSvPlayer_Main::ConnectLanguageAndModeHandlers() {
  // One handler serves the three languages and tells them apart by the action it is given.
  for (const char *name : {"ActUILang_Eng", "ActUILang_Chs", "ActUILang_Cht"}) {
    QAction *action = Action(QLatin1String(name));
    action->setEnabled(true);
    connect(action, &QAction::triggered, this,
            [this, action] { m_language->ActUILang_EngExecute(action); });
  }
  QAction *chooser = Action(QStringLiteral("Act_Show_FmProgType"));
  chooser->setEnabled(true);
  connect(chooser, &QAction::triggered, this, [this] { m_progTypes->ShowChooser(); });
  btn_Show_FmProgType->setEnabled(true);
  connect(btn_Show_FmProgType, &QToolButton::clicked, this, [this] { m_progTypes->ShowChooser(); });
  Action(QStringLiteral("Act_Show_ProgType_noMore"))->setEnabled(true);
}
