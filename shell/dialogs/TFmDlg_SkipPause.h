#pragma once

#include <QWidget>

class QProgressBar;
class QTimer;
class TSnvAATntLabel;

// The pause-countdown form: large "Think about it !" on a teal gradient with a
// progress bar. It is made so that its texts reach the language files; nothing
// shows it and its timer stays off.
class TFmDlg_SkipPause : public QWidget {
 public:
  explicit TFmDlg_SkipPause(QWidget *parent = nullptr);

  QWidget *Grad1 = nullptr;
  TSnvAATntLabel *AALb1 = nullptr;
  TSnvAATntLabel *AALb2 = nullptr;
  QProgressBar *prog1 = nullptr;
  QTimer *TmrPause = nullptr;
};
