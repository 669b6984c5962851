#pragma once

#include <QWidget>

class ISubtitleToolHost;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One source of the bilingual tools: path edit (Enter loads), browse button, code-page list shown
// only for text without a byte-order mark, and the plain-text preview the tools work on.
class Tcoms_subt2Bilang : public QWidget {
  Q_OBJECT
 public:
  Tcoms_subt2Bilang(ISubtitleToolHost &host, const QString &caption, QString &rememberedPath,
                    QWidget *parent = nullptr);

  void SourceEntered();
  void BrowseSource();
  // Decodes the file into the preview; false (with a message) when it can't be read.
  bool LoadSourcePreview();
  void ShowControls(bool on);
  QString Path() const;
  bool Ready() const;  // the file exists and the preview is not empty

  QLabel *pnl_cap_src;
  QLineEdit *edSrc;
  QPushButton *btnsrcDlg;
  QLabel *LbSelCode;
  QComboBox *Cbox_CP;
  QPlainTextEdit *rhOri;

 signals:
  void PreviewChanged();
  void Edited();

 private:
  ISubtitleToolHost &m_host;
  QString m_guessedFor;  // the source whose code page was last guessed
  QString &m_remembered;
};
