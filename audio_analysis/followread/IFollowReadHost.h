#pragma once

#include <QString>

class QWidget;
class TRepHandle;
class TSrtBarSentence;
class Tmp_base;

// What the follow-read controller needs of the main window: the player, the
// repeat handler and the subtitle bar it drives, and the main window's own
// sentence steps and controls. The main window's follow-read link implements
// it; tests fake it. Main thread only.
class IFollowReadHost {
 public:
  virtual ~IFollowReadHost() = default;

  virtual Tmp_base &Player() = 0;
  virtual TRepHandle &RepeatHandler() = 0;
  virtual TSrtBarSentence &SubtitleBar() = 0;
  // The next or the previous sentence, as the main window's buttons step.
  virtual void StepSentence(bool next) = 0;
  // Back to the head of the current sentence, as the main window's button.
  virtual void BackToSentenceHead() = 0;
  // The main window's repeat-mode button and repeat-pause box.
  virtual void SetRepeatControlsEnabled(bool on) = 0;
  virtual void ReleaseFollowReadButton() = 0;
  virtual void ApplyLanguage(QWidget *form) = 0;
  // The UI character set of the language file (134, 136, or other).
  virtual int UiCharset() = 0;
  // The gain of the waveform panel (32 = 1.0).
  virtual int WaveGain() = 0;
  // The open media's ".wForm" file name; empty without a media.
  virtual QString MediaWaveformFile() = 0;
};
