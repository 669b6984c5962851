#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>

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

// A wait's allowance on a process, which starts again whenever the process
// shows work: it runs out only for one that is stopped or hung (or gone).
class IdleAllowance {
 public:
  IdleAllowance(qint64 pid, int idleMs);
  // Looks at the process; false once it has shown no work for idleMs.
  bool Left();

 private:
  qint64 m_pid;
  int m_idleMs;
  QDeadlineTimer m_left;
  Sample m_last;
};

// Waits until the started process ends. False when it could not start, or
// showed no sign of work for idleMs: it is then killed and reaped.
bool WaitForChild(QProcess &process, int idleMs);

}  // namespace ProcessWork
