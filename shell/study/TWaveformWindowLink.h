#pragma once

#include "audio_analysis/waveview/IWaveViewHost.h"
#include "shell/study/IWaveformServices.h"
#include "shell/subtitle_manager/ISubtWaveView.h"

#include <memory>

class IStudyRun;
class IStudyLayout;
class IStudyCommands;
class TFmWaveFormPic;

// The waveform window in the program: makes the view at its start-up step,
// registers its services with the main window and its mark layer with the
// subtitle manager, and answers the view's questions from the main window.
class TWaveformWindowLink : public IWaveformServices, public IWaveViewHost, public ISubtWaveView {
 public:
  // `zoneCursors`: the program's cursors the sentence layer shows over its zones.
  TWaveformWindowLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                      const QList<int> &zoneCursors);
  ~TWaveformWindowLink() override;

  TFmWaveFormPic &Form() { return *m_form; }
  // The waveform's command table for the main window, on any waveform services.
  static QList<TStudyCommand> CommandsOf(IStudyRun &run, IStudyCommands &commands,
                                         IWaveformServices &waveform);

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;
  void PositionChanged(qint32 t) override;
  void MediaPlaced() override;

  // IWaveformServices.
  void AttachTo(QWidget *host) override;
  void InitLayers() override;
  void ApplyMode() override;
  bool LoadWaveForm() override;
  bool IsLoaded() override;
  void Reload() override;
  void ResetLayers() override;
  void ClearSentenceLayer() override;
  void BindSubtitleHandle() override;
  void SelectCurrentSentence() override;
  void DrawAtPos(qint32 t) override;
  void DrawAtMediaPos() override;
  void ShowGeneratedWaveform() override;
  qint32 Gain() override;
  void SetGainListener(IWaveGainListener *listener) override;
  qint32 PageLengthMs() override;
  void SetPageLengthMs(qint32 ms) override;
  void PageMove(bool forward) override;
  void StepOverlap(bool up) override;
  void SetLogAmplitude(bool on) override;
  void SetToolPanelVisible(bool on) override;
  void ToggleOptionsPanel() override;
  void UpdatePageHints() override;
  void UpdateOverlapLabel() override;
  void CtrlKeyUp() override;
  QWidget *Panel() override;
  void RepaintWaveLayer() override;
  bool SentenceMarkDragging() override;

  // IWaveViewHost.
  bool SubtitlesOpening() override;
  TMediaFileOptions *MediaOptions() override;
  void SetSelectionActions(bool merge, bool insert, bool remove) override;
  void SetInsertAtPointVisible(bool visible) override;

  // ISubtWaveView.
  bool IsSentenceLayer(const QObject *source) override;
  void RecalcMarks() override;
  bool HasManager() override { return true; }
  void BindSubtitleHandle(TSrtHandle_base *handle) override;

 private:
  static void Zoom(IStudyRun &run, IWaveformServices &waveform, bool zoomIn);

  IStudyRun &m_run;
  IStudyLayout &m_layout;
  IStudyCommands &m_commands;
  std::unique_ptr<TFmWaveFormPic> m_form;
};
