#include "platform/win/TQuitSignals.h"

#include <QMetaMethod>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};

void onSignal(int number) {
  const int savedErrno = errno;
  const char byte = char(number);
  // A full pipe already holds a request: this one may be dropped.
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = savedErrno;
}

bool setHandler(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(number, &action, nullptr) == 0;
}

}  // namespace

TQuitSignals::TQuitSignals(QObject *parent) : QObject(parent) {}

TQuitSignals::~TQuitSignals() {
  if (!m_notifier) return;
  for (int number : kSignals) setHandler(number, SIG_DFL);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

bool TQuitSignals::Install() {
  if (m_notifier || pipeEnds[0] >= 0) return false;
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // SDL (the audio output) would otherwise take SIGINT and SIGTERM for quit
  // events of its own, which nothing here reads: the request would be lost.
  // It leaves handlers it didn't set alone; the hint keeps it from trying.
  qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
  m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  m_notifier->setEnabled(listened());
  connect(m_notifier, &QSocketNotifier::activated, this, &TQuitSignals::readPipe);
  bool ok = true;
  for (int number : kSignals) ok = setHandler(number, onSignal) && ok;
  return ok;
}

bool TQuitSignals::listened() const {
  return isSignalConnected(QMetaMethod::fromSignal(&TQuitSignals::requested));
}

void TQuitSignals::connectNotify(const QMetaMethod &signal) {
  if (m_notifier && signal == QMetaMethod::fromSignal(&TQuitSignals::requested))
    m_notifier->setEnabled(true);
}

void TQuitSignals::readPipe() {
  char bytes[16];
  const ssize_t count = ::read(pipeEnds[0], bytes, sizeof bytes);
  for (ssize_t i = 0; i < count; ++i) emit requested(int(bytes[i]));
}

#include "moc_TQuitSignals.cpp"
