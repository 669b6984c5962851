#pragma once

#include "export/generator/TWaveformBatch.h"

#include <QDialog>

class IGeneratorHost;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class TFmQZDxSrt_Center;

// Waveforms for many media files of a folder tree, one after another, with
// rest pauses for slow computers. Borrows the generator's progress and status
// bars while it shows. Modal; created once. Main thread.
class TFmQZDxSrt_Center_Batch : public QDialog {
 public:
  TFmQZDxSrt_Center_Batch(TFmQZDxSrt_Center &generator, IGeneratorHost &host,
                          QWidget *parent = nullptr);
  ~TFmQZDxSrt_Center_Batch() override;

  // Modal; the start folder is the current folder, or the media's folder
  // when that is the program folder and a media is open.
  void ShowBatch();
  TWaveformBatch::Mode Mode() const;
  bool Running() const { return m_running; }
  // What the finished run did: files written, skipped and failed with their reasons.
  QString Summary() const;
  const TWaveformBatch &Batch() const { return m_batch; }

  // Published handlers.
  void btnStartShClick();
  void btnRunClick();
  void btnCancelClick();
  void btnPathClick();
  void tmrRunNextTimer();
  void tmrRestTimer();
  void tmrRefreshTimer();

  QTabWidget *pageCntr = nullptr;
  QWidget *tabShPath = nullptr;
  QLineEdit *edPath = nullptr;
  QPushButton *btnPath = nullptr;
  QPushButton *btnStartSh = nullptr;
  QCheckBox *ckbShSubDir = nullptr;
  QWidget *tabGenWForm = nullptr;
  QPushButton *btnRun = nullptr;
  QPushButton *btnCancel = nullptr;
  QPushButton *btnGdSelAll = nullptr;
  QPushButton *btnGdSelAll_No = nullptr;
  QPushButton *btnMore = nullptr;
  QTableWidget *gd1 = nullptr;
  QGroupBox *pnlAdv = nullptr;
  QSpinBox *spinTSect = nullptr;
  QSpinBox *spinTRest = nullptr;
  QGroupBox *RgpWformOverWrite = nullptr;
  QRadioButton *rbOverwrite = nullptr;
  QRadioButton *rbSkip = nullptr;
  QRadioButton *rbNewFile = nullptr;
  QTimer *tmrRunNext = nullptr;
  QTimer *tmrRest = nullptr;
  QTimer *tmrRefresh = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  void buildPathPage();
  void buildRunPage();
  void fillGrid();
  void readChecks();
  void processNext();
  void finish();
  void setButtons(bool running);
  void storePlacement(bool save);

  TFmQZDxSrt_Center &m_generator;
  IGeneratorHost &m_host;
  TWaveformBatch m_batch;
  QWidget *m_borrowedFrom = nullptr;
  bool m_running = false;
  bool m_resting = false;
  bool m_cancelled = false;
  int m_row = 0;
  qint64 m_startMs = 0;
  qint64 m_sessionMs = 0;
  qint64 m_restStartMs = 0;
};
