#include "platform/win/ProcessWork.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <utility>

#include <pthread.h>

namespace ProcessWork {

namespace {

// How often a waiting caller looks at the child.
constexpr int kLookMs = 100;
// A bound on the processes a sample walks, should the tree grow without end.
constexpr qsizetype kMaxProcesses = 256;

QByteArray readProc(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of a stat line after the name in parentheses (which may hold
// blanks): the state, then fields 4 to 13, then utime, stime, cutime, cstime.
QList<QByteArray> statFields(const QByteArray &line) {
  return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// Adds one process to the sample: its processor time and that of its ended
// children, whether any of its threads can run, and its living children.
bool addProcess(qint64 pid, Sample &sample, QList<qint64> &children) {
  const QString folder = QString("/proc/%1").arg(pid);
  const QList<QByteArray> fields = statFields(readProc(folder + "/stat"));
  if (fields.size() < 15) return false;
  sample.cpuTicks = std::max<qint64>(sample.cpuTicks, 0) + fields[11].toLongLong() +
                    fields[12].toLongLong() + fields[13].toLongLong() + fields[14].toLongLong();
  for (const QString &task : QDir(folder + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString taskFolder = folder + "/task/" + task;
    const QByteArray state = statFields(readProc(taskFolder + "/stat")).value(0);
    sample.runnable = sample.runnable || state == "R" || state == "D";
    for (const QByteArray &child : readProc(taskFolder + "/children").split(' '))
      if (child.trimmed().toLongLong() > 0) children.append(child.trimmed().toLongLong());
  }
  return true;
}

}  // namespace

Sample SampleOf(qint64 pid) {
  Sample sample;
  if (pid <= 0) return sample;
  // The programs it started work for it too (a script waits on its tools).
  QList<qint64> pending{pid};
  for (qsizetype i = 0; i < pending.size() && i < kMaxProcesses; ++i) {
    if (!addProcess(pending[i], sample, pending) && i == 0) return sample;
  }
  return sample;
}

void NameThisThread(const char *name) { pthread_setname_np(pthread_self(), name); }

Sample SampleOfThreads(const char *name) {
  Sample sample;
  sample.cpuTicks = 0;
  const QString folder = QStringLiteral("/proc/self/task/");
  for (const QString &task : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (readProc(folder + task + "/comm").trimmed() != name) continue;
    const QByteArray state = statFields(readProc(folder + task + "/stat")).value(0);
    sample.runnable = sample.runnable || state == "R" || state == "D";
  }
  return sample;
}

IdleAllowance::IdleAllowance(qint64 pid, int idleMs)
    : IdleAllowance([pid] { return SampleOf(pid); }, idleMs) {}

IdleAllowance::IdleAllowance(std::function<Sample()> sample, int idleMs)
    : m_sample(std::move(sample)), m_idleMs(idleMs), m_left(idleMs), m_last(m_sample()) {}

bool IdleAllowance::Left() {
  const Sample now = m_sample();
  if (now.cpuTicks >= 0 && (now.cpuTicks != m_last.cpuTicks || now.runnable))
    m_left = QDeadlineTimer(m_idleMs);
  m_last = now;
  return !m_left.hasExpired();
}

bool WaitForChild(QProcess &process, int idleMs) {
  // A start ends in the program running or failing to: no clock is needed.
  if (process.state() == QProcess::Starting && !process.waitForStarted(-1)) return false;
  if (process.state() == QProcess::NotRunning) return process.error() != QProcess::FailedToStart;
  IdleAllowance allowance(process.processId(), idleMs);
  while (!process.waitForFinished(kLookMs)) {
    if (process.state() == QProcess::NotRunning) return true;
    if (!allowance.Left()) {
      process.kill();
      process.waitForFinished(-1);
      return false;
    }
  }
  return true;
}

}  // namespace ProcessWork
