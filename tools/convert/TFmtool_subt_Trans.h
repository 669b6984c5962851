#pragma once

#include "tools/convert/TSubtitleConverter.h"

#include <QDialog>

class ISubtitleToolHost;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSavedCaption;

// The subtitle format converter: one subtitle file of any readable kind into SRT, LRC or
// LRC-RTF. The source, destination and target kind are kept in "sets_uni.ini".
class TFmtool_subt_Trans : public QDialog {
  Q_OBJECT
 public:
  explicit TFmtool_subt_Trans(ISubtitleToolHost &host, QWidget *parent = nullptr);

  // The intermediate SRT of LRC and LRC-RTF targets, in the user folder's tmp folder.
  static QString TempSrtPath();

  void SourceEdited();
  void TargetClicked();
  void BrowseSource();
  void BrowseDestination();
  void RunConversion();
  // ".srt", ".Lrc" or ".Lrc-rtf" by the checked radio; the last one when none is.
  QString TargetExtension();

  QLabel *LbSrc;
  QLineEdit *edSrc;
  QPushButton *btnsrcDlg;
  QLabel *LbDst;
  QLineEdit *edDst;
  QPushButton *btnDstDlg;
  QRadioButton *rdoSrt;
  QRadioButton *rdoLrc;
  QRadioButton *rdoLrcRtf;
  QPushButton *btnRun;

 public slots:
  void done(int result) override;

 private:
  void buildLayout();
  bool MayReplace(const QStringList &targets);
  void loadSettings();
  void saveSettings();

  ISubtitleToolHost &m_host;
  TSavedCaption *m_caption;
  TSubtitleConverter m_converter;
  QString m_targetExt;
};
