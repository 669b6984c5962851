/*
 * Builds a small main window for the layout tests and records what the layout asks of it. The
 * constructor creates the panels, the note pane and the actions first and hands them to Layout
 * last. Run() then passes an action to Layout, and a show command arriving at RunShowCommand
 * creates the wanted pane on first use and gives it back to Layout.
 */
#include "LayoutRig.h"

#include <QAction>

// savedMedia_ is declared last, so the other members already exist when this rig becomes the
// current media.
LayoutRig::LayoutRig(QSize clientSize)
    : layoutGroup_(std::make_unique<QActionGroup>(nullptr)),
      placementGroup_(std::make_unique<QActionGroup>(nullptr)),
      subtitleBarGroup_(std::make_unique<QActionGroup>(nullptr)),
      notePaneGroup_(std::make_unique<QActionGroup>(nullptr)),
      savedMedia_(SetCurrentMedia(this)) {
  Client.setObjectName(QStringLiteral("Client"));
  Client.resize(clientSize);
  P = TMainLayoutPanels::Create(&Client);
  // Owned by its parent panel, which is why a plain pointer is enough.
  SubtitleBar = new TAlignPanel(P.pnlbotmLeft);
  SubtitleBar->setObjectName(QStringLiteral("SubtitleBar"));
  SubtitleBar->setGeometry(0, 0, 200, 40);
  Note = std::make_unique<StandInPane>(QStringLiteral("Note"), QColor(46, 125, 50));
  // These actions also carry the category property, unlike the ones added below. Their group is
  // exclusive, as QActionGroup is by default, so checking one unchecks the others.
  for (const TLayoutActionInfo &info : kLayoutActions)
    AddAction(QLatin1String(info.name), layoutGroup_.get(), kLayoutCategory);
  for (const char *name :
       {"ActWFormPlace0", "ActWFormPlace1", "ActWFormPlace2", "ActWFormPlace3", "ActWFormPlace4"})
    AddAction(QLatin1String(name), placementGroup_.get());
  AddAction(QStringLiteral("ActLoutO_Wform_srtBar_Normal"), subtitleBarGroup_.get());
  AddAction(QStringLiteral("ActLoutO_Wform_srtBar_FilmBtm"), subtitleBarGroup_.get());
  for (const char *name :
       {"ActLoutO_NotePnl_Note", "ActLoutO_NotePnl_Dcta", "ActLoutO_NotePnl_Both"})
    AddAction(QLatin1String(name), notePaneGroup_.get());
  // Outside the groups, so it toggles without affecting another action.
  AddAction(QStringLiteral("ActShowWform"), nullptr)->setChecked(true);
  AddAction(QStringLiteral("ActLoutO_opt_showFmCaption"), nullptr);
  Client.show();
  Layout.SetMainForm(this, P);
  Layout.BindHalves(Note.get(), nullptr, nullptr, nullptr);
  // Needs the finished list, so it follows the last AddAction.
  Layout.CollectLayoutActions(Actions);
  Layout.SetStudyProject(&Project);
  Layout.SetSubtitleBarHost(SubtitleBar);
}

LayoutRig::~LayoutRig() {
  // Put back first, so that nothing reaches this rig as the current media while it is being torn
  // down.
  SetCurrentMedia(savedMedia_);
  // The actions have no parent, so the list owns them. They are deleted while their groups still
  // exist.
  qDeleteAll(Actions);
}

QAction *LayoutRig::AddAction(const QString &name, QActionGroup *group, const char *category) {
  auto *action = new QAction(name);
  action->setObjectName(name);
  action->setCheckable(true);
  if (category) action->setProperty(kCategoryProperty, QLatin1String(category));
  if (group) group->addAction(action);
  Actions.append(action);
  return action;
}

void LayoutRig::RunShowCommand(LayoutMember member) {
  // Recorded before the checks below, so a command counts even when no window is created or the
  // pane already exists.
  ShowCommands.push_back(member);
  if (!CreateOnShow) return;
  switch (member) {
    case LayoutMember::SubtitleEditor:
      if (Editor) return;
      Editor = std::make_unique<StandInPane>(QStringLiteral("Editor"), QColor(21, 101, 192));
      Layout.SetSubtitleEditor(Editor.get());
      return;
    case LayoutMember::Dictionary:
      if (Dict) return;
      Dict = std::make_unique<StandInPane>(QStringLiteral("Dictionary"), QColor(198, 40, 40));
      Layout.SetDictWindow(Dict.get());
      return;
    case LayoutMember::SubtitleViewer:
      if (Viewer) return;
      Viewer = std::make_unique<StandInPane>(QStringLiteral("Viewer"), QColor(106, 27, 154));
      Layout.SetSubtitleViewer(Viewer.get());
      return;
    default:
      return;
  }
}

void LayoutRig::Run(const QString &name) { Layout.ActLout_NoteExecute(Action(name)); }

// The comparison is case-sensitive; an unknown name gives null.
QAction *LayoutRig::Action(const QString &name) const {
  for (QAction *action : Actions)
    if (action->objectName() == name) return action;
  return nullptr;
}

StandInPane *LayoutRig::Window(LayoutMember member) const {
  switch (member) {
    case LayoutMember::Note:
      return Note.get();
    case LayoutMember::SubtitleEditor:
      return Editor.get();
    case LayoutMember::Dictionary:
      return Dict.get();
    case LayoutMember::SubtitleViewer:
      return Viewer.get();
    default:
      return nullptr;
  }
}
