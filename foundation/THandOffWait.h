#pragma once

#include "platform/win/InstanceChannel.h"

#include <QDeadlineTimer>

#include <functional>

// How long a start with a media file keeps waiting for the running instance.
// The idle allowance starts again whenever the owner shows it works (its
// processor time grew, or it waits for a processor or the disk: starved by
// many starts at once, not hung); the answer allowance whenever it answered
// any start (it works through a queue of them). The start gives up when
// either runs out: the owner is stopped or hung, or it works on without
// answering anybody.
class THandOffWait {
 public:
  using Sampler = std::function<InstanceChannel::OwnerSample()>;

  THandOffWait(int idleMs, int answerMs, Sampler sample);
  bool KeepWaiting();

 private:
  int m_idleMs;
  int m_answerMs;
  Sampler m_sample;
  QDeadlineTimer m_idleLeft;
  QDeadlineTimer m_answerLeft;
  InstanceChannel::OwnerSample m_last;
};
