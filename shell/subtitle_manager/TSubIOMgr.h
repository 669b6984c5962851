#pragma once

#include "subtitles/ISubtitleManager.h"

#include <QString>
#include <QtGlobal>

class TSrtHandle_base;

// The save question and the saving of subtitle handles; class-level only. The
// media and project folder are those of the open media (CurrentMediaFile,
// CurrentProjectDir); the editor and dialogs are those of MainSubManager().
// Main thread only.
class TSubIOMgr {
 public:
  TSubIOMgr() = delete;

  // The answer of ConfirmSaveW (6, 4, 7 or 2); 7 without asking for a missing
  // or unmodified handle.
  static int AskSaveModified(TSrtHandle_base *handle);
  // Asks, then acts: 6 saves, 4 saves under a new name, 7 clears the modified
  // flag (the rows stay). 2 also when the save was cancelled or failed.
  static int CloseQuerySubt(TSrtHandle_base *mainHandle);
  // The editor's pending line first, then the question for the pool's main
  // handle; true when the learner cancelled or the save failed.
  static bool QueryCloseMainSubt();
  // With nobody to answer: writes a modified main handle to its own file (a
  // temporary file renamed over it), without a question or a message. False
  // with the reason in *error when it has no file or could not be written.
  static bool SaveMainSubtUnattended(QString *error);

  // Saves when modified, or always under a name asked from the learner with
  // `askName`. False when no name was obtained or the write failed; a failure
  // names the file in the message box and keeps the handle's name and edits.
  static bool SaveHandle(TSrtHandle_base *handle, bool askName);
  // The same without a message; the reason of a failure in *error.
  static SubtitleSaveResult TrySaveHandle(TSrtHandle_base *handle, bool askName, QString *error);
  // Writes the handle's times with blank texts in the format of `extension`
  // under a name asked from the learner; that name, or empty when cancelled or
  // not written (the message box then names the file).
  static QString SaveTimesAs(TSrtHandle_base *handle, const QString &extension);
  // The new-subtitle dialog in `mode` (0 dictation, 1 subtitle editing); with
  // `open` the written file becomes the main subtitle.
  static void NewBlankSubt(quint32 mode, bool open);
};
