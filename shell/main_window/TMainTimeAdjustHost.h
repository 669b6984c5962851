#pragma once

#include "subtitle_views/timing/ITimeAdjustHost.h"

#include <QObject>

class IStudyRun;

// The run as the multi-file time dialogs see it: the open media and the
// subtitle manager. Made for one dialog and parented to it, so it lives as
// long as the dialog does.
class TMainTimeAdjustHost : public QObject, public ITimeAdjustHost {
 public:
  explicit TMainTimeAdjustHost(IStudyRun &run) : m_run(run) {}

  QString MediaFileName() override;
  qint32 GetDuration() override;
  void SubtChanged(QObject *source, int kind) override;

 private:
  IStudyRun &m_run;
};
