#include "platform/filters/SdlDevices.h"

#include <SDL2/SDL.h>

std::vector<std::string> SdlAudioDeviceNames(bool capture) {
  std::vector<std::string> names;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
  const int count = SDL_GetNumAudioDevices(capture ? 1 : 0);
  for (int i = 0; i < count; ++i) {
    if (const char *name = SDL_GetAudioDeviceName(i, capture ? 1 : 0)) names.emplace_back(name);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return names;
}

uint32_t OpenSdlAudioDevice(const std::string &name, bool capture, int rate, int channels,
                            uint16_t samples, void (*callback)(void *, uint8_t *, int),
                            void *userdata) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = uint8_t(channels);
  want.samples = samples;
  want.callback = callback;
  want.userdata = userdata;
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), capture ? 1 : 0, &want, &have, 0);
  if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device;
}

void CloseSdlAudioDevice(uint32_t &device) {
  if (!device) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device = 0;
}

namespace {
bool &raisedThread() {
  thread_local bool raised = false;
  return raised;
}
}  // namespace

void RunAtAudioDevicePriority(bool capture) {
  // SDL's own choice for the device threads it starts.
  SDL_SetThreadPriority(capture ? SDL_THREAD_PRIORITY_HIGH : SDL_THREAD_PRIORITY_TIME_CRITICAL);
  raisedThread() = true;
}

bool RunsAtAudioDevicePriority() { return raisedThread(); }
