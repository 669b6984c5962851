#pragma once

#include "platform/dshow/Interfaces.h"

#include <chrono>
#include <mutex>

// The graph's fallback clock when no renderer keeps time: the media time of
// the stream, advancing at wall-clock pace while running. Renderers compare
// sample media times against it directly.
class CMediaClock final : public CUnknown, public IReferenceClock {
 public:
  SNV_DECLARE_IUNKNOWN(IReferenceClock)

  HRESULT GetTime(REFERENCE_TIME *time) override;

  // Main thread.
  void setPosition(REFERENCE_TIME mediaTime);
  void start();
  void pause();

 protected:
  void *getInterface(REFIID iid) override;

 private:
  REFERENCE_TIME nowLocked() const;

  mutable std::mutex m_lock;
  REFERENCE_TIME m_base = 0;
  bool m_running = false;
  std::chrono::steady_clock::time_point m_startedAt;
};
