#pragma once

#include <string>
#include <vector>

// The names (UTF-8) of the SDL audio devices present now, output or capture,
// in SDL's order; empty when the audio system cannot start. Main thread.
std::vector<std::string> SdlAudioDeviceNames(bool capture);
