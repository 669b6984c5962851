#include "playback/engines/TFmMPlayer_Dx.h"

#include "foundation/ProgramPaths.h"
#include "foundation/UpwardServices.h"
#include "platform/dshow/ClassTable.h"
#include "platform/dshow/MediaType.h"
#include "platform/dshow/Uuids.h"
#include "platform/filters/AudioStopHold.h"
#include "platform/filters/FilterClasses.h"
#include "platform/filters/IDspFilter.h"
#include "platform/filters/SystemFilters.h"
#include "playback/engines/IDxWindowHost.h"
#include "playback/engines/TDSVideoWindowEx2.h"
#include "playback/graph/BuiltinFilters.h"
#include "playback/graph/FilterFolders.h"
#include "playback/graph/GraphRoutines.h"
#include "playback/graph/TFilterRegManager.h"
#include "playback/graph/TvobFtHandle_green.h"
#include "playback/player/Tmp_base.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

constexpr qint64 k100nsPerMs = 10000;
constexpr qint64 kStreamSwitchBackMs = 500;

// Holds back repaints of a widget while a step changes several things at once.
class UpdatesLock {
 public:
  explicit UpdatesLock(QWidget *widget) : m_widget(widget), m_was(widget->updatesEnabled()) {
    m_widget->setUpdatesEnabled(false);
  }
  ~UpdatesLock() { m_widget->setUpdatesEnabled(m_was); }
  UpdatesLock(const UpdatesLock &) = delete;
  UpdatesLock &operator=(const UpdatesLock &) = delete;

 private:
  QWidget *m_widget;
  bool m_was;
};

}  // namespace

TFmMPlayer_Dx::TFmMPlayer_Dx(Tmp_base &player, QWidget *parent)
    : QWidget(parent), m_player(player) {
  setObjectName(QStringLiteral("FmMPlayer_Dx"));
  DSVideoWindowEx21 = new TDSVideoWindowEx2(this);
  DSVideoWindowEx21->setObjectName(QStringLiteral("DSVideoWindowEx21"));
  DSVideoWindowEx21->OnMouseDown = [this](Qt::MouseButton b) { DSVideoWindowEx21MouseDown(b); };
  tmrDsOpenfile = new QTimer(this);
  tmrDsOpenfile->setObjectName(QStringLiteral("tmrDsOpenfile"));
  tmrDsOpenfile->setSingleShot(true);
  connect(tmrDsOpenfile, &QTimer::timeout, this, [] { QCoreApplication::processEvents(); });
  tmr_switchAudioStream = new QTimer(this);
  tmr_switchAudioStream->setObjectName(QStringLiteral("tmr_switchAudioStream"));
  tmr_switchAudioStream->setInterval(200);
  connect(tmr_switchAudioStream, &QTimer::timeout, this,
          &TFmMPlayer_Dx::tmr_switchAudioStreamTimer);
  RegisterSystemFilters();
  if (FilterProgramFolder().isEmpty() && !ProgramDir.isEmpty())
    SetUpBuiltinFilters(ProgramDir, UserDir);
  m_player.SetDxWindow(this);
}

// The video window may sit on the main window's panel or be a window of its own
// (full screen): it goes with this form either way.
TFmMPlayer_Dx::~TFmMPlayer_Dx() {
  if (m_player.DxWindow() == this) m_player.SetDxWindow(nullptr);
  Stop();
  delete DSVideoWindowEx21.data();
}

void TFmMPlayer_Dx::AttachVideo(QWidget *panel) {
  if (DSVideoWindowEx21) DSVideoWindowEx21->PlaceOnPanel(panel);
}

IMediaSeeking *TFmMPlayer_Dx::Seeking() {
  if (!SeekingCache && FilterGraph1)
    SeekingCache = FilterGraph1.as<IMediaSeeking>(IID_IMediaSeeking);
  return SeekingCache.get();
}

qint64 TFmMPlayer_Dx::GetDurationMs() {
  int64_t duration = 0;
  if (!Seeking() || FAILED(Seeking()->GetDuration(&duration))) return 0;
  return duration / k100nsPerMs;
}

qint32 TFmMPlayer_Dx::GetPositionMs() {
  return static_cast<qint32>(GetPosition100ns() / k100nsPerMs);
}

qint64 TFmMPlayer_Dx::GetPosition100ns() {
  int64_t position = 0;
  if (!Seeking() || FAILED(Seeking()->GetCurrentPosition(&position))) return 0;
  return position;
}

// The graph's own stop is never set (it would end the stream): the
// end-of-section watchdog finds the end, and the audio path holds back what
// lies past a stop before the media end until the end step has decided.
qint32 TFmMPlayer_Dx::SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                   qint64 stop) {
  m_player.RecordStop(stopFlags, stop);
  if (stopFlags != 0)
    SetGraphStopHold(FilterGraph1.get(), m_player.Marks().Stop100ns < m_player.Open().Duration100ns
                                             ? m_player.Marks().Stop100ns
                                             : kNoStopHold);
  if (currentFlags < 1 || currentFlags > 3 || !Seeking()) return 0;
  int64_t target = current * k100nsPerMs;
  return Seeking()->SetPositions(&target, uint32_t(currentFlags) | AM_SEEKING_NoFlush, nullptr,
                                 AM_SEEKING_NoPositioning);
}

void TFmMPlayer_Dx::ReleaseStopHold() { ReleaseGraphStopHold(FilterGraph1.get()); }

void TFmMPlayer_Dx::GraphPause() {
  if (FilterGraph1) FilterGraph1.as<IMediaControl>(IID_IMediaControl)->Pause();
}

void TFmMPlayer_Dx::Play() {
  if (!FilterGraph1) return;
  FilterGraph1.as<IMediaControl>(IID_IMediaControl)->Run();
  // Running restarts every branch's renderer.
  if (StreamChooser.IsBranchMode()) StreamChooser.MuteOtherBranches(StreamChooser.ChosenStream());
}

// The chooser and the DVD chain hold the graph: both let go of it here.
void TFmMPlayer_Dx::Stop() {
  tmr_switchAudioStream->stop();
  StreamChooser.ClearLists();
  if (!FilterGraph1) return;
  FilterGraph1.as<IMediaControl>(IID_IMediaControl)->Stop();
  FilterGraph1.as<IMediaEventEx>(IID_IMediaEventEx)->SetNotifyCallback(nullptr, nullptr);
  SeekingCache.reset();
  DSPackDCDSPFilter.reset();
  FilterGraph1.reset();
  if (DSVideoWindowEx21) DSVideoWindowEx21->LeaveGraph();
}

qint32 TFmMPlayer_Dx::GraphState() {
  FILTER_STATE state = State_Stopped;
  if (FilterGraph1) FilterGraph1.as<IMediaControl>(IID_IMediaControl)->GetState(0, &state);
  return state;
}

bool TFmMPlayer_Dx::GraphRunning() { return GraphState() == State_Running; }

bool TFmMPlayer_Dx::GraphPaused() { return GraphState() == State_Paused; }

qint32 TFmMPlayer_Dx::OpenFile(const QString &path) {
  Stop();  // the old graph goes before the DVD chain's filter files
  FreeAndNil_greenFilter();
  const HRESULT hr = m_player.Kind().IsIfo ? RenderIfo(path) : RenderMedia(path);
  HasVideo =
      DSVideoWindowEx21 && GraphHasVideo(FilterGraph1.get(), DSVideoWindowEx21->objectName());
  StreamChooser.Scan(FilterGraph1.get(), 0);
  if (m_host)
    m_host->ShowAudioStreamMenu(StreamChooser.StreamCount(), StreamChooser.DisplayNames());
  tmrDsOpenfile->start(100);
  return hr;
}

// The DVD chain stops quietly at its first missing filter file, so the open
// counts as failed unless the picture reached the video window.
HRESULT TFmMPlayer_Dx::RenderIfo(const QString &path) {
  if (!NewGraph()) return E_FAIL;
  IfoChain = std::make_unique<TvobFtHandle_green>();
  IfoChain->BuildChain(FilterGraph1.get(), path);
  const bool rendered =
      DSVideoWindowEx21 && GraphHasVideo(FilterGraph1.get(), DSVideoWindowEx21->objectName());
  return rendered ? S_OK : VFW_E_CANNOT_RENDER;
}

// The program's own filters first; when they cannot play the file, a fresh
// graph rendered by the system's filters.
HRESULT TFmMPlayer_Dx::RenderMedia(const QString &path) {
  const QString keepName = DSVideoWindowEx21 ? DSVideoWindowEx21->objectName() : QString();
  if (!NewGraph()) return E_FAIL;
  const HRESULT hr = RenderWithBuiltinFilters(path, FilterGraph1.get(), keepName, true);
  if (SUCCEEDED(hr) || !NewGraph()) return hr;
  return FilterGraph1->RenderFile(path.toStdU16String().c_str(), nullptr);
}

// An empty graph holding the audio processing and the video window's renderer,
// so rendering routes the audio and the picture through them.
bool TFmMPlayer_Dx::NewGraph() {
  Stop();
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                   FilterGraph1.putVoid());
  if (!FilterGraph1) return false;
  FilterGraph1.as<IMediaEventEx>(IID_IMediaEventEx)
      ->SetNotifyCallback(&TFmMPlayer_Dx::OnGraphEvent, this);
  CoCreateInstance(CLSID_SnvDspFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   DSPackDCDSPFilter.putVoid());
  if (DSPackDCDSPFilter) FilterGraph1->AddFilter(DSPackDCDSPFilter.get(), u"DSP");
  ApplyDsp();
  if (DSVideoWindowEx21) DSVideoWindowEx21->AddToGraph(FilterGraph1.get());
  return true;
}

void TFmMPlayer_Dx::OnGraphEvent(void *context, long code, intptr_t, intptr_t) {
  if (code == EC_COMPLETE) static_cast<TFmMPlayer_Dx *>(context)->FilterGraph1GraphComplete();
}

void TFmMPlayer_Dx::FilterGraph1GraphComplete() {
  if (m_player.Open().Ready()) m_player.OnSectionEnd(m_player.GetPosition());
}

// The codes follow the picture-size actions in their order, so each action
// shows what its caption says.
qint32 TFmMPlayer_Dx::GetAspectMode() {
  return DSVideoWindowEx21 ? DSVideoWindowEx21->aspectMode() : VideoWidget::Letterbox;
}

void TFmMPlayer_Dx::SetAspectMode(qint32 mode) {
  if (DSVideoWindowEx21 && mode >= VideoWidget::Letterbox && mode <= VideoWidget::Stretch)
    DSVideoWindowEx21->setAspectMode(static_cast<VideoWidget::AspectMode>(mode));
}

void TFmMPlayer_Dx::SetFullScreen(bool on) {
  if (DSVideoWindowEx21) DSVideoWindowEx21->SetFullScreen(on);
}

void TFmMPlayer_Dx::DSVideoWindowEx21MouseDown(Qt::MouseButton button) { SwitchSentence(button); }

void TFmMPlayer_Dx::SwitchSentence(Qt::MouseButton button) {
  if (!m_player.Screen().FullScreen) return;
  qint32 kind = -1;
  if (button == Qt::LeftButton) kind = 0;
  if (button == Qt::RightButton) kind = 1;
  if (button == Qt::MiddleButton) kind = 2;
  if (kind < 0) return;
  UpdatesLock lock(this);
  m_player.JumpSentence(kind);
  if (m_host) m_host->RefreshAfterSentenceClick();
}

// A switched stream may report its position afresh until it is heard, so the
// half second back is counted from where the old stream was.
void TFmMPlayer_Dx::SelectAudioStream(qint32 index) {
  if (!m_player.IsDirectShow()) return;
  const qint64 fromMs = m_player.GetPosition();
  StreamChooser.SelectStream(index);  // in branch mode this only stores the choice
  const bool switched = StreamChooser.CurrentMode() == TAStreamShifter::kStreamSelect ||
                        (StreamChooser.IsBranchMode() && !StreamChooser.Branches().empty());
  if (!switched) return;
  m_player.GotoOffset(true, fromMs - m_player.GetPosition() - kStreamSwitchBackMs);
  if (StreamChooser.IsBranchMode()) tmr_switchAudioStream->start();
}

// A branch that never starts keeps the timer going.
void TFmMPlayer_Dx::tmr_switchAudioStreamTimer() {
  const int chosen = StreamChooser.ChosenStream();
  if (!StreamChooser.BranchReady(chosen)) return;
  tmr_switchAudioStream->stop();
  if (StreamChooser.IsBranchMode()) StreamChooser.MuteOtherBranches(chosen);
}

bool TFmMPlayer_Dx::EnsureFilterManager() {
  if (!m_filterManager) m_filterManager = std::make_unique<TFilterRegManager>();
  return m_filterManager->Register();
}

void TFmMPlayer_Dx::FreeFilterManager() {
  if (!m_filterManager) return;
  m_filterManager->Unregister();
  m_filterManager.reset();
}

bool TFmMPlayer_Dx::NeedsFilterManager(const QString &path) {
  const QString resolved = m_host ? m_host->ResolveMediaPath(path) : path;
  const QString ext = QFileInfo(resolved).suffix().toLower();
  if (ext == QLatin1String("vob") || ext == QLatin1String("ifo")) return EnsureFilterManager();
  return true;
}

void TFmMPlayer_Dx::FreeAndNil_greenFilter() { IfoChain.reset(); }

void TFmMPlayer_Dx::ToggleFullScreenKey() {
  if (!m_host || !m_player.Open().Ready() || m_player.IsFlash()) return;
  if (m_player.Screen().FullScreen || CurrentMediaHasVideo()) m_host->FlipFullScreen();
}

void TFmMPlayer_Dx::SetSpeed(qint32 thousandths) {
  m_tempo = thousandths;
  ApplyDsp();
}

qint32 TFmMPlayer_Dx::SetTimeFormat(bool frames) {
  if (!Seeking()) return E_FAIL;
  return Seeking()->SetTimeFormat(frames ? &TIME_FORMAT_FRAME : &TIME_FORMAT_MEDIA_TIME);
}

bool TFmMPlayer_Dx::SetChannelMode(qint32 mode) {
  if (!m_player.IsDirectShow()) return false;
  m_channelOn = mode != 0 && StreamChannels() > 1;
  m_channelSource = mode == 1 ? 0 : 1;
  ApplyDsp();
  return m_channelOn;
}

// Channels of the stream that enters the audio processing; 0 when unknown.
qint32 TFmMPlayer_Dx::StreamChannels() {
  if (!DSPackDCDSPFilter) return 0;
  ComPtr<IEnumPins> pins;
  if (FAILED(DSPackDCDSPFilter->EnumPins(pins.put()))) return 0;
  IPin *pin = nullptr;
  ULONG got = 0;
  while (pins->Next(1, &pin, &got) == S_OK) {
    ComPtr<IPin> p = ComPtr<IPin>::adopt(pin);
    PIN_DIRECTION dir;
    AM_MEDIA_TYPE mt{};
    if (FAILED(p->QueryDirection(&dir)) || dir != PINDIR_INPUT) continue;
    if (FAILED(p->ConnectionMediaType(&mt))) return 0;
    qint32 channels = 0;
    if (mt.pbFormat && mt.cbFormat >= sizeof(WAVEFORMATEX))
      channels = reinterpret_cast<const WAVEFORMATEX *>(mt.pbFormat)->nChannels;
    FreeMediaType(mt);
    return channels;
  }
  return 0;
}

// Processing runs only while a stage is on; the channel order works whether or
// not the speed was ever changed.
void TFmMPlayer_Dx::ApplyDsp() {
  if (!DSPackDCDSPFilter) return;
  auto dsp = DSPackDCDSPFilter.as<IDspFilter>(IID_IDspFilter);
  dsp->put_Tempo(m_tempo);
  dsp->put_ChannelOrder(m_channelOn, m_channelSource, m_channelSource);
  dsp->put_DSPEnabled(m_tempo != 1000 || m_channelOn);
}
