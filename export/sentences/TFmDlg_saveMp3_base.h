#pragma once

#include "export/sentences/TExportFeedback.h"
#include "export/sentences/TMp3EncSettings.h"
#include "foundation/QzMessageBox.h"

#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class ISentenceExportHost;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QVBoxLayout;
class TMp3FramePosH;
class TSrtHandle_base;
struct TExportRunSettings;
class TsubTAllFFnames_independ;

// What both sentence-export dialogs share: the source with its subtitle
// files, duration, range and direct-copy probe, the output folder, the MP3
// settings, the silence after each sentence, progress, the elapsed time and
// the Start, Stop and Exit buttons. A run's work is the subclass's.
class TFmDlg_saveMp3_base : public QDialog {
 public:
  TFmDlg_saveMp3_base(ISentenceExportHost *host, const QString &outputFolderName, QWidget *parent);
  ~TFmDlg_saveMp3_base() override;

  // The media open in the player (may be empty).
  virtual void SetSourceFile(const QString &path);

  QGroupBox *GpBoxSrc;
  QLineEdit *EdSrcFF;
  QPushButton *BtnSrcFFDlg;
  QPushButton *btnSrcTimeBE;
  QLabel *Lb_SrcBE;
  QLabel *Lb_subT;
  QComboBox *cbx_subT;
  QPlainTextEdit *rhsrt;
  QGroupBox *GpBoxDst;
  QLineEdit *edSavePath;
  QPushButton *btnSavePathDlg;
  QPushButton *btnMp3Quality;
  QCheckBox *cBoxHighAlgor;
  QRadioButton *rdoBySec;
  QDoubleSpinBox *spinBySec;
  QRadioButton *rdoByTimes;
  QDoubleSpinBox *spinByTimes;
  QPushButton *btnOk;
  QPushButton *btnCancel;
  QPushButton *btnExit;
  QProgressBar *ProgMain;
  QProgressBar *prog1;
  QStatusBar *status1;
  QLabel *statusPanels[4];
  QTimer *tmr_spendT;

  void btnOkClick();
  void btnCancelClick();
  void btnExitClick();
  void btnSrcTimeBEClick();
  void btnMp3QualityClick();
  void cBoxHighAlgorClick();
  void cbx_subTClick();

 protected:
  void closeEvent(QCloseEvent *event) override;

  // The run itself, after the source and folder were checked.
  virtual void RunExport(const QString &folder) = 0;
  virtual void CancelRun() = 0;
  virtual void EnableControls(bool on);
  // The control values in their settings order, and back.
  virtual QStringList SettingsValues() const = 0;
  virtual void ApplySettingsValues(const QStringList &values) = 0;
  virtual QString SettingsSection() const = 0;

  virtual void ApplySourceFile();
  void ListSubtitleFiles();
  int subtitleWithRows() const;
  // The chosen subtitle: a copy of the player's when it is that file, else loaded.
  std::unique_ptr<TSrtHandle_base> OpenSentenceHandle() const;
  bool CheckSource(bool needDuration);
  void MeasureSourceDuration();
  void ShowRange();
  bool DirectCopyChosen() const;
  // The settings both runs take from the shared controls and state.
  void FillRunSettings(TExportRunSettings &s, const QString &folder, const QString &prefix) const;
  void ShowElapsed();
  // A notice (OK only), or a question with the buttons given; the answer.
  int ShowRunMessage(const QString &text, int buttons = kMbOk, int defaultButton = kDefOk);
  void LoadSaveSettings(bool save);
  void chooseSource();
  void chooseFolder(const QString &proposedName);
  QWidget *silenceAfterBox(QWidget *parent, const char *name, const QString &title);
  // Puts the shared groups, the caller's own ones, progress and buttons in order.
  void layOut(const QList<QWidget *> &ownGroups);

  static QString Bool(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
  static QString Fraction(double value);
  static double ReadFraction(const QStringList &values, int index);
  static bool ReadBool(const QStringList &values, int index);

  ISentenceExportHost *m_host;
  QString m_outputFolderName;
  QString m_sourcePath;
  bool m_sourceIsMp3 = false;
  qint32 m_durationMs = -1;
  qint32 m_rangeStartMs = 0;
  qint32 m_rangeEndMs = -1;
  bool m_rangeActive = false;
  QString m_rangeTemplate;
  TMp3EncSettings m_mp3 = DefaultMp3Settings();
  QByteArray m_silenceUnit;
  std::unique_ptr<TMp3FramePosH> m_framePos;
  TsubTAllFFnames_independ *m_subtitles;
  TExportFeedback m_feedback;
  QElapsedTimer m_started;
  qint64 m_readingMs = 0;   // of the run's messages, left out of its time
  bool m_declined = false;  // the learner said No to replacing an earlier export's files
  bool m_running = false;
};
