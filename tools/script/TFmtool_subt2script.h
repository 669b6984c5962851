#pragma once

#include "tools/script/TSubtitleScript.h"

#include <QDialog>

class ISubtitleToolHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSavedCaption;
class QRadioButton;
class QWidget;

// The subtitle-to-script window: the texts of an SRT or LRC subtitle (a file, or the subtitle
// that is open) joined without time codes and saved as a Unicode ".txt". The source path is
// remembered for the program's run.
class TFmtool_subt2script : public QDialog {
  Q_OBJECT
 public:
  explicit TFmtool_subt2script(ISubtitleToolHost &host, QWidget *parent = nullptr);

  // The open subtitle as the source (not owned, never reloaded); nothing for a null handle.
  void SetSourceHandle(const TSrtHandle_base *handle);
  void SourceEntered();
  void BrowseSource();
  void LoadSource();
  void Apply();
  void SaveAs();
  int SeparatorStyle() const { return m_style; }

  QWidget *Pnl_src;
  QLineEdit *edSrc;
  QPushButton *btnsrcDlg;
  QLabel *LbSelCode;
  QComboBox *Cbox_CP;
  QGroupBox *Gbox_sep_Style;
  QRadioButton *rdoSentSep_Space;
  QRadioButton *rdoSentSep_Line;
  QRadioButton *rdoSentSep_Line2;
  QPushButton *btnAdv;
  QGroupBox *Gbox_Br;
  QLineEdit *EdParag;
  QGroupBox *Gbox_LineN;
  QCheckBox *Cbox_LineN;
  QLineEdit *edLineNSpace;
  QPushButton *btnApply;
  QPushButton *btnSave;
  QPlainTextEdit *rhOri;
  QPlainTextEdit *rhout;

 private:
  void buildLayout();
  void connectControls();
  void sourceEdited();
  void showScriptControls(bool on);
  void setStyle(int style);

  ISubtitleToolHost &m_host;
  TSavedCaption *m_caption;
  TSubtitleScript m_script;
  QString m_sourcePath;
  QString m_guessedFor;  // the source whose code page was last guessed
  bool m_given = false;
  int m_style = TSubtitleScript::kBlankLine;
};
