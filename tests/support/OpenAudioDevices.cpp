#include "support/OpenAudioDevices.h"

#include <SDL.h>

namespace {
// SDL 2 numbers open devices from 1 and keeps at most this many.
constexpr SDL_AudioDeviceID kMostOpenDevices = 16;
}  // namespace

int OpenAudioDevices() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) return 0;
  int open = 0;
  for (SDL_AudioDeviceID id = 1; id <= kMostOpenDevices; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) ++open;
  }
  SDL_ClearError();  // the ids not open leave an error behind
  return open;
}
