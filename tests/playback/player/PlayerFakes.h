#pragma once

#include "foundation/UpwardServices.h"
#include "playback/player/IMainTimer.h"
#include "playback/player/IPlayerHost.h"
#include "playback/player/IRepeatHandler.h"
#include "playback/player/ISentenceNav.h"
#include "playback/player/TPlayerClock.h"
#include "playback/player/Tmp_base.h"
#include "playback/player/Tmp_base_fun.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// A clock the test advances: sleeps move virtual time, and each message pump
// runs the watchdog every 10 virtual ms (as its timer would) and any learner
// action due by then.
class FakeClock : public TPlayerClock {
 public:
  qint64 NowMs() override { return now; }
  void Sleep(qint32 ms) override {
    if (ms > 0) now += ms;
  }
  void PumpMessages() override;

  // Runs fn inside the first message pump at or after virtual time atMs.
  void At(qint64 atMs, std::function<void()> fn) { actions.emplace(atMs, std::move(fn)); }
  // Lets virtual time pass 1 ms at a time, pumping messages, until untilMs.
  void RunUntil(qint64 untilMs);

  qint64 now = 0;
  qint64 lastTick = 0;
  Tmp_base *player = nullptr;
  std::multimap<qint64, std::function<void()>> actions;
};

// An engine whose position runs with the fake clock while it plays. A seek lands
// at the target plus the next value of seekErrors (then exactly).
class FakeEngine : public Tmp_base_fun {
 public:
  FakeEngine(Tmp_base &owner, TPlayerClock &clock, QStringList &log, bool commonRule = false)
      : Tmp_base_fun(owner), m_clock(clock), m_log(log), m_commonRule(commonRule) {}

  qint64 GetDurationMs() override;
  qint32 GetPositionMs() override;
  void SeekMs(qint64 ms) override;
  qint64 GetPosition100ns() override { return qint64(GetPositionMs()) * 10000; }
  qint32 SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current, qint64 stop) override;
  void Pause() override;
  void Play() override;
  bool IsPlaying() override { return m_playing; }
  bool IsPaused() override { return !m_playing; }
  void ReleaseStopHold() override;
  // A BASS stream that ran to its end reports paused.
  void SetPausedAtEnd(bool on) { m_pausedAtEnd = on; }

  qint64 durationMs = 60000;
  qint32 durationAsked = 0;
  std::vector<qint32> seekErrors;
  qint32 calls = 0;  // every engine call, to prove a locked player leaves it alone

 private:
  qint32 Now() const { return static_cast<qint32>(m_clock.NowMs()); }
  void LandAt(qint64 target);

  TPlayerClock &m_clock;
  QStringList &m_log;
  bool m_commonRule;
  bool m_playing = false;
  bool m_pausedAtEnd = false;
  qint64 m_base = 0;
  qint64 m_since = 0;
};

// The main window as the player sees it: its controls, its main timer and its
// debug log (registered while the fake lives).
class FakeHost : public IPlayerHost, public IMainTimer, public IDebugLog {
 public:
  explicit FakeHost(QStringList &log) : m_log(log), m_previousLog(SetDebugLog(this)) {}
  ~FakeHost() override { SetDebugLog(m_previousLog); }
  FakeHost(const FakeHost &) = delete;
  FakeHost &operator=(const FakeHost &) = delete;
  // Registers the fake as the player's host and main timer.
  void Attach(Tmp_base &player) {
    player.SetHost(this);
    player.SetMainTimer(this);
  }

  void SetTimerMainEnabled(bool on) override { timerMainOn = on; }
  void SetPauseButton(QObject *, bool paused) override {
    m_log << (paused ? "button paused" : "button playing");
  }
  void enterRepMode(quint8 mode, bool reset) override {
    m_log << QStringLiteral("enterRepMode %1 %2").arg(mode).arg(reset);
  }
  void iniAfterSlideUp() override { m_log << "views follow"; }
  qint32 GetStepMs() override { return stepMs; }
  void WaitMainTimerIdle(qint32) override {}
  void TimerMainTimer() override { ++mainTimerTicks; }
  bool FreqFoldersBusy() override { return nextFileStarted; }
  void SetRmEngineEnabled(bool on) override { m_log << QStringLiteral("rm engine %1").arg(on); }
  void WriteDebugLine(const QString &line) override { debug << line; }

  bool timerMainOn = false;
  qint32 mainTimerTicks = 0;  // one per end of section that syncs with the main timer
  qint32 stepMs = 5000;
  bool nextFileStarted = false;
  QStringList debug;

 private:
  QStringList &m_log;
  IDebugLog *m_previousLog;
};

// The subtitle bar's sentence geometry over a list of sentences (start, end).
class FakeSentenceBar : public ISentenceNav {
 public:
  FakeSentenceBar(Tmp_base &player, QStringList &log) : m_player(player), m_log(log) {}

  void RepeatFromPosition(qint32 t) override;
  bool NextRangeIfNearEnd(qint32 t, qint32 &a, qint32 &b) override;
  qint32 SentenceEndForSeek(qint32 t) override;
  void JumpSentence(qint32 t, qint32 n) override;
  void StopAtSentenceEnd(bool play) override;
  void btnDlgNextClick(QObject *) override { m_log << "next sentence"; }
  void btnDlgPreClick(QObject *) override { m_log << "previous sentence"; }

  struct Row {
    qint32 start, end;
  };
  std::vector<Row> rows;

 private:
  int IndexAtTime(qint32 t) const;

  Tmp_base &m_player;
  QStringList &m_log;
};

class FakeRepeatHandler : public IRepeatHandler {
 public:
  explicit FakeRepeatHandler(QStringList &log) : m_log(log) {}
  bool PlanCycleRunning() override { return running; }
  bool HasCurrentAct() override { return hasAct; }
  qint32 DecreaseCurrentActPlays() override { return --plays; }
  void OnSegmentPlayed() override { m_log << "segment played"; }

  bool running = true;
  bool hasAct = true;
  qint32 plays = 3;

 private:
  QStringList &m_log;
};

// A player over the fakes; the log holds "<virtual ms> <event>" lines.
struct PlayerRig {
  // commonRule: the engines seek by the rule of the engines without a seeking
  // interface. Kinds in unavailable cannot be created.
  explicit PlayerRig(bool commonRule = false, std::vector<quint8> unavailable = {});

  // Opens a 60 s file, ready to play, with the engine at 0 and paused.
  void OpenReady();
  // Log lines that contain what, in order.
  QStringList Events(const QString &what) const;

  QStringList log;
  FakeClock clock;
  std::unique_ptr<Tmp_base> player;
  FakeEngine *engine = nullptr;  // the DirectShow one
  std::map<quint8, FakeEngine *> engines;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<FakeSentenceBar> bar;
  std::unique_ptr<FakeRepeatHandler> repeat;
};
