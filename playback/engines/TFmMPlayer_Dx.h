#pragma once

#include "platform/dshow/Interfaces.h"
#include "playback/graph/TAStreamShifter.h"
#include "playback/player/IDxPlayerWindow.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class IDxWindowHost;
class QTimer;
class TDSVideoWindowEx2;
class TFilterRegManager;
class Tmp_base;
class TvobFtHandle_green;

// The hidden DirectShow player window: the filter graph that plays the open
// file, the video area and the audio processing (channel order, then tempo).
// It registers itself with the player as its DirectShow engine. Main thread.
class TFmMPlayer_Dx : public QWidget, public IDxPlayerWindow {
 public:
  explicit TFmMPlayer_Dx(Tmp_base &player, QWidget *parent = nullptr);
  ~TFmMPlayer_Dx() override;

  void SetHost(IDxWindowHost *host) { m_host = host; }
  // The video window moves onto the panel and fills it (the main window's film
  // panel, at start-up).
  void AttachVideo(QWidget *panel);

  qint64 GetDurationMs() override;
  qint32 GetPositionMs() override;
  qint64 GetPosition100ns() override;
  qint32 SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current, qint64 stop) override;
  void ReleaseStopHold() override;
  void GraphPause() override;
  void Play() override;
  void Stop() override;
  qint32 OpenFile(const QString &path) override;
  bool GraphRunning() override;
  bool GraphPaused() override;
  // Picture-size modes: 0 letterbox, 1 original size, 2 crop, 3 stretched.
  qint32 GetAspectMode() override;
  void SetAspectMode(qint32 mode) override;
  void SetFullScreen(bool on) override;
  void SetSpeed(qint32 thousandths) override;
  qint32 SetTimeFormat(bool frames) override;

  // Mode 1 plays the left channel on every output, any other mode but 0 the
  // right one; false (nothing changed) for mono streams, mode 0, or while
  // another engine plays. Whether the channel order is on.
  bool SetChannelMode(qint32 mode);

  // A click on the video in full screen: left next sentence, right previous,
  // middle pause toggle. Clicks outside full screen do nothing.
  void SwitchSentence(Qt::MouseButton button);
  // The full-screen hot key: only for ready media that is not Flash, and only
  // into full screen when the media has a picture.
  void ToggleFullScreenKey();
  // Only while DirectShow plays: switches to the audio stream at index and
  // plays on from 500 ms back.
  void SelectAudioStream(qint32 index);

  // The filter manager lives from the first DVD file until the program closes.
  bool EnsureFilterManager();
  void FreeFilterManager();
  // True, after making the filter manager for ".vob" and ".ifo" files.
  bool NeedsFilterManager(const QString &path);
  void FreeAndNil_greenFilter();

  QPointer<TDSVideoWindowEx2> DSVideoWindowEx21;
  ComPtr<IFilterGraph2> FilterGraph1;  // the open file's graph; empty while none is open
  QTimer *tmrDsOpenfile;
  QTimer *tmr_switchAudioStream;
  bool HasVideo = false;
  TAStreamShifter StreamChooser;
  std::unique_ptr<TvobFtHandle_green> IfoChain;

 private:
  static void OnGraphEvent(void *context, long code, intptr_t param1, intptr_t param2);
  void FilterGraph1GraphComplete();
  void DSVideoWindowEx21MouseDown(Qt::MouseButton button);
  void tmr_switchAudioStreamTimer();
  HRESULT RenderMedia(const QString &path);
  HRESULT RenderIfo(const QString &path);
  bool NewGraph();
  IMediaSeeking *Seeking();
  qint32 GraphState();
  qint32 StreamChannels();
  void ApplyDsp();

  Tmp_base &m_player;
  IDxWindowHost *m_host = nullptr;
  std::unique_ptr<TFilterRegManager> m_filterManager;
  ComPtr<IBaseFilter> DSPackDCDSPFilter;
  ComPtr<IMediaSeeking> SeekingCache;
  qint32 m_tempo = 1000;
  bool m_channelOn = false;
  qint32 m_channelSource = 0;
};
