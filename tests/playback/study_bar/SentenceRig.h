/*
 * Fakes for the interfaces that the sentence bar and the repeat handler call, and a rig that joins
 * them to a real player. What the bar or handler sets is kept in public fields or logged, and a
 * test writes other fields to steer the answers it gets. The rig's constructor does all the
 * wiring, and after that time moves on only while RunUntil or RunFor is running, since both the Qt
 * timers and the bar's ticks depend on them.
 */
#pragma once

#include "playback/player/Tmp_base.h"
#include "playback/study_bar/IFollowReadWindow.h"
#include "playback/study_bar/IMainSubtitle.h"
#include "playback/study_bar/INoteLinks.h"
#include "playback/study_bar/IRepeatHost.h"
#include "playback/study_bar/ISentenceViews.h"
#include "playback/study_bar/ISrtBarControls.h"
#include "playback/study_bar/ISrtBarHost.h"
#include "playback/study_bar/IWaveView.h"
#include "playback/study_bar/TRepHandle.h"
#include "playback/study_bar/TSrtBarSentence.h"
#include "subtitles/TsrtH_Pool.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The main window as the subtitle bar sees it: its controls, its steps after
// the bar's, and the main subtitle.
class FakeBarHost : public ISrtBarHost, public ISrtBarControls, public IMainSubtitle {
 public:
  bool MainSubtLoaded() override { return loaded; }
  bool MainSubtitleHidden() override { return mainHidden; }
  void SetHideMainSubtitle(bool hidden) override { mainHidden = hidden; }
  double ShowTimeProlongSec() override { return prolongSec; }
  double PrevJumpGapSec() override { return prevJumpGapSec; }
  // Hidden is the odd state of hideTag: the first toggle makes it 1 and hides, the second makes it
  // 2 and shows again. ToggleHideSub counts first and so returns the new state.
  bool HideSubChecked() override { return hideTag % 2 == 1; }
  bool ToggleHideSub() override { return ++hideTag % 2 == 1; }
  void ResetHideSub() override { hideTag = 0; }
  // line indexes hidden directly, so it must be 0 to 2.
  bool LineHidden(int line) override { return hidden[line]; }
  bool UseAAText() override { return false; }
  void EnableSubtitleActions(bool on) override { actionsEnabled = on; }
  void FitSubtitleBarHeight() override {}
  void FocusNoteAfterNavigation(QObject *, bool) override {}
  void DictionaryFollow(const QString &text) override {
    // The text is stored before the hook runs, so shown can already find it as the last entry of
    // dictionary.
    dictionary << text;
    if (shown) shown(text);
  }

  bool loaded = true;
  bool mainHidden = false;
  double prolongSec = 2;
  double prevJumpGapSec = 1;
  int hideTag = 0;
  bool hidden[3] = {false, false, false};
  bool actionsEnabled = false;
  QStringList dictionary;
  std::function<void(const QString &text)> shown;  // each text the bar draws, as it draws it
};

class FakeViews : public ISentenceViews, public INoteLinks {
 public:
  void TimeTagsAt(qint32) override {}
  void PositionFollowed(qint32 t, std::optional<int> row) override {
    // A position that belongs to no row is logged as row -1.
    log << QStringLiteral("follow %1 row %2").arg(t).arg(row.value_or(-1));
  }
  void SentenceStarted(qint32, const TSentenceCursor &, bool) override {}
  int NoteBlockAtTime(qint32, qint32 &) override { return 0; }
  void NoteOnLinkClicked(int, qint32) override {}
  bool NoteHasCommandBetween(qint32 a, qint32 b) override {
    // The range is open at a and closed at b. With commandAt = 3000, the range 2950 to 3000 has
    // the command and 3000 to 3050 does not, so adjoining ranges report it once. A negative
    // commandAt stands for no command.
    return commandAt >= 0 && a < commandAt && commandAt <= b;
  }
  void InsertNoteAtTime(qint32, QObject *) override {}

  qint32 commandAt = -1;
  QStringList log;
};

class FakeRepeatHost : public IRepeatHost, public IWaveView {
 public:
  void CheckModeAction(quint8 mode) override { checked = mode; }
  quint8 CheckedModeAction() override { return checked; }
  // mode indexes captions, so it must be 0 to 4.
  QString ModeActionCaption(quint8 mode) override { return captions[mode]; }
  void SetModeButtonTag(quint8 tag) override { buttonTag = tag; }
  void SetModeButtonCaption(const QString &caption, bool aqua) override {
    buttonCaption = caption;
    buttonAqua = aqua;
  }
  bool IgnoreNoDialogChecked() override { return false; }
  bool SentAutoPauseChecked() override { return false; }
  void SetRepeatCountTag(qint32 count) override { countTag = count; }
  int PauseItemIndex() override { return pauseIndex; }
  QString PauseItemText() override { return pauseText; }
  void SetPauseBoxVisible(bool on) override { pauseBoxVisible = on; }
  void SetSentenceButtonsEnabled(bool on) override { sentenceButtons = on; }
  void SetEditorAutoPauseDown(bool down) override { editorAutoPause = down; }
  void RepaintWaveLayer() override {}
  void ResetWaveView() override {}

  quint8 checked = 0;
  QString captions[5] = {"Normal.", "A-B repeat.", "A-B step.", "Sentence repeat", "Pause at end"};
  quint8 buttonTag = 0;
  QString buttonCaption;
  bool buttonAqua = false;
  qint32 countTag = 0;
  // Index and text describe one pause item together; 1 with "0.5" gives a pause of 500 ms.
  int pauseIndex = 1;
  QString pauseText = "0.5";
  bool pauseBoxVisible = false;
  bool sentenceButtons = false;
  bool editorAutoPause = false;
};

// Logs "<ms since start> <call>"; the voice playback ends on its own after
// voiceMs through the controller's OnMyVoicePlayed.
class FakeFollowReadWindow : public IFollowReadWindow {
 public:
  // The clock starts with the window, so the times in the log share one origin and can be
  // subtracted from each other.
  FakeFollowReadWindow() { clock.start(); }
  bool Showing() override { return true; }
  bool PlanSwitchOn() override { return planSwitch; }
  void SetCaption(const QString &text) override {
    // Clearing the caption leaves no entry, which keeps the call sequences that tests compare free
    // of it.
    if (!text.isEmpty()) Log("caption " + text);
  }
  void StopRecordingAndVoice() override {}
  bool SetRecordSwitch(bool on) override {
    // A busy recorder refuses to start: recording stays false and the result is false. Switching
    // off succeeds whether it is busy or not.
    recording = on && !recorderBusy;
    return !recorderBusy || !on;
  }
  bool RecordSwitchOn() override { return recording; }
  void ClickPlayMyVoice() override;
  void SetMediaSwitchOff() override { Log("media switch off"); }
  void ClearMyVoiceWave() override {}
  qint32 MediaBoxBeginMarginMs() override { return 500; }
  void SetMediaSoundRange(qint32, qint32) override {}
  // The first space parts the time from the call. Tests split the line there, so the time must
  // stay a plain number.
  void Log(const QString &what) { log << QStringLiteral("%1 %2").arg(clock.elapsed()).arg(what); }

  bool planSwitch = true;
  bool recorderBusy = false;
  bool recording = false;
  qint32 voiceMs = 50;
  std::function<void()> voicePlayed;
  QElapsedTimer clock;
  QStringList log;
};

// The tones MP3 (10 s) open in the BASS engine of a real player, a subtitle
// written for it in the pool, and the bar and repeat handler over fakes.
struct SentenceRig {
  // srt is the subtitle text itself, not a path; it is written as UTF-8 to a file in dir.
  explicit SentenceRig(const QString &srt);
  ~SentenceRig();

  // Pumps messages and ticks the bar every 50 ms (as the main timer does)
  // until done() or the timeout; false on timeout.
  bool RunUntil(const std::function<bool()> &done, qint32 timeoutMs);
  void RunFor(qint32 ms);

  QTemporaryDir dir;
  // True only if the constructor ran to its end and the main subtitle holds at least one sentence.
  bool ready = false;
  std::unique_ptr<Tmp_base> player;
  std::unique_ptr<TsrtH_Pool> pool;
  // The fakes stand before bar and rep, which are given pointers to them. Members are destroyed in
  // reverse order, so the fakes last longer.
  FakeBarHost host;
  FakeViews views;
  FakeRepeatHost repeatHost;
  FakeFollowReadWindow window;
  std::unique_ptr<TSrtBarSentence> bar;
  std::unique_ptr<TRepHandle> rep;
};
