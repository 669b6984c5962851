#include "foundation/THandOffWait.h"

#include <utility>

THandOffWait::THandOffWait(int idleMs, int answerMs, Sampler sample)
    : idleMs_(idleMs),
      answerMs_(answerMs),
      sample_(std::move(sample)),
      idleLeft_(idleMs),
      answerLeft_(answerMs),
      last_(sample_()) {}

bool THandOffWait::KeepWaiting() {
  const InstanceChannel::OwnerSample now = sample_();
  if (now.cpuTicks != last_.cpuTicks || now.runnable) idleLeft_ = QDeadlineTimer(idleMs_);
  if (now.answerMark != last_.answerMark) answerLeft_ = QDeadlineTimer(answerMs_);
  last_ = now;
  return !idleLeft_.hasExpired() && !answerLeft_.hasExpired();
}
