#pragma once

#include "audio_analysis/followread/IFoloRdRecordWindow.h"
#include "audio_analysis/followread/TwaveFDraw.h"
#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "platform/dshow/Com.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QSplitter;
class QTimer;
class QToolButton;
class TPaintBoxEx_WFDraw;
class TPaintBoxEx_wform;
class TswitchBtn;
struct IGraphBuilder;

// The follow-read window: the learner's recording drawn above, the current
// sentence of the media below, and the switches that play the sentence,
// record, play the recording back and run the plan. It plays the recording
// itself; everything else is wired by its controller through the callbacks.
// Main thread only; times in ms.
class TFmFoloRdUI : public QWidget, public IFoloRdRecordWindow {
 public:
  static constexpr int kLiveDrawMs = 200;
  static constexpr int kPositionMs = 50;
  static constexpr int kWaitPaintMs = 1000;
  static constexpr int kLastFreeNameNumber = 11;
  static constexpr qint32 kMySndGain = 64;

  explicit TFmFoloRdUI(QWidget *parent = nullptr);
  ~TFmFoloRdUI() override;

  // Replaces the four designed buttons by switches of the same look.
  void CreateSwitchButtons();
  void OnSwitchChanging(TswitchBtn *button, bool finished);
  void ResetButtons();

  // IFoloRdRecordWindow: the recording behind the record switch.
  void SetRecordFile(const QString &base) override;
  QString BaseRecordFile() const { return m_baseRecordFile; }
  QString CurrentRecordFile() const override { return m_recordFile; }
  void SetCurrentRecordFile(const QString &file) override { m_recordFile = file; }
  void BindRecordSwitch(std::function<bool(bool on)> onSwitch) override;
  void ShowWindow() override { show(); }
  void SetLiveDrawTimer(bool running) override;
  void SetHardwareSettingEnabled(bool enabled) override;
  bool AutoModeOn() const override;
  void SetAutoModeEnabled(bool enabled) override;
  // A new reader for the learner's box; the current recording file is freed
  // first, or the next free name ".1.wav" ... ".11.wav" beside the base taken.
  // False (nothing changed) when none of them is free.
  bool NewWaveReader() override;
  void SetRecordingHeader(const TWavHeaderRec &header) override;
  void EndRecordingHeader() override;
  void RedrawMySndWave() override;
  TwaveFDraw *MySndReader() const { return m_reader.get(); }
  void ClearMySndWave();
  // The play-my-recording switch's on/off.
  bool PlayMySndSwitch(bool on);
  bool MySndPlaying() const;

  void SetIniFile(const QString &file) { m_iniFile = file; }
  void SaveLoadPos(bool save);
  void SetStayOnTop(bool on);
  // An act's caption; empty gives back the window's own.
  void SetActCaption(const QString &text);

  TwaveformPicInfo &Picture() { return m_picture; }
  TPaintBoxEx_WFDraw *MySndBox() const { return m_mySndBox; }
  TPaintBoxEx_wform *OriSndBox() const { return m_oriSndBox; }

  // Set by the controller.
  std::function<void()> OnMySndPlayed;
  std::function<void()> OnCloseQuery;
  std::function<void()> OnHardwareSetting;

  // Controls, named as the language file knows them.
  QWidget *PnlMySnd = nullptr;
  QWidget *PnlOriSnd = nullptr;
  QWidget *PnlButtons = nullptr;
  QSplitter *Splitter1 = nullptr;
  QWidget *PaintBox1 = nullptr;  // the designed placeholder, hidden
  QToolButton *SpBtnAutoMode = nullptr;
  QToolButton *SpBtnPlayOriSnd = nullptr;
  QToolButton *SpBtnRecord = nullptr;
  QToolButton *SpBtnPlayMySnd = nullptr;
  QToolButton *btnPre = nullptr;
  QToolButton *btnNext = nullptr;
  QToolButton *btnhardWareSet = nullptr;
  QToolButton *btnStop = nullptr;
  TswitchBtn *btnAutoMode = nullptr;
  TswitchBtn *btnPlayOriSnd = nullptr;
  TswitchBtn *btnRecord = nullptr;
  TswitchBtn *btnPlayMySnd = nullptr;
  QTimer *tmrMySnd = nullptr;
  QTimer *tmrMySnd_fgComplete = nullptr;
  QTimer *tmrMySnd_drawOnRec = nullptr;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void CreateControls();
  void SetupBoxes();
  QToolButton *AddButton(const char *name, const QString &text, const QString &hint);
  bool WaitPaintEnd();
  bool StartMySndGraph();
  void StopMySndGraph();
  void Fg_mysndGraphComplete();
  void tmrMySnd_fgCompleteTimer();
  void tmrMySndTimer();
  static void OnGraphEvent(void *context, long code, intptr_t, intptr_t);

  std::unique_ptr<TwaveFDraw> m_reader;
  TwaveformPicInfo m_picture;
  TPaintBoxEx_WFDraw *m_mySndBox = nullptr;
  TPaintBoxEx_wform *m_oriSndBox = nullptr;
  ComPtr<IGraphBuilder> m_graph;
  QString m_baseRecordFile;
  QString m_recordFile;
  QString m_iniFile;
  QString m_ownCaption;
  bool m_actCaptionShown = false;
};
