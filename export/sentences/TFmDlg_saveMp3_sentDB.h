#pragma once

#include "export/sentences/TFmDlg_saveMp3_base.h"

class QSpinBox;
class TSentenceExportJob;

// Exports every sentence of a subtitle as an MP3 file of its own.
class TFmDlg_saveMp3_sentDB : public TFmDlg_saveMp3_base {
 public:
  explicit TFmDlg_saveMp3_sentDB(ISentenceExportHost *host, QWidget *parent = nullptr);
  ~TFmDlg_saveMp3_sentDB() override;

  // Also says "No subtitle file!!!" when the media has none.
  void SetSourceFile(const QString &path) override;

  QGroupBox *GpBoxSil;
  QDoubleSpinBox *spinSilB;
  QWidget *GpBoxSilAfter;
  QGroupBox *GpBoxFname;
  QLineEdit *edfilenamePre;
  QCheckBox *ckx_useSubT;
  QSpinBox *SpinMaxLen;
  QLabel *LbMaxLen;

 protected:
  void ApplySourceFile() override;
  void RunExport(const QString &folder) override;
  void CancelRun() override;
  void EnableControls(bool on) override;
  QStringList SettingsValues() const override;
  void ApplySettingsValues(const QStringList &values) override;
  QString SettingsSection() const override { return QStringLiteral("FmMp3_sentDB"); }

 private:
  void warnWithoutSubtitle();

  TSentenceExportJob *m_job = nullptr;
};
