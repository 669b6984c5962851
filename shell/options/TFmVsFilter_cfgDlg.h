#pragma once

#include "shell/options/TRec_VsFtCfg.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The subtitle renderer's settings: the subtitle file, the language and the
// placement. It reads every setting of the named filter of the player's graph
// when opened and writes them all back on OK; Cancel writes nothing. A step
// finds nothing to do when the graph no longer holds the filter.
class TFmVsFilter_cfgDlg : public QDialog {
  Q_OBJECT

 public:
  using GraphSource = std::function<IFilterGraph *()>;
  using FileChooser = std::function<QString(QWidget *parent)>;

  explicit TFmVsFilter_cfgDlg(GraphSource graph = {}, QWidget *parent = nullptr);

  void Open(const QString &filterName);
  void done(int result) override;

  TRec_VsFtCfg Record;
  FileChooser ChooseSubtitleFile;  // the open dialog; empty text when cancelled

  QTabWidget *PageControl1;
  QWidget *TabMain, *TabGeneral, *TabMisc;
  QLineEdit *edsubFile;
  QPushButton *btnOpenSubFF;
  QGroupBox *GpBxGeneral;
  QLabel *LbLang, *LbPlaceX, *LbPlaceY;
  QComboBox *CboLang;
  QCheckBox *CkbPlaceOver;
  QDoubleSpinBox *spinPlaceX, *spinPlaceY;
  QPlainTextEdit *mo1;
  QPushButton *OKBtn, *CancelBtn;

  void CboLangClick();
  void btnOpenSubFFClick();

 private:
  ComPtr<IDirectVobSub> Filter() const;
  void ReadConfig(bool languagesOnly);
  void ShowConfig(bool languagesOnly);
  void CollectConfig();

  GraphSource m_graph;
  QString m_filterName;
};
