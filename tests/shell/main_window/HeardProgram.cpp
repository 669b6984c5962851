/*
 * Runs the program with its sound captured, and places stretches of that capture in the source
 * media by matching samples. Frame counts taken from the capture are the common currency: the
 * waits return or accept them, and the placing functions turn them into byte offsets and then
 * media milliseconds.
 */
#include "HeardProgram.h"

#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"
#include "shell/main_window/SonveraProgram.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"

#include <QWidget>

#include <algorithm>

std::vector<DiskAudio::Burst> HeardRuns(const QByteArray &pcm) {
  return DiskAudio::bursts(pcm, kHeardChannels, 150, MediaFixtures::kTonesRate / 40);
}

double HeardMsNear(const QByteArray &media, const QByteArray &heard, long frame, double aroundMs) {
  constexpr int rate = MediaFixtures::kTonesRate;
  const QByteArray block = heard.mid(qsizetype(frame) * kHeardFrameBytes, 256 * kHeardFrameBytes);
  // Clamped so the search never starts before the media: around 400 ms it covers 0 to 1400 ms.
  const long from = std::max(0L, long((aroundMs - 1000) * rate / 1000));
  const long to = long((aroundMs + 1000) * rate / 1000);
  const long at = MediaFixtures::locateIn(media, block, kHeardChannels, from, to);
  return at < 0 ? -1 : double(at) * 1000 / rate;
}

double LastHeardMs(const QByteArray &media, const QByteArray &heard, long lastFrame,
                   double aroundMs) {
  // 50 ms of frames; a stretch placed at 1950 ms gives an end of 2000 ms.
  constexpr long lead = MediaFixtures::kTonesRate / 20;
  const double at = HeardMsNear(media, heard, lastFrame - lead, aroundMs);
  return at < 0 ? -1 : at + double(lead) * 1000 / MediaFixtures::kTonesRate;
}

double FirstHeardMs(const QByteArray &media, const QByteArray &heard, long frame, double aroundMs) {
  if (heard.size() / kHeardFrameBytes <= frame) return -2;
  const auto bursts = HeardRuns(heard.mid(qsizetype(frame) * kHeardFrameBytes));
  if (bursts.empty()) return -1;
  // Burst positions count from the cut, so `frame` is added back: a burst at 200 after frame 1000
  // is looked up at 1200.
  return HeardMsNear(media, heard, frame + bursts.front().first, aroundMs);
}

HeardProgram::ClosedDevices::ClosedDevices() { BassShutdown(); }

HeardProgram::HeardProgram() : m_window(CreateStartupForms(nullptr, new QWidget())) {}

// Runs before the members are destroyed, so m_disk still exists while the devices close.
HeardProgram::~HeardProgram() { Close(); }

::testing::AssertionResult HeardProgram::Open(const QString &media) {
  m_window->OpenFlow().OpenDroppedFiles({media});
  PumpFor(50);
  if (PumpUntil([&] { return m_window->MediaPlayer()->Open().Ready(); }, 15000))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << media.toStdString() << " was not ready within 15 s";
}

namespace {

// Far beyond what a slow machine needs to play a few seconds of sound.
constexpr int kHeardDeadlineMs = 60000;
// Many device buffers: the one a callback filled before the pause among them.
constexpr int kSettleMs = 300;

bool HeardFrom(const QByteArray &heard, long frame) {
  const qsizetype from = qsizetype(frame) * kHeardFrameBytes;
  return heard.size() > from && !HeardRuns(heard.mid(from)).empty();
}

}  // namespace

bool HeardProgram::HearFor(int ms) {
  // Dividing before multiplying by the frame size keeps the byte count a whole number of frames.
  return m_disk.waitForMore(qint64(ms) * MediaFixtures::kTonesRate / 1000 * kHeardFrameBytes,
                            kHeardDeadlineMs);
}

long HeardProgram::Settle() {
  HearFor(kSettleMs);
  return HeardFrames();
}

bool HeardProgram::HearUntilStopped(long frame) {
  // Not playing is also true before playback starts, so sound after `frame` is required as well.
  const bool stopped =
      PumpUntil([&] { return !m_window->MediaPlayer()->IsPlaying() && HeardFrom(Heard(), frame); },
                kHeardDeadlineMs);
  Settle();
  return stopped;
}

void HeardProgram::Close() {
  // Makes a second call, such as the destructor's after an explicit Close, do nothing.
  if (!m_window) return;
  m_window.reset();
  BassShutdown();  // the sound devices go before the disk driver they write to
}
