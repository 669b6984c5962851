#pragma once

#include <QObject>
#include <QString>

class Tmp_base;

// Engine adapter: how the player reaches the engine that plays the file. The
// base class is the DirectShow adapter, reaching the hidden player window that
// the player holds (Tmp_base::DxWindow); other engines derive from it.
// Times are ms except where the name says 100 ns. Main thread only.
class Tmp_base_fun : public QObject {
 public:
  explicit Tmp_base_fun(Tmp_base &owner);

  virtual qint64 GetDurationMs();
  virtual qint32 GetPositionMs();
  virtual void SeekMs(qint64 ms);
  virtual qint64 GetPosition100ns();
  // Flags as in media seeking: 0 no change, 1 absolute, 2 relative, 3 absolute.
  virtual qint32 SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current, qint64 stop);
  virtual void Pause();
  virtual void Play();
  virtual void Stop();                           // stops and releases the media
  virtual qint32 OpenFile(const QString &path);  // negative = failure
  virtual bool IsPlaying();
  virtual bool IsPaused();
  virtual qint32 GetColorKey();  // -99: no overlay colour key
  virtual qint32 GetAspectMode();
  virtual void SetAspectMode(qint32 mode);
  virtual void SetFullScreen(bool on);
  virtual void SetSpeed(qint32 thousandths);
  virtual qint32 AddStartOffset(qint32 ms);
  virtual qint32 RemoveStartOffset(qint32 ms);
  virtual qint32 SetTimeFormat(bool frames);
  // The sound held back past the stop plays on (engines that hold at stops).
  virtual void ReleaseStopHold();

 protected:
  // The rule of the engines without a seeking interface of their own: record
  // the stop in the player, then seek with SeekMs on currentFlags 1 to 3.
  qint32 SetPositionsBySeek(qint32 currentFlags, qint32 stopFlags, qint64 current, qint64 stop);

  Tmp_base &m_owner;
};
