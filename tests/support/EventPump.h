#pragma once

#include <functional>

// Runs the event loop of the test until `done` holds; false when it did not
// within `timeoutMs`. Tests wait this way for queued calls from streaming
// threads and for timers.
bool PumpUntil(const std::function<bool()> &done, int timeoutMs);

// Runs the event loop for `ms` milliseconds.
void PumpFor(int ms);
