/*
 * Sends SDL's output through a named pipe into one growing file, and finds the runs of sound in
 * such samples. The constructor sets the environment that SDL reads and starts a thread in
 * drain(), which calls catchUp() whenever the pipe has data. pcm() and size() call catchUp() too,
 * so they don't depend on how far the thread has got.
 */
#include "support/DiskAudio.h"

#include "support/EventPump.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

DiskAudio::DiskAudio()
    : m_path(m_dir.filePath("heard.raw")),
      m_oldDriver(qgetenv("SDL_AUDIODRIVER")),
      m_hadDriver(qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) {
  const QByteArray pipe = m_dir.filePath("device.pipe").toLocal8Bit();
  if (::mkfifo(pipe.constData(), 0600) == 0) m_pipe = ::open(pipe.constData(), O_RDWR | O_CLOEXEC);
  m_file = ::open(m_path.toLocal8Bit().constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
  if (m_pipe >= 0 && m_file >= 0) m_drain = std::thread(&DiskAudio::drain, this);
  // A device left open after this goes writes into a pipe nobody reads: the
  // write fails instead of ending the test program.
  if (m_drain.joinable()) std::signal(SIGPIPE, SIG_IGN);
  qputenv("SDL_AUDIODRIVER", "disk");
  // Without the pipe, the driver writes the file itself (each device afresh).
  qputenv("SDL_DISKAUDIOFILE", m_drain.joinable() ? pipe : m_path.toLocal8Bit());
}

DiskAudio::~DiskAudio() {
  m_stop = true;
  // The thread uses both descriptors, so it has to end before they are closed.
  if (m_drain.joinable()) m_drain.join();
  if (m_pipe >= 0) ::close(m_pipe);
  if (m_file >= 0) ::close(m_file);
  if (m_hadDriver)
    qputenv("SDL_AUDIODRIVER", m_oldDriver);
  else
    qunsetenv("SDL_AUDIODRIVER");
  qunsetenv("SDL_DISKAUDIOFILE");
}

void DiskAudio::drain() {
  for (;;) {
    pollfd ready{m_pipe, POLLIN, 0};
    if (::poll(&ready, 1, 10) <= 0) {
      // Looked at only when a 10 ms wait brought nothing, so data still in the pipe is moved
      // before the thread ends.
      if (m_stop) return;
      continue;
    }
    if (!catchUp()) return;
  }
}

bool DiskAudio::catchUp() const {
  // Without both descriptors there is nothing to move.
  if (m_pipe < 0 || m_file < 0) return true;
  std::lock_guard lock(m_moving);
  int waiting = 0;
  // Asked under the lock: another mover could otherwise take the counted bytes first and leave the
  // read waiting.
  if (::ioctl(m_pipe, FIONREAD, &waiting) != 0) return false;
  char block[65536];
  while (waiting > 0) {
    // No more than the pipe holds: the read never waits for a device.
    const ssize_t got = ::read(m_pipe, block, std::min(sizeof block, size_t(waiting)));
    if (got <= 0) return false;
    waiting -= int(got);
    // A write may take only part of the block, so it repeats from where the last one stopped.
    for (ssize_t done = 0; done < got;) {
      const ssize_t wrote = ::write(m_file, block + done, size_t(got - done));
      if (wrote <= 0) return false;
      done += wrote;
    }
  }
  return true;
}

QByteArray DiskAudio::pcm() const {
  catchUp();
  QFile file(m_path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 DiskAudio::size() const {
  catchUp();
  return QFileInfo(m_path).size();
}

bool DiskAudio::waitForMore(qint64 bytes, int timeoutMs) const {
  const qint64 until = size() + bytes;
  return PumpUntil([&] { return size() >= until; }, timeoutMs);
}

std::vector<DiskAudio::Burst> DiskAudio::bursts(const QByteArray &pcm, int channels, int threshold,
                                                long gapFrames) {
  const auto *s = reinterpret_cast<const int16_t *>(pcm.constData());
  // An incomplete last frame is dropped: 10 bytes of stereo make 2 frames.
  const long frames = long(pcm.size() / 2 / channels);
  std::vector<Burst> out;
  for (long f = 0; f < frames; ++f) {
    bool loud = false;
    for (int c = 0; c < channels; ++c)
      loud = loud || std::abs(int(s[f * channels + c])) > threshold;
    if (!loud) continue;
    // With gapFrames 100 and the last loud frame at 50, a loud frame 149 extends the burst and 150
    // starts a new one.
    if (out.empty() || f - out.back().last >= gapFrames)
      out.push_back({f, f});
    else
      out.back().last = f;
  }
  return out;
}
