#pragma once

#include <cstdint>

// Keeps an SDL device's callback from running while it lives: SDL's own
// device lock, which SDL takes around every callback. The callback itself then
// needs no lock of ours. Hold it for a few statements, never while waiting for
// anything. Device 0 (none open) has no callback to keep off.
class SdlCallbackLock {
 public:
  explicit SdlCallbackLock(uint32_t device);
  ~SdlCallbackLock();
  SdlCallbackLock(const SdlCallbackLock &) = delete;
  SdlCallbackLock &operator=(const SdlCallbackLock &) = delete;

 private:
  uint32_t m_device;
};
