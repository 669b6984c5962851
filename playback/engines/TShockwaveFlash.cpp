/*
 * Keeps a Flash movie's clock and plays its MP3 stream in step with it. The time is m_baseMs plus
 * what has elapsed since m_since, taken from the sound's position instead while that plays. Play,
 * Stop and GotoFrame change the clock and then call SyncSound; the tick starts a sound that begins
 * later and notices the movie's end.
 */
#include "playback/engines/TShockwaveFlash.h"

#include "playback/engines/BassLoader.h"
#include "playback/engines/SwfFrames.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>

// The movie's MP3 sound, read by the audio library through these callbacks.
struct SoundMemory {
  QByteArray mp3;
  // Next byte to read; SoundRead and SoundSeek keep it between 0 and the size.
  qint64 at = 0;
};

namespace {

constexpr int kTickMs = 10;

// Nothing to close: the bytes belong to the control, which frees them in Clear.
void SoundClose(void *) {}

quint64 SoundLength(void *user) { return quint64(static_cast<SoundMemory *>(user)->mp3.size()); }

quint32 SoundRead(void *buffer, quint32 length, void *user) {
  auto *memory = static_cast<SoundMemory *>(user);
  // Clipped to what is left: at 900 of 1000 bytes, a request for 256 gives 100, and the next one
  // gives 0, the end.
  const qint64 n = std::min<qint64>(length, memory->mp3.size() - memory->at);
  if (n <= 0) return 0;
  std::memcpy(buffer, memory->mp3.constData() + memory->at, size_t(n));
  memory->at += n;
  return quint32(n);
}

bool SoundSeek(quint64 offset, void *user) {
  auto *memory = static_cast<SoundMemory *>(user);
  if (offset > quint64(memory->mp3.size())) return false;
  memory->at = qint64(offset);
  return true;
}

constexpr BASS_FILEPROCS kSoundProcs = {SoundClose, SoundLength, SoundRead, SoundSeek};

qint32 FirstSoundFrame(const QList<SwfTag> &tags) {
  for (const SwfTag &tag : tags)
    if (tag.code == TSWFStreamReader::kSoundStreamBlock) return tag.frame;
  return 0;
}

}  // namespace

TShockwaveFlash::TShockwaveFlash(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FlashControl"));
  m_tick = new QTimer(this);
  m_tick->setInterval(kTickMs);
  connect(m_tick, &QTimer::timeout, this, &TShockwaveFlash::Tick);
}

TShockwaveFlash::~TShockwaveFlash() { Clear(); }

void TShockwaveFlash::Unload() {
  Clear();
  update();
}

void TShockwaveFlash::Clear() {
  m_playing = false;
  m_tick->stop();
  // The stream goes before m_soundData, because its callbacks read from that memory.
  if (m_sound) BASS_StreamFree(m_sound);
  m_sound = 0;
  m_soundData.reset();
  m_soundDue = false;
  m_soundStartMs = 0;
  m_soundLengthMs = 0;
  m_header = SwfHeader();
  m_movie.clear();
  m_baseMs = 0;
  m_readyState = kReadyLoading;
}

bool TShockwaveFlash::SetMovie(const QString &path, QString *error) {
  Clear();
  TSWFStreamReader reader;
  if (!reader.Load(path, error)) return false;
  m_header = reader.Header();
  m_movie = path;
  const QByteArray mp3 = reader.SoundStreamMp3();
  if (!mp3.isEmpty()) {
    BassStartup();
    m_soundData = std::make_unique<SoundMemory>(SoundMemory{mp3, 0});
    // Prescanning gives an exact length and exact seeks in the MP3, which the clock relies on. If
    // no stream can be made, m_sound stays 0 and the movie runs on the timer clock alone.
    m_sound = BASS_StreamCreateFileUser(STREAMFILE_NOBUFFER, BASS_STREAM_PRESCAN, &kSoundProcs,
                                        m_soundData.get());
    m_soundStartMs =
        SwfFramesToMs(FirstSoundFrame(reader.Tags()), m_header.rateInteger, m_header.rateFraction);
    if (m_sound)
      m_soundLengthMs = qint64(
          BASS_ChannelBytes2Seconds(m_sound, BASS_ChannelGetLength(m_sound, BASS_POS_BYTE)) * 1000);
  }
  // The control finishes loading after the call that set the movie returned.
  QTimer::singleShot(0, this, [this, path] {
    // Another movie or an Unload may have come in between. Setting the same path twice queues two
    // calls, and the second finds the state complete, so it is reported once.
    if (m_movie != path || m_readyState == kReadyComplete) return;
    m_readyState = kReadyComplete;
    if (OnReadyStateChange) OnReadyStateChange(m_readyState);
  });
  update();
  return true;
}

void TShockwaveFlash::Play() {
  if (m_movie.isEmpty() || m_playing) return;
  m_playing = true;
  m_since.start();
  m_tick->start();
  SyncSound();
}

void TShockwaveFlash::Stop() {
  if (!m_playing) return;
  // Read while m_playing is still true; afterwards ClockMs would return the old base and lose the
  // time just played.
  m_baseMs = ClockMs();
  m_playing = false;
  m_tick->stop();
  SyncSound();
}

// Reading the frame can end the play, since ClockMs stops the movie once the end is reached.
qint32 TShockwaveFlash::FrameNum() {
  const qint64 frame = SwfMsToFrames(ClockMs(), m_header.rateInteger, m_header.rateFraction);
  return qint32(std::min<qint64>(frame, m_header.frameCount));
}

void TShockwaveFlash::GotoFrame(qint32 frame) {
  if (m_movie.isEmpty()) return;
  SetClock(SwfFramesToMs(std::clamp<qint64>(frame, 0, m_header.frameCount), m_header.rateInteger,
                         m_header.rateFraction));
}

qint64 TShockwaveFlash::EndMs() const {
  return SwfFramesToMs(m_header.frameCount, m_header.rateInteger, m_header.rateFraction);
}

void TShockwaveFlash::SetClock(qint64 ms) {
  m_baseMs = std::min(ms, EndMs());
  m_since.start();
  // Silenced first because SyncSound does not pause a running sound when the new time lies outside
  // it.
  if (m_sound) BASS_ChannelPause(m_sound);
  SyncSound();
}

// While the sound plays, what is heard is the time; otherwise the clock runs
// on from where the sound or the last seek left it.
qint64 TShockwaveFlash::ClockMs() {
  if (!m_playing) return m_baseMs;
  qint64 ms = m_baseMs + m_since.elapsed();
  if (m_sound && BASS_ChannelIsActive(m_sound) == BASS_ACTIVE_PLAYING) {
    const double heard =
        BASS_ChannelBytes2Seconds(m_sound, BASS_ChannelGetPosition(m_sound, BASS_POS_BYTE));
    if (heard >= 0) {
      // With a sound starting at 2000 ms and 1.5 s heard, the movie is at 3500 ms.
      ms = m_soundStartMs + qint64(heard * 1000);
      m_baseMs = ms;
      m_since.start();
    }
  }
  if (ms >= EndMs()) {
    m_baseMs = EndMs();
    // Must be false before SyncSound, which then pauses the sound instead of starting it.
    m_playing = false;
    m_tick->stop();
    SyncSound();
    return m_baseMs;
  }
  return ms;
}

// After a play, stop or seek: the sound plays exactly while the clock runs
// inside it.
void TShockwaveFlash::SyncSound() {
  m_soundDue = false;
  if (!m_sound) return;
  if (!m_playing) {
    BASS_ChannelPause(m_sound);
    return;
  }
  // For a sound from 2000 ms lasting 5000 ms: at 1000 it waits for Tick, at 3000 it starts one
  // second in, at 8000 it is not started.
  if (m_baseMs < m_soundStartMs)
    m_soundDue = true;
  else if (m_baseMs < m_soundStartMs + m_soundLengthMs)
    StartSoundAt(m_baseMs);
}

void TShockwaveFlash::StartSoundAt(qint64 ms) {
  const qint64 bytes = BASS_ChannelSeconds2Bytes(m_sound, double(ms - m_soundStartMs) / 1000);
  // The library answers -1 when it cannot convert; that becomes the sound's start.
  BASS_ChannelSetPosition(m_sound, std::max<qint64>(bytes, 0), BASS_POS_BYTE);
  BassPlay(m_sound, false);
  m_baseMs = ms;
  m_since.start();
}

void TShockwaveFlash::Tick() {
  const qint64 ms = ClockMs();
  // ClockMs may just have ended the movie, hence the test of m_playing. A late tick costs no sync:
  // for a start at 2000 seen at 2007, the sound begins 7 ms in.
  if (m_soundDue && m_playing && ms >= m_soundStartMs) {
    m_soundDue = false;
    StartSoundAt(ms);
  }
}

void TShockwaveFlash::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (m_movie.isEmpty()) return;
  painter.setPen(Qt::gray);
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                   tr("Flash pictures are not drawn: sound and timing only."));
}
