#pragma once

#include <QString>

class TSrtHandle_base;

// How a save through the subtitle manager ended.
enum class SubtitleSaveResult {
  Saved,      // written, or nothing needed writing
  Cancelled,  // the learner cancelled the name dialog
  Failed,     // not written; *error is the message to show (file and reason)
};

// What the subtitle pool and its dialogs ask of the subtitle manager of the
// main window. The shell registers the implementation at start-up; tests
// register fakes. Main thread only.
class ISubtitleManager {
 public:
  virtual ~ISubtitleManager() = default;
  // Attaches the manager's callbacks, save dialog and edit events.
  virtual void HookHandle(TSrtHandle_base *handle) = 0;
  // Saves the handle when modified, or always with `askName` (then under a
  // name asked from the learner). Shows no message for a failure.
  virtual SubtitleSaveResult SaveHandle(TSrtHandle_base *handle, bool askName, QString *error) = 0;
  // Writes the times of `reference` with blank texts as ".srt" under a name
  // asked from the learner; the name, or empty when cancelled or not written.
  virtual QString SaveTimesAs(TSrtHandle_base *reference) = 0;
  // The code page chosen in the program settings for 8-bit subtitles.
  virtual quint16 CodePageChoice() = 0;
};

// Registers the manager (not owned); returns the one it replaces.
ISubtitleManager *SetSubtitleManager(ISubtitleManager *manager);

// Without a registered manager a modified handle is saved to its own file,
// nothing is hooked, no times are written and the code page is 0.
void HookSubtitleHandle(TSrtHandle_base *handle);
SubtitleSaveResult SaveSubtitleHandle(TSrtHandle_base *handle, bool askName, QString *error);
QString SaveSubtitleTimesAs(TSrtHandle_base *reference);
quint16 SubtitleCodePageChoice();
