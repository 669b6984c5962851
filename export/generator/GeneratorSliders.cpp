/*
 * Maps slider positions to the values they stand for and formats those values as labels. The
 * functions keep no state; the presets return slider positions, which still have to go through
 * ThresholdPercent to become percentages.
 */
#include "export/generator/GeneratorSliders.h"

#include "foundation/UiLanguage.h"

#include <algorithm>
#include <cmath>

qint32 BandPassHz(qint32 position, qint32 maximum) {
  const auto scaled = [](qint32 v) { return qint64(std::trunc(20000.0 * std::log10(double(v)))); };
  // On the 2000 scale, position 318 gives 66020 - 64516 = 1504, cut to 1500 Hz, and 412 gives 2000
  // Hz. The inner max avoids log10(0) at the right end, where the clamp yields 44100.
  const qint64 span = scaled(maximum) - scaled(std::max(maximum - position, 1));
  return qint32(std::clamp<qint64>(10 * (span / 10), 10, 44100));
}

// Each segment starts where the last one ended, with a steeper slope: 115 gives 200 + 20 * 5 =
// 300.
qint32 ThresholdPercent(qint32 position) {
  const qint32 p = std::max(position, 1);
  if (p <= 100) return p;
  if (p <= 110) return 100 + 10 * (p - 100);
  if (p <= 120) return 200 + 20 * (p - 110);
  if (p <= 130) return 400 + 40 * (p - 120);
  if (p <= 140) return 800 + 80 * (p - 130);
  if (p <= 150) return 1600 + 160 * (p - 140);
  return 3200 + 136 * (p - 150);
}

QString ThresholdLabel(qint32 percent) {
  if (percent >= 100) return QString::asprintf("%3d", percent / 100);
  return QString::asprintf("%.2f", percent / 100.0);
}

QString FramesLabel(qint32 frames) {
  return QString::asprintf("%.2f", frames * 32 / 1000.0) +
         UiText("FmQZDxSrt_Center", "Text_secs", QStringLiteral(" secs "));
}

ThresholdPreset ThresholdPresetOf(int preset) {
  switch (preset) {
    case 2:
      return {115, 100};
    case 3:
      return {100, 140};
    default:
      return {100, 100};
  }
}

PausePreset PausePresetOf(int item, qint32 customGap) {
  switch (item) {
    case 1:
      return {150, 5};
    case 2:
      return {90, 4};
    case 3:
      return {customGap > 0 ? customGap : 240, 4};
    default:
      return {240, 5};
  }
}
