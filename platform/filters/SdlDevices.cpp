/*
 * Lists, opens and closes SDL audio devices, each open device keeping its own count on SDL's audio
 * subsystem. When an output fails to open, the listed holders are asked under one mutex to close
 * idle devices, and the open is tried once more if one did. Outputs that still fail add to an
 * atomic count that is read without the mutex. The priority flag is kept per thread and shares
 * nothing with the rest.
 */
#include "platform/filters/SdlDevices.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>

std::vector<std::string> SdlAudioDeviceNames(bool capture) {
  std::vector<std::string> names;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
  // SDL gives -1 when it cannot tell the count; the loop then does not run.
  const int count = SDL_GetNumAudioDevices(capture ? 1 : 0);
  for (int i = 0; i < count; ++i) {
    // The name is copied because SDL owns the string and the subsystem is let go below.
    if (const char *name = SDL_GetAudioDeviceName(i, capture ? 1 : 0)) names.emplace_back(name);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return names;
}

namespace {
struct OutputHolders {
  std::mutex lock;
  std::vector<SdlOutputHolder *> list;
  std::atomic<uint64_t> refusals{0};
};
// Built on first use, so a holder made during static initialization finds the list ready.
OutputHolders &outputHolders() {
  static OutputHolders holders;
  return holders;
}
}  // namespace

void AddSdlOutputHolder(SdlOutputHolder *holder) {
  OutputHolders &holders = outputHolders();
  std::lock_guard lock(holders.lock);
  holders.list.push_back(holder);
}

void RemoveSdlOutputHolder(SdlOutputHolder *holder) {
  OutputHolders &holders = outputHolders();
  std::lock_guard lock(holders.lock);
  std::erase(holders.list, holder);
}

// The mutex stays held through each letIdleOutputGo(), so a holder cannot be removed while it is
// being asked. A holder must not add or remove holders from there: the mutex is not recursive, and
// the call would deadlock. The loop goes on after the first success, so one call may close several
// devices.
bool LetIdleSdlOutputsGo(const SdlOutputHolder *asker) {
  OutputHolders &holders = outputHolders();
  std::lock_guard lock(holders.lock);
  bool freed = false;
  for (SdlOutputHolder *holder : holders.list) {
    if (holder != asker && holder->letIdleOutputGo()) freed = true;
  }
  return freed;
}

uint64_t SdlOutputRefusals() { return outputHolders().refusals; }

uint32_t OpenSdlAudioDevice(const std::string &name, bool capture, int rate, int channels,
                            uint16_t samples, void (*callback)(void *, uint8_t *, int),
                            void *userdata, const SdlOutputHolder *asker) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (!capture) ++outputHolders().refusals;
    return 0;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = uint8_t(channels);
  want.samples = samples;
  want.callback = callback;
  want.userdata = userdata;
  const char *named = name.empty() ? nullptr : name.c_str();
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(named, capture ? 1 : 0, &want, &have, 0);
  if (device == 0 && !capture && LetIdleSdlOutputsGo(asker))
    device = SDL_OpenAudioDevice(named, 0, &want, &have, 0);
  // Counted once per call, even when both attempts failed.
  if (device == 0 && !capture) ++outputHolders().refusals;
  // Undoes the SDL_InitSubSystem above. On success that count stays until CloseSdlAudioDevice
  // drops it.
  if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device;
}

// Zeroing the id makes a second call do nothing, so the subsystem count is dropped once per open.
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
  // Set whether or not the system granted the priority.
  raisedThread() = true;
}

bool RunsAtAudioDevicePriority() { return raisedThread(); }
