#pragma once

#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/waveview/TLayerLine.h"
#include "audio_analysis/waveview/TWavSrtPt.h"
#include "foundation/BusyGuard.h"
#include "subtitles/TSrtHandle_base.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class IWaveViewHost;
class QWidget;
class TLayerSrt;
class TLayerWave;
class Tmp_base;

// The waveform view's manager: the picture of the open media, the wave, mark
// and line layers, and the drawing at a media time. Main thread; its draws
// pump events in places, and guards make a nested call return at once.
class TWFPManager : public QObject {
 public:
  static constexpr qint32 kDefaultGain = 32;
  static constexpr int kWaitMs = 3000;

  TWFPManager(Tmp_base &player, IWaveViewHost &host, QWidget *panel);
  ~TWFPManager() override;

  // The current handle of the subtitle pool, for the mark layer.
  void BindSubtitleHandle();
  void BindHandle(TSrtHandle_base *handle);
  bool Load(const QString &fileName);
  bool LoadPicture(const QString &fileName);
  void SetGain(qint32 gain);
  qint32 Gain() const { return m_gain; }
  bool IsLoaded() const { return m_loaded; }
  void ResetLayers();
  void DrawAtMediaPos();
  void Draw(qint64 t, bool force);
  void PageMove(bool forward);
  // 5 page forward, 6 page back, 7 go to `t` (pausing again when the player
  // was paused and `flag` is 0), 8 pause by user.
  void HandleCommand(int kind, qint64 t, int flag);
  void CalcSentencePoints();
  // Resampled to the new width and redrawn.
  void OnResize();

  // Conversions between columns and media times on the page showing.
  qint64 XToTime(int x) const;
  int TimeToX(qint64 t) const;
  qint64 PageEndTime() const;
  // Media time to the picture's time (the Flash engine shifts them).
  qint64 ToWaveTime(qint64 t) const;
  qint64 FromWaveTime(qint64 t) const;
  // The columns of the highlighted range; false when none is highlighted.
  bool HighlightRange(qint64 &xA, qint64 &xB) const;

  bool MediaOpen() const;
  bool SubtitlesOpening() const;

  TwaveformPicInfo &Picture() { return m_picture; }
  const TwaveformPicInfo &Picture() const { return m_picture; }
  TLayerWave &Wave() { return *m_wave; }
  TLayerSrt &Marks() { return *m_marks; }
  TLayerLine &Line() { return m_line; }
  TWavSrtPt &Points() { return m_points; }
  Tmp_base &Player() { return m_player; }
  IWaveViewHost &Host() { return m_host; }
  TSrtHandle_base *Handle() const { return m_handle; }
  QString FileName() const { return m_fileName; }

  quint32 WaveColor = 0xFF0000FF;

 private:
  // Waits, pumping events, while `flag` is busy; false on time-out.
  void redrawMarks();

  Tmp_base &m_player;
  IWaveViewHost &m_host;
  TwaveformPicInfo m_picture;
  TLayerWave *m_wave;  // owned by the panel
  std::unique_ptr<TLayerSrt> m_marks;
  TLayerLine m_line;
  TWavSrtPt m_points;
  QPointer<TSrtHandle_base> m_handle;
  QString m_fileName;
  qint32 m_gain = kDefaultGain;
  bool m_loaded = false;
  BusyFlag m_drawing;
};
