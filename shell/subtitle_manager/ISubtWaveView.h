#pragma once

class QObject;
class TSrtHandle_base;

// The waveform view (TWFPManager and its sentence layer TLayerSrt), as the
// subtitle manager uses it. The main window registers an implementation while
// the view exists.
class ISubtWaveView {
 public:
  virtual ~ISubtWaveView() = default;
  virtual bool IsSentenceLayer(const QObject *source) = 0;
  // The view has its manager; its picture is loaded.
  virtual bool HasManager() = 0;
  virtual bool IsLoaded() = 0;
  virtual void BindSubtitleHandle(TSrtHandle_base *handle) = 0;
  virtual void DrawAtMediaPos() = 0;
  // The sentence layer selects the current sentence.
  virtual void SelectCurrentSentence() = 0;
  // The sentence layer takes its marks from the rows anew (rows came or went).
  virtual void RecalcMarks() = 0;
};
