/*
 * Keeps the bitrate table and maps settings to list positions and encoder values.
 */
#include "export/sentences/TMp3EncSettings.h"

#include "platform/lame/LameEncoder.h"

#include <algorithm>

const QList<int> &TMp3EncSettings::Bitrates() {
  static const QList<int> rates = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  return rates;
}

int TMp3EncSettings::ShownBitrateIndex(int kbps) {
  const QList<int> &rates = Bitrates();
  // Finds the first rate above kbps, and one step back is the answer: 100 stops at 112 and gives
  // 96.
  const auto above = std::upper_bound(rates.begin(), rates.end(), kbps);
  return above == rates.begin() ? 0 : int(above - rates.begin()) - 1;
}

void TMp3EncSettings::ApplyTo(LameConfig &config) const {
  config.vbr = false;
  config.bitrateKbps = CbrKbps;
  // Slider 5 becomes 4; values outside 1 to 10 are limited.
  config.quality = std::clamp(Quality - 1, 0, 9);
}

TMp3EncSettings DefaultMp3Settings() { return {}; }
