#pragma once

#include <QDialog>

class ISubtitleToolHost;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSavedCaption;

// The bilingual split window: an SRT whose rows hold an English and a Chinese part, previewed in
// the chosen code page, split into an English and a Chinese SRT, each saved as Unicode. The
// source path is remembered for the program's run.
class TFmtool_Bilang_split : public QDialog {
  Q_OBJECT
 public:
  explicit TFmtool_Bilang_split(ISubtitleToolHost &host, QWidget *parent = nullptr);

  void SourceEntered();
  void BrowseSource();
  void LoadSourcePreview();
  void Apply();
  void SaveEnglish() { saveOutput(rhOutE, QStringLiteral(".eng.srt")); }
  void SaveChinese() { saveOutput(rhoutC, QStringLiteral(".chi.srt")); }

  QLabel *pnl_cap_src1;
  QLineEdit *edSrc1;
  QPushButton *btnsrcDlg1;
  QLabel *LbSelCode1;
  QComboBox *Cbox_CP1;
  QPlainTextEdit *rhori1;
  QPushButton *btnaPPly;
  QLabel *pnl_cap_outE;
  QPlainTextEdit *rhOutE;
  QPushButton *btnSaveAsE;
  QLabel *pnl_cap_outC;
  QPlainTextEdit *rhoutC;
  QPushButton *btnSaveAsC;

 private:
  void buildLayout();
  void sourceEdited();
  void showSourceControls(bool on);
  void showOutputs(bool on);
  void saveOutput(QPlainTextEdit *output, const QString &suffix);
  QString sourcePath() const;

  ISubtitleToolHost &m_host;
  QString m_guessedFor;  // the source whose code page was last guessed
  TSavedCaption *m_caption;
};
