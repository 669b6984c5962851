#pragma once

#include "platform/bass/Bass.h"
#include "platform/bass/TSWFStreamReader.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;
struct SoundMemory;

// The Flash movie control: reads the movie with our SWF reader, plays its MP3
// sound stream and keeps its frame clock. Vector drawing and scripts are not
// run: the control shows a black area saying so. While the sound stream plays
// the clock follows what is heard; before and after it, the clock runs on its
// own. Frames count from 0; at the end the clock stops at the frame count.
// Main thread.
class TShockwaveFlash : public QWidget {
 public:
  static constexpr qint32 kReadyLoading = 0;
  static constexpr qint32 kReadyComplete = 4;

  explicit TShockwaveFlash(QWidget *parent = nullptr);
  ~TShockwaveFlash() override;

  // Loads the movie, stopped at frame 0; the ready state turns complete from
  // the event loop, as the control reports it. False (reason in *error) when
  // the file is no Flash movie; the control is then empty.
  bool SetMovie(const QString &path, QString *error = nullptr);
  QString Movie() const { return m_movie; }
  qint32 ReadyState() const { return m_readyState; }

  void Play();
  void Stop();  // stays at the current frame
  // The movie and its sound go: nothing of it plays on or holds the sound device.
  void Unload();
  bool IsPlaying() const { return m_playing; }
  qint32 FrameNum();
  qint32 TotalFrames() const { return m_header.frameCount; }
  void GotoFrame(qint32 frame);
  // The sound stream's channel in the audio library; 0 without sound.
  HSTREAM SoundChannel() const { return m_sound; }

  // The movie's right-click menu; there is none to show, so it only records the wish.
  bool Menu = true;
  // 0 show all, 1 no border, 2 exact fit, 3 no scale.
  qint32 ScaleMode = 0;

  std::function<void(qint32 state)> OnReadyStateChange;

 protected:
  void paintEvent(QPaintEvent *event) override;

  SwfHeader m_header;

 private:
  void Clear();
  qint64 ClockMs();
  qint64 EndMs() const;
  void SetClock(qint64 ms);
  void SyncSound();
  void StartSoundAt(qint64 ms);
  void Tick();

  QString m_movie;
  qint32 m_readyState = kReadyLoading;
  bool m_playing = false;
  qint64 m_baseMs = 0;  // clock at m_since
  QElapsedTimer m_since;
  QTimer *m_tick;
  std::unique_ptr<SoundMemory> m_soundData;
  HSTREAM m_sound = 0;
  bool m_soundDue = false;  // the clock is before the sound's start while playing
  qint64 m_soundStartMs = 0;
  qint64 m_soundLengthMs = 0;
};
