#pragma once

#include "foundation/TQzLangOpinfo.h"
#include "tools/codepage/TAnsiSubtitleFile.h"

#include <QDialog>

class ISubtitleToolHost;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSavedCaption;

// Fills `combo` with the code pages (each item carrying its number) and selects `chosen`, or the
// first item when none matches.
void FillCodePageCombo(QComboBox &combo, const QList<TQzLangOpinfo::CodePageEntry> &codePages,
                       int chosen);

// Selects the code page a newly opened source reads in (TAnsiSubtitleFile::GuessedCodePage)
// when the list offers it.
void SelectGuessedCodePage(QComboBox &combo, const TAnsiSubtitleFile &file, int chosen);

// The ANSI to Unicode window: an 8-bit subtitle file previewed in the code page the learner picks
// until it reads right, then saved as a Unicode file. Modal; the source path is remembered for the
// program's run.
class TFmtool_ansi2Uni : public QDialog {
  Q_OBJECT
 public:
  explicit TFmtool_ansi2Uni(ISubtitleToolHost &host, QWidget *parent = nullptr);

  // Enter in the source edit: an existing file is previewed, a missing one named in a message.
  void SourceEntered();
  void BrowseSource();
  // Decodes the source again with the selected code page (also on closing the list).
  void LoadPreview();
  void SaveAs();
  int SelectedCodePage() const;

  QLabel *LbSrc;
  QLineEdit *edSrc;
  QPushButton *btnsrcDlg;
  QLabel *LbSelCode;
  QComboBox *Cbox_CP;
  QPlainTextEdit *rh1;
  QPushButton *btnSaveAs;

 private:
  void sourceEdited();
  void showCodePageControls(bool on);

  ISubtitleToolHost &m_host;
  TAnsiSubtitleFile m_file;
  QString m_guessedFor;  // the source whose code page was last guessed
  TSavedCaption *m_caption;
};
