#pragma once

#include "shell/study/IStudyWindow.h"

#include <QtGlobal>

class IWaveGainListener;
class QWidget;

// What the main window asks of the waveform window and its layers.
// TWaveformWindowLink implements it and registers it when the program makes
// its study windows; while nothing is registered (a main window made without
// them) the main window skips these steps. Main thread only; times in ms.
class IWaveformServices : public IStudyWindow {
 public:
  virtual ~IWaveformServices() = default;

  // Moves the waveform panel into the host and sets up its layers.
  virtual void AttachTo(QWidget *host) = 0;
  virtual void InitLayers() = 0;
  virtual void ApplyMode() = 0;
  // The waveform picture of the current media.
  virtual bool LoadWaveForm() = 0;
  virtual bool IsLoaded() = 0;
  virtual void Reload() = 0;
  virtual void ResetLayers() = 0;
  virtual void ClearSentenceLayer() = 0;
  virtual void BindSubtitleHandle() = 0;
  virtual void SelectCurrentSentence() = 0;
  virtual void DrawAtPos(qint32 t) = 0;
  virtual void DrawAtMediaPos() = 0;
  // Loads the waveform just generated and shows the waveform panel.
  virtual void ShowGeneratedWaveform() = 0;
  // The wave's gain (32 = 1.0) and who follows it (null: nobody).
  virtual qint32 Gain() = 0;
  virtual void SetGainListener(IWaveGainListener *listener) = 0;

  // The view's commands.
  virtual qint32 PageLengthMs() = 0;
  virtual void SetPageLengthMs(qint32 ms) = 0;
  virtual void PageMove(bool forward) = 0;
  virtual void StepOverlap(bool up) = 0;
  virtual void SetLogAmplitude(bool on) = 0;
  virtual void SetToolPanelVisible(bool on) = 0;  // PnlPboxR
  virtual void ToggleOptionsPanel() = 0;          // PnlWFormCtrl_opt
  virtual void UpdatePageHints() = 0;
  virtual void UpdateOverlapLabel() = 0;
  // The Ctrl key was released (the sentence layer's drag mode).
  virtual void CtrlKeyUp() = 0;
  // The widget the wave is drawn in (the input hooks watch it); nullptr none.
  virtual QWidget *Panel() { return nullptr; }
  // Repaints the wave layer when its picture is loaded (a repeat mode changed).
  virtual void RepaintWaveLayer() {}
  // A sentence mark is being dragged: the note panes leave their caret alone.
  virtual bool SentenceMarkDragging() { return false; }

  // As a study window.
  void MediaClosed() override { ResetLayers(); }
  void ProgTypeChanged(bool) override { ApplyMode(); }
  // The page and overlap texts are made at run time in the UI language.
  void LanguageChanged() override {
    UpdatePageHints();
    UpdateOverlapLabel();
  }
  // A new A-B mode starts without the sentence marks of the last one.
  void AbModeStarting() override {
    if (IsLoaded()) ClearSentenceLayer();
  }
  void ControlKeyUp() override {
    if (IsLoaded()) CtrlKeyUp();
  }
};
