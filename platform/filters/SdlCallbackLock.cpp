/*
 * Pairs SDL's lock and unlock on one device; with device 0 both do nothing.
 */
#include "platform/filters/SdlCallbackLock.h"

#include <SDL2/SDL.h>

SdlCallbackLock::SdlCallbackLock(uint32_t device) : m_device(device) {
  if (m_device) SDL_LockAudioDevice(m_device);
}

SdlCallbackLock::~SdlCallbackLock() {
  if (m_device) SDL_UnlockAudioDevice(m_device);
}
