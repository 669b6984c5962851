#pragma once

#include "shell/study/IStudyWindow.h"
#include "shell/subtitle_manager/ISubtUndoView.h"

#include <memory>

class TFmNote_base_undo;
class IStudyRun;
class IStudyCommands;
class TUndoControls;

// The subtitle undo as the program keeps it: the undo form made at its
// start-up step and registered with the subtitle manager for the run; the
// main window's undo and redo commands follow its lists and run it. Main
// thread only.
class TUndoLink : public IStudyWindow, public ISubtUndoView {
 public:
  TUndoLink(IStudyRun &run, IStudyCommands &commands);
  ~TUndoLink() override;

  TFmNote_base_undo &Form() { return *m_form; }

  // ISubtUndoView.
  bool IsUndoStep(const QObject *source) override;
  void BeforeSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last) override;
  void AfterSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last) override;
  void ClearAll() override;

 private:
  IStudyRun &m_run;
  IStudyCommands &m_commands;
  std::unique_ptr<TFmNote_base_undo> m_form;
  std::unique_ptr<TUndoControls> m_controls;
};
