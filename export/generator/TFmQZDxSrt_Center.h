#pragma once

#include "export/generator/TGenerationEstimate.h"
#include "export/generator/TWaveformJob.h"
#include "export/generator/TimelineCut.h"

#include <QDialog>
#include <QList>

#include <array>
#include <functional>

class IGeneratorHost;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class Tmp_base;

// The waveform and timeline generator: the waveform page makes the open
// media's ".wForm" file, the timeline page cuts an automatic timeline from
// it. Modal; created once and kept. Main thread.
class TFmQZDxSrt_Center : public QDialog {
 public:
  static constexpr int kWaveformPage = 1;
  static constexpr int kTimelinePage = 0;

  TFmQZDxSrt_Center(Tmp_base &player, IGeneratorHost &host, QWidget *parent = nullptr);
  ~TFmQZDxSrt_Center() override;

  // page kWaveformPage or kTimelinePage; modal unless already showing.
  // `kinds`: the timeline kinds the caller's command makes; unless the kind
  // box names one of them, the first of them it lists is chosen. Empty: the
  // box keeps the learner's last choice.
  void ShowWaveFormGenerator(int page, const QList<TimelineKind> &kinds = {});
  // After an open: offers the generator when the media has no waveform and
  // the auto-show action is checked.
  void AutoPromptForMedia();
  // 1 done, 2 cancelled, 0 failed (the reason shown unless a batch runs it).
  int GenerateWaveForm(const QString &media, const QString &folder, bool notify, bool overwrite,
                       qint32 streamIndex, qint32 channel);
  bool GenerateAutoSrt();
  bool GenerateAutoLrc();
  bool GenerateAutoLrcRtf();
  // Whether a waveform was generated since the flag was last taken.
  bool TakeGenerated();
  void SetAutoChain(bool on) { m_autoChain = on; }
  void SelectPage(int page);
  // Stops the running generation; between runs only marks the cancel.
  void Cancel();
  bool Cancelled() const { return m_job.Cancelled(); }
  // The generator's current settings for a timeline, from the sliders.
  TimelineSettings CurrentTimelineSettings() const;
  // The kind the kind box names.
  TimelineKind SelectedKind() const;
  // The progress bar and status bar, lent to the batch window.
  QWidget *ProgressPanel() const;
  QStatusBar *StatusBar() const { return Status1; }
  // A status panel (0-3) tells a run's figures in the UI language: `text` makes it now and
  // again after each switch of the language. An empty `text` empties the panel.
  void SetStatusText(int panel, std::function<QString()> text);
  // The UI language changed: the status panels and the units tell the same figures in it.
  void LanguageChanged();
  // Why the last waveform generation failed; empty when it did not.
  QString LastError() const { return m_lastError; }
  // The clock (ms) of the progress display and the time estimate; it is read at each progress
  // report of a run. Tests hand in their own.
  void SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

  // Published handlers.
  void btnGen_WFormClick();
  void BtnGen_SrtClick();
  void btnCancelClick();
  void TBar_bpLowChange();
  void TBar_bpHighChange();
  void Tbar_axix_thresChange();
  void Tbar_axix_ZcrChange();
  void Tbar_axix_SilenceChange();
  void Tbar_axix_disectChange();
  void cbo_Axix_Silence_defChange();
  void ApplyThresholdPreset(int preset);
  void FormShow();

  // Controls, named as the language file knows them.
  QStatusBar *Status1 = nullptr;
  QFrame *pnlGauge1 = nullptr;
  QProgressBar *gauge1 = nullptr;
  QTabWidget *pageCntr = nullptr;
  QWidget *TabWForm = nullptr;
  QWidget *tabAx = nullptr;
  QPushButton *btnGen_WForm = nullptr;
  QPushButton *btnCancel = nullptr;
  QPushButton *btnExit = nullptr;
  QPushButton *btnmore_wform = nullptr;
  QGroupBox *pnlWform_adv = nullptr;
  QSlider *TBar_bpLow = nullptr;
  QSlider *TBar_bpHigh = nullptr;
  QLabel *lbBpLow = nullptr;
  QLabel *lbBpHigh = nullptr;
  QPushButton *btnBpDefault = nullptr;
  QCheckBox *cbox_useBandPass = nullptr;
  QCheckBox *cBox_Wform_Ask = nullptr;
  QPushButton *BtnGen_Srt = nullptr;
  QPushButton *btnexit_axix = nullptr;
  QComboBox *cbox_GenSubtType = nullptr;
  QCheckBox *ckbx_Ax_addNum = nullptr;
  QLineEdit *ed_Ax_addNum = nullptr;
  QCheckBox *ckb_genSubt_pre100ms = nullptr;
  QToolButton *btn_more_axix_amp = nullptr;
  QGroupBox *Gbox_axix_amp = nullptr;
  QSlider *Tbar_axix_thres = nullptr;
  QSlider *Tbar_axix_Zcr = nullptr;
  QLabel *lbAxix_thres = nullptr;
  QLabel *lbAxix_Zcr = nullptr;
  QLabel *lbAxix_thres_name = nullptr;
  QLabel *lbAxix_Zcr_name = nullptr;
  QPushButton *btnAxixPreset1 = nullptr;
  QPushButton *btnAxixPreset2 = nullptr;
  QPushButton *btnAxixPreset3 = nullptr;
  QToolButton *btn_more_adv = nullptr;
  QGroupBox *Gbox_axix_disect = nullptr;
  QSlider *Tbar_axix_Silence = nullptr;
  QSlider *Tbar_axix_disect = nullptr;
  QLabel *lbAxix_Silence = nullptr;
  QLabel *lbAxix_disect = nullptr;
  QLabel *lbAxix_Silence_name = nullptr;
  QLabel *lbAxix_disect_name = nullptr;
  QComboBox *cbo_Axix_Silence_def = nullptr;
  QTimer *tmr_transT = nullptr;
  QTimer *tmrHitBtnGenWform = nullptr;
  QTimer *tmrHitBtnGenSubt = nullptr;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  // A page whose controls show or hide (its ">>" panels) is fitted again.
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void buildWaveformPage();
  void buildTimelinePage();
  void buildStatus();
  void connectControls();
  void applyDefaults();
  void storePlacement(bool save);
  void setBandPassDefaults();
  void onGraphProgress(qint64 position, qint64 start, qint64 stop);
  void onWriterProgress(qint64 bytes, qint32 seconds);
  void showProgress(qint64 processedMs, bool now);
  void tmr_transTTimer();
  void showTimes(const TGenerationEstimate::Tick &tick);
  void showDone();
  void setRunning(bool running);
  // The job's settings from the window's band-pass controls.
  TWaveformJob::Settings waveformSettings() const;
  // Runs the job with the window's progress; the result as GenerateWaveForm's.
  int runWaveformJob(const TWaveformJob::Settings &settings);
  bool generateTimeline(TimelineKind kind);
  // The waveform to cut the media's sentences from: `wform`, or, when it is of
  // another envelope (made by an earlier version) or can't be cut (a stopped
  // run's, marked unfinished), the one made again in its place (where a new
  // waveform of the media goes when its folder can't be written). Empty when
  // that failed or was cancelled, the old waveform then left as it was.
  QString waveformToCut(const QString &wform);
  QString waveformOfMedia() const;
  void applyModeToAskBox();
  void chooseAskedKind();
  void fitPage();

  Tmp_base &m_player;
  IGeneratorHost &m_host;
  TWaveformJob m_job;
  TGenerationEstimate m_estimate;
  bool m_loading = true;
  bool m_generated = false;
  bool m_autoChain = false;
  // The timeline button found no waveform: the waveform run it starts goes on
  // to the timeline the learner asked for.
  bool m_timelineAsked = false;
  QList<TimelineKind> m_askedKinds;
  bool m_running = false;
  QString m_runMedia;  // the media the bar and the times tell of
  bool m_wasPlaying = false;
  qint64 m_lastWriterMs = 0;
  QString m_lastError;
  qint64 m_lastBarMs = 0;
  int m_customGap = 0;
  std::function<qint64()> m_clock;
  std::array<std::function<QString()>, 4> m_statusTexts;
};
