/*
 * Holds one atomic volume level, which SetVolume clamps and Gain turns into a factor from 0 to 1.
 */
#include "platform/win/WaveOutMixer.h"

#include <algorithm>
#include <atomic>

namespace WaveOutMixer {
namespace {

std::atomic<int> g_volume{kFullVolume};

}  // namespace

void SetVolume(int level) { g_volume = std::clamp(level, 0, kFullVolume); }

int Volume() { return g_volume; }

float Gain() { return float(g_volume) / float(kFullVolume); }

}  // namespace WaveOutMixer
