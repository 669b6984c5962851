/*
 * Counts what runs inside SDL audio callbacks. Opening a device puts audited() in place of its
 * callback, and audited() marks the thread while the device's own callback runs. The lock
 * functions, operator new and delete, and the wrappers around SDL's allocator all report to
 * count(), which adds to a shared atomic counter only on a marked thread during an audit. Under a
 * sanitizer the class shrinks to stubs.
 */
#include "support/AudioCallbackAudit.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SONVERA_AUDIT_STANDS_IN 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SONVERA_AUDIT_STANDS_IN 0
#endif
#endif
#ifndef SONVERA_AUDIT_STANDS_IN
#define SONVERA_AUDIT_STANDS_IN 1
#endif

#if SONVERA_AUDIT_STANDS_IN

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#include <dlfcn.h>
#include <pthread.h>

namespace {

std::atomic<bool> g_auditing{false};
std::atomic<long> g_callbacks{0};
std::atomic<long> g_bytes{0};
std::atomic<long> g_locks{0};
std::atomic<long> g_allocations{0};
std::atomic<long> g_frees{0};
// Per thread, so locks and allocations made meanwhile by other threads are left out.
thread_local bool t_inCallback = false;

bool counting() { return t_inCallback && g_auditing.load(std::memory_order_relaxed); }

void count(std::atomic<long> &counter) {
  if (counting()) counter.fetch_add(1, std::memory_order_relaxed);
}

template <typename F>
F real(const char *name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The callback and user data a device was opened with, in place of which SDL
// calls audited() with the slot.
struct Opened {
  // 0 marks a free slot; it is also what SDL returns when an open fails.
  SDL_AudioDeviceID device = 0;
  SDL_AudioCallback callback = nullptr;
  void *userdata = nullptr;
};
// Guards claiming and clearing slots. audited() reads its slot without it, which works because a
// slot is filled before SDL opens the device and cleared after SDL closes it.
std::mutex g_openedLock;
std::array<Opened, 32> g_opened;

void SDLCALL audited(void *slot, Uint8 *stream, int len) {
  const Opened &opened = *static_cast<Opened *>(slot);
  t_inCallback = true;
  opened.callback(opened.userdata, stream, len);
  t_inCallback = false;
  if (g_auditing.load(std::memory_order_relaxed)) {
    g_callbacks.fetch_add(1);
    g_bytes.fetch_add(len);
  }
}

// SDL's allocations go through these once an audit has been made.
SDL_malloc_func g_sdlMalloc;
SDL_calloc_func g_sdlCalloc;
SDL_realloc_func g_sdlRealloc;
SDL_free_func g_sdlFree;

void *SDLCALL sdlMalloc(size_t size) {
  count(g_allocations);
  return g_sdlMalloc(size);
}
void *SDLCALL sdlCalloc(size_t n, size_t size) {
  count(g_allocations);
  return g_sdlCalloc(n, size);
}
void *SDLCALL sdlRealloc(void *p, size_t size) {
  // Counts as one allocation and no free, even when the block moves.
  count(g_allocations);
  return g_sdlRealloc(p, size);
}
void SDLCALL sdlFree(void *p) {
  if (p) count(g_frees);
  g_sdlFree(p);
}

void countSdlMemory() {
  // A second run would fetch these wrappers as SDL's own functions, and each would then call
  // itself without end. They stay installed after the audit, when count() adds nothing.
  static std::once_flag once;
  std::call_once(once, [] {
    SDL_GetMemoryFunctions(&g_sdlMalloc, &g_sdlCalloc, &g_sdlRealloc, &g_sdlFree);
    SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
  });
}

void *allocate(size_t size) {
  count(g_allocations);
  // malloc(0) may return null, which would look like a failure, so zero bytes become one.
  if (void *p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void *allocateAligned(size_t size, std::align_val_t align) {
  count(g_allocations);
  // posix_memalign refuses an alignment below the size of a pointer: where pointers take 8 bytes,
  // a request for 4 becomes 8.
  const size_t alignment = std::max(size_t(align), sizeof(void *));
  void *p = nullptr;
  if (posix_memalign(&p, alignment, size ? size : 1) != 0) throw std::bad_alloc();
  return p;
}

// free() takes blocks from both malloc and posix_memalign, so the aligned and plain deletes can
// share this.
void release(void *p) {
  if (p) count(g_frees);
  std::free(p);
}

}  // namespace

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char *device, int iscapture,
                                                 const SDL_AudioSpec *desired,
                                                 SDL_AudioSpec *obtained, int changes) {
  using Open =
      SDL_AudioDeviceID (*)(const char *, int, const SDL_AudioSpec *, SDL_AudioSpec *, int);
  static const auto next = real<Open>("SDL_OpenAudioDevice");
  // Without a callback the caller queues its audio, so there is nothing to wrap.
  if (!desired || !desired->callback) return next(device, iscapture, desired, obtained, changes);
  std::lock_guard lock(g_openedLock);
  for (Opened &slot : g_opened) {
    if (slot.device != 0) continue;
    SDL_AudioSpec spec = *desired;
    slot.callback = desired->callback;
    slot.userdata = desired->userdata;
    spec.callback = audited;
    spec.userdata = &slot;
    // A failed open stores 0 here, which leaves the slot free for the next call.
    slot.device = next(device, iscapture, &spec, obtained, changes);
    // SDL fills obtained from the altered spec, so the caller's own pointer replaces the slot's
    // address.
    if (obtained) obtained->userdata = desired->userdata;
    return slot.device;
  }
  return 0;  // more devices open at once than any test opens
}

extern "C" void SDL_CloseAudioDevice(SDL_AudioDeviceID device) {
  static const auto next = real<void (*)(SDL_AudioDeviceID)>("SDL_CloseAudioDevice");
  // The device must be closed before its slot is cleared, or a callback still running could find a
  // null function to call.
  next(device);
  std::lock_guard lock(g_openedLock);
  for (Opened &slot : g_opened) {
    if (slot.device == device) slot = {};
  }
}

extern "C" int pthread_mutex_lock(pthread_mutex_t *m) {
  static const auto next = real<int (*)(pthread_mutex_t *)>("pthread_mutex_lock");
  count(g_locks);
  return next(m);
}

extern "C" int pthread_mutex_trylock(pthread_mutex_t *m) {
  static const auto next = real<int (*)(pthread_mutex_t *)>("pthread_mutex_trylock");
  // Counts the attempt, whether or not the lock is obtained.
  count(g_locks);
  return next(m);
}

extern "C" int pthread_mutex_timedlock(pthread_mutex_t *m, const struct timespec *at) {
  using Lock = int (*)(pthread_mutex_t *, const struct timespec *);
  static const auto next = real<Lock>("pthread_mutex_timedlock");
  count(g_locks);
  return next(m, at);
}

extern "C" int pthread_mutex_clocklock(pthread_mutex_t *m, clockid_t clock,
                                       const struct timespec *at) {
  using Lock = int (*)(pthread_mutex_t *, clockid_t, const struct timespec *);
  static const auto next = real<Lock>("pthread_mutex_clocklock");
  count(g_locks);
  return next(m, clock, at);
}

extern "C" int pthread_cond_signal(pthread_cond_t *c) {
  static const auto next = real<int (*)(pthread_cond_t *)>("pthread_cond_signal");
  // Signals go into the same total as locks.
  count(g_locks);
  return next(c);
}

extern "C" int pthread_cond_broadcast(pthread_cond_t *c) {
  static const auto next = real<int (*)(pthread_cond_t *)>("pthread_cond_broadcast");
  count(g_locks);
  return next(c);
}

extern "C" int pthread_rwlock_rdlock(pthread_rwlock_t *l) {
  static const auto next = real<int (*)(pthread_rwlock_t *)>("pthread_rwlock_rdlock");
  count(g_locks);
  return next(l);
}

extern "C" int pthread_rwlock_wrlock(pthread_rwlock_t *l) {
  static const auto next = real<int (*)(pthread_rwlock_t *)>("pthread_rwlock_wrlock");
  count(g_locks);
  return next(l);
}

void *operator new(size_t size) { return allocate(size); }
void *operator new[](size_t size) { return allocate(size); }
void *operator new(size_t size, const std::nothrow_t &) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](size_t size, const std::nothrow_t &tag) noexcept {
  return operator new(size, tag);
}
void *operator new(size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void *operator new[](size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void *p) noexcept { release(p); }
void operator delete[](void *p) noexcept { release(p); }
void operator delete(void *p, size_t) noexcept { release(p); }
void operator delete[](void *p, size_t) noexcept { release(p); }
void operator delete(void *p, std::align_val_t) noexcept { release(p); }
void operator delete[](void *p, std::align_val_t) noexcept { release(p); }
void operator delete(void *p, size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void *p, size_t, std::align_val_t) noexcept { release(p); }

AudioCallbackAudit::AudioCallbackAudit() {
  countSdlMemory();
  // Reset before counting is switched on. The counters belong to the whole program, so a second
  // audit made while one lives would zero the first one's counts too.
  g_callbacks = g_bytes = g_locks = g_allocations = g_frees = 0;
  g_auditing = true;
}

AudioCallbackAudit::~AudioCallbackAudit() { g_auditing = false; }

bool AudioCallbackAudit::Available() { return true; }

AudioCallbackAudit::Counts AudioCallbackAudit::counts() const {
  // Each counter is read on its own, and a callback is added only when it ends: a reading taken
  // during one can hold its locks but not yet its bytes.
  return {g_callbacks.load(), g_bytes.load(), g_locks.load(), g_allocations.load(), g_frees.load()};
}

#else

AudioCallbackAudit::AudioCallbackAudit() = default;
AudioCallbackAudit::~AudioCallbackAudit() = default;
// While this is false, the zeros from counts() say nothing about the callbacks.
bool AudioCallbackAudit::Available() { return false; }
AudioCallbackAudit::Counts AudioCallbackAudit::counts() const { return {}; }

#endif
