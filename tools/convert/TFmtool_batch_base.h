#pragma once

#include "tools/convert/TSubtitleBatch.h"

#include <QDialog>

#include <memory>

class ISubtitleToolHost;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TSavedCaption;

// The batch window the subtitle and note batch converters share: a search page (source and
// result folders, sub-folders, file types, overwrite mode) and a convert page (the six-column
// grid, run, cancel, select all or none). The folders and choices are kept in "sets_uni.ini"
// under the window's class name. Closing is refused while a run goes on (it is cancelled).
class TFmtool_batch_base : public QDialog {
  Q_OBJECT
 public:
  // Grid columns.
  enum TColumn { FdCkTrans, fdFname, FdPath, fdResult, FdFnameDst, FdPathDst, kColumns };

  TFmtool_batch_base(ISubtitleToolHost &host, std::unique_ptr<TSubtitleBatch> batch,
                     const QString &section, const QString &caption, QWidget *parent = nullptr);
  ~TFmtool_batch_base() override;

  void NormalizeFolders();
  void BrowseFolder(QLineEdit *edit);
  void Search();
  void Run();
  void SelectAll(bool checked);
  void Cancel() { m_batch->Cancel(); }
  bool Running() const { return m_running; }
  int OverwriteMode() const;
  const TSubtitleBatch &Batch() const { return *m_batch; }
  // "Files written: N, skipped (already there): M, failed: K." and each failed file.
  QString Summary() const;

  QTabWidget *PageControl;
  QWidget *tabSearch;
  QWidget *tabConvert;
  QLabel *LbPathSrc;
  QLineEdit *edpathSrc;
  QPushButton *btnPathDlgSrc;
  QLabel *LbPathDst;
  QLineEdit *edPathDst;
  QPushButton *btnPathDlgDst;
  QCheckBox *ckbShSubDir;
  QGroupBox *GboxTypes;
  QCheckBox *ckbxTypes_Lrc;
  QCheckBox *ckbxTypes_Smi;
  QPushButton *btnMore;
  QGroupBox *RgpOverWriteMode;
  QRadioButton *rdoOverwrite;
  QRadioButton *rdoSkip;
  QRadioButton *rdoNewName;
  QCheckBox *ChkB_ini_ensure;  // kept in the settings so the section always exists
  QPushButton *btnStartSh;
  QTableWidget *gd1;
  QPushButton *btnRun;
  QPushButton *btnCancel;
  QPushButton *btnGdSelAll;
  QPushButton *btnGdSelAll_No;

 public slots:
  void done(int result) override;

 protected:
  // The extensions the search keeps (whole, without case).
  virtual QStringList SearchTypes() const = 0;

 private:
  void loadSettings();
  void saveSettings();
  void buildSearchPage();
  void buildConvertPage();
  void connectControls();
  void fillGrid();
  void showRow(int row);
  void readChecks();
  void setRunning(bool on);

  ISubtitleToolHost &m_host;
  std::unique_ptr<TSubtitleBatch> m_batch;
  QString m_section;
  TSavedCaption *m_caption;
  bool m_running = false;
};
