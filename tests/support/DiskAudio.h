#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// What a learner would hear: while a DiskAudio lives, SDL audio output of this
// process goes to a file through SDL's disk driver, which writes every device
// buffer (silence included) at the device's pace. The driver starts its file
// afresh at each device it opens, so it writes into a pipe, and what comes out
// is added to the file: everything played since this was made is kept, across
// the devices one lesson after another opens. SDL reads the driver when its
// audio subsystem starts, so make this before any output device is opened and
// close every device before it goes.
class DiskAudio {
 public:
  DiskAudio();
  ~DiskAudio();
  DiskAudio(const DiskAudio &) = delete;
  DiskAudio &operator=(const DiskAudio &) = delete;

  // The 16-bit samples the devices wrote so far, all of them.
  QByteArray pcm() const;
  // Its length so far in bytes, without reading it.
  qint64 size() const;
  // Runs the event loop until `bytes` more have been written: a wait in the
  // time the device plays, which a busy machine only makes longer. False
  // past the deadline (the sound does not reach the disk driver).
  bool waitForMore(qint64 bytes, int timeoutMs) const;

  // A run of sound: frame indices of its first and last sample above the
  // threshold, with no silence of gapFrames or more inside.
  struct Burst {
    long first;
    long last;
  };
  static std::vector<Burst> bursts(const QByteArray &pcm, int channels, int threshold,
                                   long gapFrames);

 private:
  // Moves what the devices write into the pipe to the file, until told to stop
  // and the pipe is empty.
  void drain();
  // Moves what the pipe holds now to the file, so what is told of the file
  // holds all the devices wrote (a busy machine may leave the drain behind);
  // false when the pipe or the file fails.
  bool catchUp() const;

  QTemporaryDir m_dir;
  QString m_path;
  int m_pipe = -1;  // held open for reading and writing: a device's open never waits
  int m_file = -1;
  mutable std::mutex m_moving;  // one mover at a time keeps the file in the pipe's order
  std::atomic<bool> m_stop{false};
  std::thread m_drain;
  QByteArray m_oldDriver;
  bool m_hadDriver = false;
};
