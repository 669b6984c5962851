#pragma once

#include "foundation/BusyGuard.h"
#include "tools/lrctrim/TLrcTrimmerText.h"

#include <QList>
#include <QWidget>

class ILrcTrimmerHost;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

// The LRC trimmer: the open media's LRC with short rows merged into the row before, one
// "[mm:ss.cc]  text" line per row, lines too short or too long before the next coloured, the
// line being played marked, a click seeking to its line, and the edited text saved in the file's
// own encoding. A tool window above the player, made once and kept for the run.
class TFmtool_EmptyLrcTrimer : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 50;

  explicit TFmtool_EmptyLrcTrimer(ILrcTrimmerHost &host, QWidget *parent = nullptr);
  ~TFmtool_EmptyLrcTrimer() override;

  void LoadCurrentLrc();
  // Drops blank lines and colours lines by their gap to the next (old colours go first).
  void Colour();
  void Save();
  void SaveAs();
  // One tick of the play mark: the line the play position entered is marked.
  void Tick();
  // The line holding the caret: the player goes to its time, and it is marked.
  void SeekToCaretLine();

  QStringList Lines() const;
  const QList<qint32> &LineTimes() const { return m_times; }
  QString FileName() const { return m_fileName; }
  int MarkedLine() const { return m_markedLine; }  // -1 while none is marked
  bool TimerRunning() const;

  QPushButton *BtnRunLoadLrc;
  QPushButton *btnRefresh;
  QPushButton *btnSave;
  QPushButton *btnSaveas;
  QCheckBox *ckbCombineShort;
  QSpinBox *SpinCombineShort;
  QDoubleSpinBox *spinDurMin1;
  QComboBox *Cbxmin1;
  QDoubleSpinBox *spinDurMax1;
  QComboBox *CbxMax1;
  QPlainTextEdit *rhLrc;

 protected:
  // The colour lists name their colours in the UI language again.
  void changeEvent(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *makeOptions();
  void loadSettings();
  void saveSettings();
  void rebuildTimes();
  void markLine(int line);
  void removeBlankLines();
  void colourLines();
  bool writeTo(const QString &path);
  void startTimer();

  ILrcTrimmerHost &m_host;
  TLrcTrimmerText m_text;
  QList<qint32> m_times;
  QString m_fileName;
  QTimer *m_timer;
  QLabel *m_playMark;
  BusyFlag m_tickBusy;
  bool m_changed = false;
  qint32 m_previousMs = 0;
  int m_markedLine = -1;
};
