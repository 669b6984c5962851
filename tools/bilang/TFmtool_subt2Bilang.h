#pragma once

#include <QDialog>

class ISubtitleToolHost;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TSavedCaption;
class Tcoms_subt2Bilang;

// The bilingual merge window: two subtitles, each previewed in its code page, merged into one
// bilingual SRT (the second aligned to the rows of the first) and saved as Unicode ".biL.srt".
// The two source paths are remembered for the program's run.
class TFmtool_subt2Bilang : public QDialog {
  Q_OBJECT
 public:
  explicit TFmtool_subt2Bilang(ISubtitleToolHost &host, QWidget *parent = nullptr);

  void Apply();
  void SaveAs();

  Tcoms_subt2Bilang *src1;
  Tcoms_subt2Bilang *src2;
  QPushButton *btnaPPly;
  QLabel *pnl_cap_out;
  QPlainTextEdit *rhout;
  QPushButton *btnSaveAs;

 private:
  void previewChanged();
  void showOutput(bool on);

  ISubtitleToolHost &m_host;
  TSavedCaption *m_caption;
};
