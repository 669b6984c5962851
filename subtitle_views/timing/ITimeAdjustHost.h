#pragma once

#include <QString>

class QObject;

// What the multi-file time dialogs need of the main window. The main window
// implements it and passes it when it opens a dialog; tests use fakes.
// Main thread only.
class ITimeAdjustHost {
 public:
  virtual ~ITimeAdjustHost() = default;
  // The open media file, whose subtitle files the dialogs list.
  virtual QString MediaFileName() = 0;
  // The media length in ms; 0 or less when unknown.
  virtual qint32 GetDuration() = 0;
  // The subtitle manager's change notice (TSubManager::OnSubtChanged).
  virtual void SubtChanged(QObject *source, int kind) = 0;
};
