#pragma once

#include <QString>

// What the generator's sliders stand for: band-pass frequencies, the pause
// finder's threshold and zero-crossing weight, and the frame-count sliders.

// Hz of band-pass slider position `position` on a slider of `maximum`:
// logarithmic, in steps of 10 Hz, clamped to 10..44100.
qint32 BandPassHz(qint32 position, qint32 maximum = 2000);

// Threshold or zero-crossing weight percent of a slider position (0..200);
// position 0 counts as 1. 100 is 1.0, 200 gives 10000.
qint32 ThresholdPercent(qint32 position);
// "%3d" of value / 100 from 100 on, else "%.2f".
QString ThresholdLabel(qint32 percent);
// Frames of 32 ms as seconds: "%.2f" followed by " secs ".
QString FramesLabel(qint32 frames);

// A (threshold position, zero-crossing position) preset, 1..3.
struct ThresholdPreset {
  qint32 Threshold = 100;
  qint32 Zcr = 100;
};
ThresholdPreset ThresholdPresetOf(int preset);

// The pause presets of the preset box, by item: (sentence gap, pause length).
// Item 3 is the learner's own gap (240 when none was remembered) with 4.
struct PausePreset {
  qint32 Gap = 240;
  qint32 PauseLength = 5;
};
PausePreset PausePresetOf(int item, qint32 customGap);
