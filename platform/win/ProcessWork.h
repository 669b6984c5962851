#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>

#include <functional>

class QProcess;

// Whether another process works, and waits on child programs by their work,
// not by the clock. A process that uses processor time, is ready to run or
// waits for the disk is working (a busy machine only slows it); one that shows
// none of these for a long stretch is stopped or hung.
namespace ProcessWork {

// What the system tells of a process and the programs it started: the
// processor time they (and their ended children) used, and whether any of
// their threads runs, waits for a processor or for the disk.
struct Sample {
  qint64 cpuTicks = -1;  // -1: no such process
  bool runnable = false;
};
Sample SampleOf(qint64 pid);

// Names the calling thread as the system shows it (15 bytes at most).
void NameThisThread(const char *name);
// This process's threads of that name: whether one of them runs, waits for a
// processor or for the disk (cpuTicks stays 0: a thread that only wakes to look
// is no work).
Sample SampleOfThreads(const char *name);

// A wait's allowance on a process (or on what a sampler tells), which starts
// again whenever it shows work: it runs out only for one that is stopped or
// hung (or gone).
class IdleAllowance {
 public:
  IdleAllowance(qint64 pid, int idleMs);
  IdleAllowance(std::function<Sample()> sample, int idleMs);
  // Looks again; false once no work was shown for idleMs.
  bool Left();
  // Progress was seen some other way.
  void Restart() { m_left = QDeadlineTimer(m_idleMs); }

 private:
  std::function<Sample()> m_sample;
  int m_idleMs;
  QDeadlineTimer m_left;
  Sample m_last;
};

// Waits until the started process ends. False when it could not start, or
// showed no sign of work for idleMs: it is then killed and reaped.
bool WaitForChild(QProcess &process, int idleMs);

}  // namespace ProcessWork
