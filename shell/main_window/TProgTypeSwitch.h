#pragma once

#include <QtGlobal>

#include <functional>

class IProgTypeHost;
class QWidget;
class TFmProgType;
class TMFOptsHandle_base;
class TMainStateStore;
class TRepHandle;
class TStudyWindowRegistry;
class TSubManager;
class Tmp_base;

// The interface modes of the main window: the choice at start-up (the
// command line's, the stored one or the chooser's), the chooser command, and
// a change of mode applied to the window's items, its layout, its one-time
// defaults and the registered study windows. The mode itself is the
// program's CurrentProgType. Main thread only.
class TProgTypeSwitch {
 public:
  struct TParts {
    TStudyWindowRegistry &study;
    Tmp_base &player;
    TRepHandle &repeat;
    TMFOptsHandle_base &mediaOptions;  // the open media's study project
    const TMainStateStore &state;
    QWidget &chooserButton;
    const TSubManager &subtitles;
  };
  TProgTypeSwitch(IProgTypeHost &host, const TParts &parts);

  // Runs the chooser modally and gives its result (QDialog::Accepted or
  // Rejected); tests replace it so nothing blocks.
  static void SetDialogRunner(std::function<int(TFmProgType &)> runner);

  // Settings that exist but can't be read may hold "don't ask again": the
  // chooser waits for a file the program can read rather than coming back at
  // every start.
  void ChooseAtStartup();
  void ShowChooser();
  // `changed`: another mode than before, whose one-time defaults apply.
  void Apply(bool changed);
  // A layout the mode does not offer gives way to the mode's own.
  void EnsureLayout();
  // Where proofreading and a new subtitle from the main one go in `mode`:
  // 0 the dictation, 1 the subtitle editor, -1 nowhere.
  static qint32 CompareTarget(quint8 mode);

 private:
  void ApplyToMainWindow(bool changed);
  void ShowLayoutActions();
  void AutoPauseForDictation(bool changed);
  void SetActionChecked(const char *name, bool on, bool execute);

  IProgTypeHost &m_host;
  TParts m_parts;
};
