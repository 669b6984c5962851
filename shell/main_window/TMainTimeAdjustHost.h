#pragma once

#include "subtitle_views/timing/ITimeAdjustHost.h"

#include <QObject>

class TFmSvPlayer_Main;

// The main window as the multi-file time dialogs see it. Made for one dialog
// and parented to it, so it lives as long as the dialog does.
class TMainTimeAdjustHost : public QObject, public ITimeAdjustHost {
 public:
  explicit TMainTimeAdjustHost(TFmSvPlayer_Main &window) : m_window(window) {}

  QString MediaFileName() override;
  qint32 GetDuration() override;
  void SubtChanged(QObject *source, int kind) override;

 private:
  TFmSvPlayer_Main &m_window;
};
