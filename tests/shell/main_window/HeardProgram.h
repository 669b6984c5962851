#pragma once

#include "MainWindowRig.h"
#include "support/DiskAudio.h"
#include "support/ScriptedMessageBox.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// What the disk driver keeps of a tones lesson played: 16-bit stereo at the
// tones' rate.
inline constexpr int kHeardChannels = 2;
inline constexpr int kHeardFrameBytes = 2 * kHeardChannels;

// The runs of sound in such audio: samples above a low level, with no 25 ms
// of quiet inside.
std::vector<DiskAudio::Burst> HeardRuns(const QByteArray &pcm);

// Where the heard stretch of 256 frames from `frame` on lies in the media
// (decoded in the same format), in media milliseconds, searched within a
// second of aroundMs; -1 when it is not from the media there.
double HeardMsNear(const QByteArray &media, const QByteArray &heard, long frame, double aroundMs);

// Where a run of sound heard ending at `lastFrame` ends in the media (ms),
// searched within a second of aroundMs: a stretch a little before its end is
// placed (the very end may be faded), then carried to the end; -1 when it is
// not from the media there.
double LastHeardMs(const QByteArray &media, const QByteArray &heard, long lastFrame,
                   double aroundMs);

// Where the first sound heard from `frame` on comes from in the media (ms),
// searched within a second of aroundMs; -1 when nothing of the media was heard
// there, -2 when nothing was heard from `frame` on at all (this process's
// sound did not reach the disk driver).
double FirstHeardMs(const QByteArray &media, const QByteArray &heard, long frame, double aroundMs);

// The program after its start-up, on fresh settings, with what it plays going
// to SDL's disk driver (made first, before any sound device opens). Close, or
// the end, lets the window and the sound devices go before the driver they
// write to.
class HeardProgram {
 public:
  HeardProgram();
  ~HeardProgram();
  HeardProgram(const HeardProgram &) = delete;
  HeardProgram &operator=(const HeardProgram &) = delete;

  // Opens the media as a drop does and waits until it can play.
  ::testing::AssertionResult Open(const QString &media);
  TFmSvPlayer_Main &Window() { return *m_window; }
  // The sound played so far, and its length in frames.
  QByteArray Heard() const { return m_disk.pcm(); }
  long HeardFrames() const { return long(m_disk.size() / kHeardFrameBytes); }
  // These wait in heard time, not the clock's, so a busy machine only makes
  // them slower. Each gives up after a generous deadline, which happens only
  // when this process's sound does not reach the disk driver (a broken rig:
  // the tests fail then).
  // Waits until `ms` more milliseconds have been heard.
  bool HearFor(int ms);
  // After a pause or a stop: waits until what the device still held when it
  // was asked is out, and gives the frame from which only later sound comes.
  long Settle();
  // After a start: waits until sound was heard from `frame` on and the player
  // stopped by itself, then settles.
  bool HearUntilStopped(long frame);
  void Close();

 private:
  // Sound devices an earlier test of the process left open close first: SDL
  // takes its driver when the first device opens, so one still open would keep
  // this program's sound away from the disk driver.
  struct ClosedDevices {
    ClosedDevices();
  } m_closedDevices;
  DiskAudio m_disk;
  QTemporaryDir m_userDir;
  HeadlessProgram m_program{m_userDir.path()};
  ScriptedMessageBox m_messages;
  std::unique_ptr<TFmSvPlayer_Main> m_window;
};
