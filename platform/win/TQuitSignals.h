#pragma once

#include <QObject>

class QSocketNotifier;

// The system's requests to end the program (SIGTERM at logout or shutdown and
// from `kill`, SIGINT from a terminal, SIGHUP when the terminal goes) reach the
// thread that made this object as `requested`, the way a session-end message
// reaches a window. The handler only writes the signal's number into a pipe;
// the notifier on its other end runs on the event loop. Installed before
// anything listens (the program before its first window), the requests wait in
// the pipe until something connects to `requested`. One object at a time;
// destroying it gives the signals their default actions back.
class TQuitSignals : public QObject {
  Q_OBJECT
 public:
  explicit TQuitSignals(QObject *parent = nullptr);
  ~TQuitSignals() override;

  // False when the pipe or a handler can't be set up (the signals then keep
  // ending the process at once).
  bool Install();

 signals:
  void requested(int signalNumber);

 protected:
  void connectNotify(const QMetaMethod &signal) override;

 private:
  void readPipe();
  bool listened() const;

  QSocketNotifier *m_notifier = nullptr;
};
