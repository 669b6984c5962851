#pragma once

// What SDL audio callbacks do besides moving samples. While an audit lives,
// every callback of a device opened through SDL_OpenAudioDevice is counted,
// with what it did on its own thread that a callback must never do: take or
// wait on a lock (a mutex, a condition, a read-write lock), which can leave
// it waiting for another thread, and allocate or free memory (C++ or SDL's),
// which can wait for the allocator. Linked only into the programs that use it:
// it stands in for SDL_OpenAudioDevice, the pthread lock functions and the
// global operator new and delete. A sanitizer stands in for the same
// functions, so under one the audit is not available.
class AudioCallbackAudit {
 public:
  struct Counts {
    long callbacks = 0;
    long bytes = 0;  // what the callbacks played or recorded
    long locks = 0;
    long allocations = 0;
    long frees = 0;
  };

  AudioCallbackAudit();  // counts from zero
  ~AudioCallbackAudit();
  AudioCallbackAudit(const AudioCallbackAudit &) = delete;
  AudioCallbackAudit &operator=(const AudioCallbackAudit &) = delete;

  static bool Available();
  Counts counts() const;
};
