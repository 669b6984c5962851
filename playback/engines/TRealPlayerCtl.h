#pragma once

#include "platform/dshow/Interfaces.h"

#include <QString>
#include <QWidget>

#include <functional>

class QTimer;
class VideoWidget;

// The RealMedia player control: plays its source through our filter graph
// (FFmpeg demuxing and decoding, SDL2 sound) and shows the picture in a video
// widget, its only child window. Play states are those of the RealPlayer
// control. Times are ms. Main thread.
class TRealPlayerCtl : public QWidget {
 public:
  static constexpr qint32 kStateStopped = 0;
  static constexpr qint32 kStatePlaying = 3;
  static constexpr qint32 kStatePaused = 4;

  explicit TRealPlayerCtl(QWidget *parent = nullptr);
  ~TRealPlayerCtl() override;

  // Whether a filter graph can be made here at all: without it the control
  // cannot be created.
  static bool CanCreate();

  // Releases the old source and renders the new one, paused at its start.
  // False (with the reason in *error) when the file cannot be played.
  bool SetSource(const QString &path, QString *error = nullptr);
  QString Source() const { return m_source; }

  void DoPlay();
  void DoPause();
  // Stops and releases the source's media; the picture goes black.
  void DoStop();
  qint32 GetPlayState();
  qint32 GetPosition();
  qint32 GetLength();
  void SetPosition(qint32 ms);
  void SetMaintainAspect(bool on);
  bool GetMaintainAspect() const;

  VideoWidget *ImageWindow() const { return m_image; }

  // Called on the main thread whenever the play state changed.
  std::function<void(qint32 state)> OnPlayStateChange;

 private:
  ComPtr<IMediaSeeking> Seeking();
  void CheckPlayState();

  VideoWidget *m_image;
  QTimer *m_stateTimer;
  QString m_source;
  ComPtr<IFilterGraph2> m_graph;
  qint32 m_reportedState = kStateStopped;
};
