/*
 * Polls a sampler and restarts two separate deadlines on signs of work or of answers; the wait
 * ends once either has run out.
 */
#include "foundation/THandOffWait.h"

#include <utility>

// Members initialise in declaration order, so m_sample is filled before m_last calls it.
THandOffWait::THandOffWait(int idleMs, int answerMs, Sampler sample)
    : m_idleMs(idleMs),
      m_answerMs(answerMs),
      m_sample(std::move(sample)),
      m_idleLeft(idleMs),
      m_answerLeft(answerMs),
      m_last(m_sample()) {}

bool THandOffWait::KeepWaiting() {
  const InstanceChannel::OwnerSample now = m_sample();
  if (now.cpuTicks != m_last.cpuTicks || now.runnable) m_idleLeft = QDeadlineTimer(m_idleMs);
  if (now.answerMark != m_last.answerMark) m_answerLeft = QDeadlineTimer(m_answerMs);
  m_last = now;
  return !m_idleLeft.hasExpired() && !m_answerLeft.hasExpired();
}
