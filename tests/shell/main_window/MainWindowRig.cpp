#include "MainWindowRig.h"

#include "foundation/ProgramPaths.h"
#include "platform/panels/IDockedPane.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/study/IDictionaryServices.h"
#include "shell/study/IFavouriteFoldersServices.h"
#include "shell/study/ISubtitleEditorServices.h"
#include "shell/study/ISubtitleToolServices.h"
#include "shell/study/ISubtitleViewerServices.h"
#include "shell/study/IWaveformServices.h"
#include "shell/subtitle_manager/TSubManager.h"

#include <QDialog>

HeadlessProgram::HeadlessProgram(const QString &userPath) {
  ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  ProgramFile = ProgramDir + QStringLiteral("sonvera");
  InitUserFileNames(userPath);
  TProgTypeSwitch::SetDialogRunner([](TFmProgType &) { return int(QDialog::Rejected); });
}

// The runner belongs to the class and not to this object, so it is cleared here; otherwise it
// would still answer for later tests in the same process.
HeadlessProgram::~HeadlessProgram() { TProgTypeSwitch::SetDialogRunner({}); }

std::unique_ptr<TFmSvPlayer_Main> MainWindowRig::Start(bool keepStudyWindows) {
  auto *startup = new QWidget();
  // A QPointer turns null when the widget is deleted, so a test can ask whether the start-up
  // window is gone.
  startupWindow = startup;
  std::unique_ptr<TFmSvPlayer_Main> window = CreateStartupForms(nullptr, startup);
  if (!keepStudyWindows) {
    TStudyWindowRegistry &study = window->StudyWindows();
    if (auto *editor = study.Find<ISubtitleEditorServices>())
      if (editor->Pane()) editor->Pane()->Dock(nullptr);  // the layout made it: out of sight
    // The subtitle manager lets go of the editor before the loop below takes it out of the
    // registry.
    if (window->Subtitles()) window->Subtitles()->SetEditor(nullptr);
    for (IStudyWindow *joined : study.Windows())
      if (!dynamic_cast<INoteWindowServices *>(joined) &&
          !dynamic_cast<IFavouriteFoldersServices *>(joined) &&
          !dynamic_cast<IDictionaryServices *>(joined))
        study.Unregister(*joined);
  }
  return window;
}

// The class declares panel before field, and members are built in that order, so field gets a
// finished parent.
FakeEditor::FakeEditor(QWidget *dock)
    : panel(new QWidget(dock)),
      field(new QWidget(panel)),
      timeBInc(QStringLiteral("ActTimeB_Inc")) {
  panel->setObjectName(QStringLiteral("pnlAll"));
  // A plain QWidget takes no focus by default; this lets tests put the keys inside the panel.
  field->setFocusPolicy(Qt::StrongFocus);
  panel->setGeometry(0, 0, 60, 30);
  field->setGeometry(0, 0, 30, 20);
  panel->show();  // the dock may be showing already
  field->show();
  timeBInc.setObjectName(QStringLiteral("ActTimeB_Inc"));
  QObject::connect(&timeBInc, &QAction::triggered, [this] { ++timeBIncRuns; });
}

// Names are compared by their text, and a name other than this one gives null.
QAction *FakeEditor::EditorAction(const char *name) {
  return QLatin1String(name) == QLatin1String("ActTimeB_Inc") ? &timeBInc : nullptr;
}
