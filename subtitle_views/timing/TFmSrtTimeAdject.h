#pragma once

#include "subtitle_views/timing/TTimeAdjectJob.h"

#include <QDialog>

#include <memory>

class ITimeAdjustHost;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QWidget;
class TSpinButton;
class TTimeEdSet;
class TSrtHandle_base;

// Shifts the times of the chosen subtitle files of the open media: the main
// subtitle in memory (one undo step per press of the apply button, however
// long it is held), the others on disk when the window closes. A stay-on-top
// tool window that frees itself when closed. Main thread only.
class TFmSrtTimeAdject : public QDialog {
 public:
  TFmSrtTimeAdject(ITimeAdjustHost &host, QWidget *parent = nullptr);
  ~TFmSrtTimeAdject() override;

  // Empties the list and closes (a new media file starts playing).
  void ClearAndClose();
  void SetStayOnTop(bool onTop);
  // The subtitle files of the open media; the main subtitle checked.
  void RebuildFileList();
  // The checked files' paths.
  QStringList CheckedPaths() const;

  QListWidget *ckb;
  QPushButton *btnapply;
  QWidget *pnlDelta;
  QLineEdit *MkTimeDelta;
  TSpinButton *MkSpinDelta;
  QCheckBox *ckbMinus;
  QTimer *tmrrepeat;
  TTimeEdSet *DeltaTime;

  void btnapplyPress();
  void btnapplyRelease();
  void tmrrepeatTimer();
  int RepeatTicks() const { return m_ticks; }

 protected:
  TFmSrtTimeAdject(ITimeAdjustHost &host, QWidget *parent, const char *name,
                   const QString &caption);
  // Applies once to the checked files; "err" in the caption on failure.
  bool applyOnce();
  virtual bool apply(const QStringList &paths);
  void raiseMainEdit(bool before);
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

  ITimeAdjustHost &m_host;
  TTimeAdjectJob m_job;

 private:
  void build(const QString &caption);

  int m_ticks = 0;
  QStringList m_paths;
};

// Lengthens the sentences (shifts LRC-type files) of the chosen files.
class TFmSrtTimeAdject_Expand : public TFmSrtTimeAdject {
 public:
  TFmSrtTimeAdject_Expand(ITimeAdjustHost &host, QWidget *parent = nullptr);

 protected:
  bool apply(const QStringList &paths) override;
};
