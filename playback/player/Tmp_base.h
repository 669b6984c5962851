#pragma once

#include "foundation/BusyGuard.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class IDxPlayerWindow;
class IMainTimer;
class IPlayerHost;
class IRepeatHandler;
class ISentenceNav;
class TMpEndTCheck;
class TPlayerClock;
class Tmp_base_fun;

// Engine kinds (Tmp_base::Engine).
constexpr quint8 kEngineDirectShow = 0;
constexpr quint8 kEngineRealMedia = 1;
constexpr quint8 kEngineFlash = 2;
constexpr quint8 kEngineBass = 3;
constexpr quint8 kEngineDvd = 4;

// Repeat modes (Tmp_base::RepeatMode).
constexpr quint8 kRepeatNormal = 0;
constexpr quint8 kRepeatAbKey = 1;
constexpr quint8 kRepeatAb3Key = 2;
constexpr quint8 kRepeatSentence = 3;
constexpr quint8 kRepeatPauseAtEnd = 4;

constexpr qint32 kNoColorKey = -99;
constexpr qint32 kEndlessRepeats = 2147483647;

// What kind of media is open, from its name and header; the engine choice
// follows it.
struct TMediaKind {
  bool IsRmvb = false;
  bool IsRealFamily = false;  // any RealMedia file
  bool IsRm = false;
  bool IsSwf = false;
  bool IsDvd = false;
  bool IsVob = false;
  bool IsIfo = false;
  bool IsMp3 = false;
};

// Where the open of a medium stands. The phases are ordered, and a later one
// holds what the earlier ones promise: from Opening on the engine holds the
// file (FileOpen), Ready adds that the study is prepared and playing may
// start; Requested and Opening are the open flow at work (Opening), when the
// main timer and the watchdog keep still. A failed or empty open, and the
// close, go back to Idle.
enum class TOpenPhase : quint8 {
  Idle,       // no medium open
  Requested,  // an open request runs: the old medium is saved and closed
  Opening,    // the engine holds the new file; the study is being prepared
  Ready,      // open and ready to play
};

// The open file and what is known about it.
struct TOpenState {
  QString FileName;  // the medium being opened or open: the one media path
  quint8 OpenSource = 0;
  TOpenPhase Phase = TOpenPhase::Idle;
  bool Ready() const { return Phase == TOpenPhase::Ready; }
  bool FileOpen() const { return Phase >= TOpenPhase::Opening; }
  bool Opening() const { return Phase == TOpenPhase::Requested || Phase == TOpenPhase::Opening; }
  bool NothingPlayedYet = true;
  bool InputLocked = false;  // the engines' windows ignore keys and clicks
  qint64 DurationMs = -1;    // -1 until the engine was asked
  qint64 Duration100ns = 0;
  qint64 PendingStartMs = 0;
  qint32 ColorKeyCache = kNoColorKey;
};

// Where the player plays to and the marks of its last moves. The stop is set
// by every checked seek.
struct TPlayMarks {
  qint32 StopMs = 0;
  qint64 Stop100ns = 0;
  qint64 PlayFromMs = 0;      // where the last go-to by an offset started
  qint32 ResumeMarkMs = 0;    // where the last resume with rewind started
  bool SeekedMarker = false;  // set by every go-to, so a wait sees the learner moved
  qint32 ClickMs = -1;        // the waveform view's last clicked time; -1 none
  bool UserAction = false;    // set by every press in the waveform view
};

// The repeat state. The pause between plays is abandoned when RepeatMode,
// RepeatsLeft, SectionA or WaveLoop change during it.
struct TRepeatState {
  qint32 SectionA = -1;
  qint32 SectionB = -1;
  quint8 RepeatMode = kRepeatSentence;
  qint32 RepeatsLeft = -1;
  qint32 PauseMs = 0;
  qint32 RepeatCount = 2;
  bool SkipNoDialog = false;
  bool PauseAtLoopEnd = false;
  qint32 AbKeyState = -1;  // -1: the next press starts a new cycle
  qint32 Ab3KeyState = -1;
  bool WaveLoop = false;  // the waveform view's selection loops
  qint32 WaveLoopStart = 0;
  qint32 WaveLoopEnd = 0;
  qint32 RewindMs = 0;  // a resume starts this much earlier
  bool AutoRewind = true;
  bool FollowReadActive = false;  // the follow-read window drives the ends
};

// Full screen, as the full-screen switch left it.
struct TScreenState {
  bool FullScreen = false;
  bool FullScreenBeforeOpen = false;
};

// The one player of the program: every part plays, pauses, seeks and asks
// positions through it, whatever engine plays the file. It keeps the play range
// and the repeat state, and acts at the end of each section by repeat mode.
// Times are signed ms; 100-ns values only feed the end-of-section watchdog.
// Main thread only. Its waits pump messages, so callers must expect re-entry;
// SetLocked(true) (while the program closes) turns every operation into a no-op and
// ends every wait.
class Tmp_base : public QObject {
 public:
  // Creates the adapter of an engine kind; nullptr when that engine is not
  // available (the player then plays through DirectShow). Kind 0 may be left to
  // the built-in DirectShow adapter by returning nullptr.
  using AdapterFactory = std::function<std::unique_ptr<Tmp_base_fun>(quint8 kind, Tmp_base &)>;

  explicit Tmp_base(AdapterFactory factory = {}, QObject *parent = nullptr);
  ~Tmp_base() override;

  // Collaborators, registered at start-up; the player never owns them.
  void SetHost(IPlayerHost *host) { m_host = host; }
  void SetMainTimer(IMainTimer *timer) { m_mainTimer = timer; }
  void SetSentenceNav(ISentenceNav *nav) { m_nav = nav; }
  void SetRepeatHandler(IRepeatHandler *handler) { m_repeat = handler; }
  void SetClock(TPlayerClock *clock);  // nullptr: the real clock
  TPlayerClock &Clock() { return *m_clock; }

  // Sender that marks a go-to from the waveform view's markers.
  static QObject *WaveMarkerSender();

  // Engine choice and opening.
  void SelectEngine(bool useRealMedia);
  void SetEngine(quint8 kind);
  qint32 OpenFile(const QString &path);
  void OpenDvd(const QString &path);
  void Close();
  // The Stop button: the engine lets the medium's stream go, the learner's
  // place stays (the position reads it); what plays or seeks next opens the
  // stream again there, or tells the learner it can't.
  void StopByUser(QObject *sender);
  bool Stopped() const { return m_stoppedAtMs >= 0; }
  void ResetMediaInfo();
  void ResetAll();

  // Queries.
  qint64 GetDuration();
  qint32 GetPosition();
  qint64 GetPosition100ns();
  bool IsPlaying();
  bool IsPaused();
  bool IsDirectShow() const;
  bool IsRealMedia() const;
  bool IsFlash() const;
  bool IsNearEnd(qint64 t) const { return t > m_open.DurationMs - 2; }
  bool PositionNearEnd() { return IsNearEnd(GetPosition()); }
  qint32 GetColorKey();

  // Transport.
  void Pause();
  void Play();
  void PauseByUser(QObject *sender);
  void PlayByUser(QObject *sender);
  void TogglePause(QObject *sender);
  void ResumeWithRewind(QObject *sender);
  void JumpSentence(qint32 kind);  // 0 next sentence, 1 previous, 2 toggle pause
  void SetSpeed(qint32 thousandths);
  void SetFullScreen(bool on);
  void SetAspectRatio(qint32 mode);
  qint32 FlashAddStartOffset(qint32 ms);
  qint32 FlashRemoveStartOffset(qint32 ms);
  void SetResumeMark(qint32 ms) { m_marks.ResumeMarkMs = ms; }

  // Seeking and ranges; every seek is a checked seek.
  void SetPositionsChecked(bool setCurrent, bool setStop, qint64 current, qint64 stop);
  void SeekTo(qint64 t) { SetPositionsChecked(true, false, t, 0); }
  void SetStopTime(qint64 stop) { SetPositionsChecked(false, true, 0, stop); }
  void SetSection(qint64 current, qint64 stop) { SetPositionsChecked(true, true, current, stop); }
  void ResetSectionToWhole() { SetSection(0, m_open.DurationMs); }
  void SetRepeatSection(qint32 a, qint32 b, qint32 repeats, qint32 pauseMs);
  void SectionFromHereToEnd();
  void GotoTime(bool play, QObject *sender, qint64 t, bool inSection = false,
                bool endWaveLoop = true);
  void GotoOffset(bool play, qint64 delta);
  void StepBy(bool forward, bool play);
  // restart: the press begins a new cycle, whatever the last one left.
  void ABKeyPress(bool restart = false);
  void AB3StepKeyPress(bool restart = false);
  void SetWaveSelLoop(QObject *sender, bool on, quint8 value);
  void SetLocked(bool on);
  // Records a section end set by an adapter: stopFlags 1 absolute, 2 relative
  // to the position; other flags leave the stop alone.
  void RecordStop(qint32 stopFlags, qint64 stop);

  // Message-pumping waits; both end at once when locked.
  void WaitMs(qint32 ms);
  void WaitMsRaw(qint32 ms) { WaitMs(ms); }

  // End of a section: endValue is the stop that was crossed or the media length.
  void OnSectionEnd(qint32 endValue);

  // The state, grouped; each group is changed only through the methods here.
  const TMediaKind &Kind() const { return m_kind; }
  void SetMediaKind(const TMediaKind &kind) { m_kind = kind; }
  const TOpenState &Open() const { return m_open; }
  void SetOpenPhase(TOpenPhase phase) { m_open.Phase = phase; }
  void SetInputLocked(bool on) { m_open.InputLocked = on; }
  // The open flow's marks of the file it opens.
  void SetFileName(const QString &path) { m_open.FileName = path; }
  void SetOpenSource(quint8 source) { m_open.OpenSource = source; }
  void SetNothingPlayedYet(bool on) { m_open.NothingPlayedYet = on; }
  void SetPendingStartMs(qint64 ms) { m_open.PendingStartMs = ms; }
  void SetFullScreenBeforeOpen(bool on) { m_screen.FullScreenBeforeOpen = on; }
  const TPlayMarks &Marks() const { return m_marks; }
  const TRepeatState &Repeat() const { return m_repeatState; }
  const TScreenState &Screen() const { return m_screen; }
  quint8 Engine() const { return m_engine; }
  bool IsLocked() const { return m_locked; }
  TMpEndTCheck &EndCheck() { return *m_endCheck; }
  Tmp_base_fun &Adapter() { return *m_current; }
  // Registered by the hidden player window while it exists.
  void SetDxWindow(IDxPlayerWindow *window) { m_dxWindow = window; }
  IDxPlayerWindow *DxWindow() const { return m_dxWindow; }
  // Time a checked seek waits after it landed.
  void SetSeekSettleMs(qint32 ms) { m_settleMs = ms; }
  qint32 SeekSettleMs() const { return m_settleMs; }

  // The repeat state's parts that stand alone.
  void SetRepeatMode(quint8 mode) { m_repeatState.RepeatMode = mode; }
  void SetRepeatCount(qint32 count) { m_repeatState.RepeatCount = count; }
  void SetPauseMs(qint32 ms) { m_repeatState.PauseMs = ms; }
  void SetSkipNoDialog(bool on) { m_repeatState.SkipNoDialog = on; }
  void SetPauseAtLoopEnd(bool on) { m_repeatState.PauseAtLoopEnd = on; }
  void SetRewindMs(qint32 ms) { m_repeatState.RewindMs = ms; }
  void SetAutoRewind(bool on) { m_repeatState.AutoRewind = on; }
  void SetFollowReadActive(bool on) { m_repeatState.FollowReadActive = on; }
  void SetWaveLoopRange(qint32 startMs, qint32 endMs);
  // The repeat section and its plays, leaving the play range and the pause alone.
  void SetRepeatRange(qint32 a, qint32 b, qint32 repeats);
  void SetPlayFrom(qint64 ms) { m_marks.PlayFromMs = ms; }
  void SetClickMs(qint32 ms) { m_marks.ClickMs = ms; }
  void SetUserAction(bool on) { m_marks.UserAction = on; }
  // The A-B key states as the waveform view's clicks leave them.
  void SetAbKeyStates(qint32 abKey, qint32 ab3Key) {
    m_repeatState.AbKeyState = abKey;
    m_repeatState.Ab3KeyState = ab3Key;
  }

  // Hooks the owners set.
  std::function<void(QObject *sender, quint8 value)> OnWaveLoopChanged;
  std::function<void(QObject *sender)> OnAfterGoto;
  // After each engine choice: the engines' own windows take or give back the
  // film panel (see TEngineWindows).
  std::function<void(quint8 engine)> OnWindowStep;

  // Re-entry markers: readable by all, set only by a guard.
  BusyFlag SectionEndBusy;
  BusyFlag SentenceNavBusy;  // while the subtitle bar steps between sentences
  BusyFlag ModeChanging;     // while the repeat handler changes the repeat mode

 private:
  bool ReopenStopped();
  void PollUntilNear(qint64 target);
  void LogSeek(const char *attempt, qint64 target);
  void GotoByMode(QObject *sender, qint64 t, bool inSection);
  void GotoInSentenceRepeat(qint64 t, bool inSection);

  // End-of-section steps.
  void OnSectionEndFollowRead(qint32 endValue);
  void LoopWaveSelection();
  void LoopWaveSelectionFollowRead();
  void EndInAbMode(qint32 endValue, qint32 &keyState, bool resetKeyAtEnd);
  void EndInSentenceRepeat(qint32 endValue);
  void EndInFollowReadPlan(qint32 endValue);
  void SyncWithMainTimer();
  void WaitThenPlay();
  bool WaitRepeatPause(qint32 ms);
  bool AtMediaEndAutoRewind(qint32 endValue, qint32 waitMs);
  void PlayOnPastStop();

  TMediaKind m_kind;
  TOpenState m_open;
  TPlayMarks m_marks;
  TRepeatState m_repeatState;
  TScreenState m_screen;
  quint8 m_engine = kEngineDirectShow;
  Tmp_base_fun *m_current = nullptr;
  bool m_locked = false;
  qint32 m_settleMs = 0;
  TMpEndTCheck *m_endCheck = nullptr;
  IDxPlayerWindow *m_dxWindow = nullptr;
  AdapterFactory m_factory;
  std::array<std::unique_ptr<Tmp_base_fun>, 5> m_adapters;
  std::unique_ptr<TPlayerClock> m_ownClock;
  TPlayerClock *m_clock = nullptr;
  IPlayerHost *m_host = nullptr;
  IMainTimer *m_mainTimer = nullptr;
  ISentenceNav *m_nav = nullptr;
  IRepeatHandler *m_repeat = nullptr;
  BusyFlag m_togglePauseBusy;
  BusyFlag m_jumpSentenceBusy;
  qint32 m_lastPolledMs = 0;
  qint32 m_stoppedAtMs = -1;  // where Stop let the stream go; -1: not stopped
  qint32 m_speed = 1000;      // thousandths, as last set
};
