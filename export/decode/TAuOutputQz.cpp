/*
 * Starts a run through its thread object and keeps the run's position and last error. Run refuses
 * to start while busy or without an input, Stop sets the thread's flags, and Done finishes the run
 * and frees the object for the next.
 */
#include "export/decode/TAuOutputQz.h"

#include "export/decode/TAuInputQz.h"

#include <cmath>

TAuOutputQz::TAuOutputQz() : thread_(*this) {}

TAuOutputQz::~TAuOutputQz() { Stop(false); }

bool TAuOutputQz::Run() {
  errorText_.clear();
  if (busy_) {
    errorText_ = QStringLiteral("Component is Busy");
    return false;
  }
  if (!input_) {
    errorText_ = QStringLiteral("Input is not assigned");
    return false;
  }
  position_ = 0;
  thread_.Execute();
  return true;
}

void TAuOutputQz::Stop(bool notifyDone) {
  if (!busy_) return;
  thread_.NotifyDone = notifyDone;
  thread_.Stop = true;
}

void TAuOutputQz::SetInput(TAuInputQz *input) {
  Stop();
  input_ = input;
}

void TAuOutputQz::InputRemoved(TAuInputQz *input) {
  if (input == input_) input_ = nullptr;
}

int TAuOutputQz::Progress() const {
  const qint64 size = input_ ? input_->Size() : -1;
  if (size <= 0) return -1;
  // 500 of 1500 bytes give 33.
  return int(std::lround(double(position_) / double(size) * 100));
}

void TAuOutputQz::Done() {
  if (!busy_) return;
  active_ = false;
  try {
    Finish();
  } catch (const TAuException &e) {
    errorText_ = e.message;
  }
  // Reached even when Finish raised a TAuException, so a failed run does not block the next one.
  busy_ = false;
}
