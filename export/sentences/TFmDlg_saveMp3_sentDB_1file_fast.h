#pragma once

#include "export/sentences/TFmDlg_saveMp3_base.h"

class QSpinBox;
class QStackedWidget;
class TOneFileExportJob;

// Exports the sentences into one MP3 (each repeated with a pause, only the
// long pauses cut, or the whole range) with a subtitle re-timed to it.
class TFmDlg_saveMp3_sentDB_1file_fast : public TFmDlg_saveMp3_base {
 public:
  explicit TFmDlg_saveMp3_sentDB_1file_fast(ISentenceExportHost *host, QWidget *parent = nullptr);
  ~TFmDlg_saveMp3_sentDB_1file_fast() override;

  QGroupBox *GpBoxMain;
  QRadioButton *rdoSepModeWhole;
  QRadioButton *rdoSepModeEach;
  QRadioButton *rdoSepModeBigGap;
  QStackedWidget *pgCtrl;
  QSpinBox *spin_repC;
  QLabel *RxLabel2;
  QDoubleSpinBox *spinMaxGap;
  QLabel *RxLabel3;
  QLabel *RxLabel4;
  QComboBox *Cbx_OutFmt;
  QLabel *Lb_OutFmt;
  QLineEdit *edPreName;
  QLabel *TntLabel3;

  void rdoSepModeEachClick();

 protected:
  void ApplySourceFile() override;
  void RunExport(const QString &folder) override;
  void CancelRun() override;
  void EnableControls(bool on) override;
  QStringList SettingsValues() const override;
  void ApplySettingsValues(const QStringList &values) override;
  QString SettingsSection() const override { return QStringLiteral("FmMp3_sentDB_1file"); }

 private:
  int mode() const;

  TOneFileExportJob *m_job = nullptr;
};
