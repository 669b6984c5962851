/*
 * Ties the main window's controls to the player in both directions. A periodic tick copies the
 * play position to the time label, slider, subtitle bar and study windows, while clicks and drags
 * go back to the player. The two meet in SliderDragging: a press on the position slider holds the
 * tick until the release, which then seeks or steps. CreateOpenFlowTimers must run before paraini
 * and before a pause click, since both use the timers unchecked. Position and duration are in
 * milliseconds, the slider in whole seconds.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "platform/win/WaveOutMixer.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/MainTransportRules.h"
#include "shell/main_window/OpenFlowGlobals.h"
#include "shell/main_window/TMainShellHosts.h"
#include "shell/main_window/TMainTick.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

constexpr int kPauseButtonDelayMs = 10;
constexpr int kPauseBoxWidth = 59;
constexpr int kPauseBoxOpenWidth = 95;
constexpr int kSpeedNormalPos = 100;

QTimer *TransportTimer(QObject *owner, const char *name, int ms, bool singleShot) {
  // The owner is the QObject parent, so it deletes the timer.
  auto *timer = new QTimer(owner);
  timer->setObjectName(QLatin1String(name));
  timer->setInterval(ms);
  timer->setSingleShot(singleShot);
  return timer;
}

// Tells the track bars where a left press hit (the thumb or elsewhere) and
// where it was released; presses off the thumb are the window's, not the
// slider's own page steps.
// A left click on a label runs `click` (the speed factor's reset).
class TLabelClickFilter : public QObject {
 public:
  // The label becomes the parent, so the filter lives as long as the label and no caller needs to
  // keep the pointer.
  TLabelClickFilter(QLabel *label, std::function<void()> click)
      : QObject(label), m_click(std::move(click)) {
    label->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
      return false;
    m_click();
    return true;
  }

 private:
  std::function<void()> m_click;
};

// Hands the slider a press and its release together or not at all. This relies on the press
// callback returning the onThumb value it was given, because the release is filtered by
// m_pressOnThumb alone.
class TTrackBarPressFilter : public QObject {
 public:
  using PressFn = std::function<bool(bool onThumb)>;  // true: the slider may take it
  using ReleaseFn = std::function<void(bool rightOfThumb)>;
  TTrackBarPressFilter(QSlider *bar, PressFn press, ReleaseFn release)
      : QObject(bar), m_bar(bar), m_press(std::move(press)), m_release(std::move(release)) {
    bar->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
      return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QRect thumb = ThumbRect();
    const QPoint at = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
      m_pressOnThumb = thumb.contains(at);
      return !m_press(m_pressOnThumb);
    }
    // The callback runs before the slider sees the release. With the thumb's centre at x = 40, a
    // release at 55 passes true and one at 40 passes false.
    m_release(at.x() > thumb.center().x());
    return !m_pressOnThumb;
  }

 private:
  // Fills the style option by hand because QSlider's own initStyleOption is protected. The result
  // is in the bar's coordinates, as the mouse position is.
  QRect ThumbRect() const {
    QStyleOptionSlider option;
    option.initFrom(m_bar);
    option.orientation = m_bar->orientation();
    option.minimum = m_bar->minimum();
    option.maximum = m_bar->maximum();
    option.sliderPosition = m_bar->sliderPosition();
    option.sliderValue = m_bar->value();
    option.singleStep = m_bar->singleStep();
    option.pageStep = m_bar->pageStep();
    option.upsideDown = m_bar->invertedAppearance();
    return m_bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                          m_bar);
  }

  QSlider *m_bar;
  PressFn m_press;
  ReleaseFn m_release;
  bool m_pressOnThumb = false;
};

}  // namespace

void TFmSvPlayer_Main::CreateOpenFlowTimers() {
  m_tick = std::make_unique<TMainTick>(
      this, TMainTick::TSteps{[this] { return TickHeld(); },
                              [this](bool timeTags) { FollowPlayPosition(timeTags); }});
  tmrBtnPause = TransportTimer(this, "tmrBtnPause", kPauseButtonDelayMs, true);
  connect(tmrBtnPause, &QTimer::timeout, this, [this] { Player->TogglePause(btnPause_swap); });
  // Enabled last, once the pause timer exists too.
  m_tick->SetEnabled(true);
}

void TFmSvPlayer_Main::ConnectOpenFlowHandlers() {
  new TTrackBarPressFilter(
      slider1,
      [this](bool onThumb) {
        // Area 0 means the thumb, which seeks on release; area 1 means elsewhere, which steps.
        slider1MouseDownEx(onThumb ? 0 : 1);
        return onThumb;
      },
      [this](bool right) { slider1MouseUpEx(right); });
  // Keeps the label in step with a drag while the tick is held. The tick blocks this signal and
  // writes the label itself.
  connect(slider1, &QSlider::valueChanged, this,
          [this](int position) { LbCTime->setText(FormatTime(position)); });
  new TTrackBarPressFilter(
      tbarVolume,
      [this](bool onThumb) {
        tbarVolumeMouseDownEx(!onThumb);
        return onThumb;
      },
      [this](bool right) { tbarVolumeMouseUpEx(true, right); });
  // Dragging the thumb is heard as it moves.
  connect(tbarVolume, &QSlider::sliderMoved, this,
          [](int volume) { WaveOutMixer::SetVolume(volume); });
  // The toggle is delayed through tmrBtnPause, so the button finishes its own click handling
  // before the player acts.
  connect(btnPause_swap, &QToolButton::released, this, &TFmSvPlayer_Main::TogglePauseSoon);
  connect(btnPlay, &QToolButton::clicked, this, &TFmSvPlayer_Main::btnPlayClick);
  connect(btnStop, &QToolButton::clicked, this, [this] { Player->Close(); });
  connect(btnRewd, &QToolButton::clicked, this, [this] { Player->StepBy(false, true); });
  connect(btnford, &QToolButton::clicked, this, [this] { Player->StepBy(true, true); });
  connect(btnDlgNext, &QToolButton::clicked, this,
          [this] { FmSrtBar->btnDlgNextClick(btnDlgNext); });
  connect(btnDlgPre, &QToolButton::clicked, this,
          [this] { FmSrtBar->btnDlgPreClick_exact(btnDlgPre); });
  connect(btnDlgCurHead, &QToolButton::clicked, this,
          [this] { FmSrtBar->btnDlgPreClick_exact_curHead(btnDlgCurHead); });
  connect(TkbarSpeed, &QSlider::valueChanged, this, &TFmSvPlayer_Main::TkbarSpeedPosChange);
  connect(Action(QStringLiteral("actPlay_speeddefault")), &QAction::triggered, this, [this] {
    TkbarSpeed->setValue(kSpeedNormalPos);
    // setValue emits nothing when the bar already stands at 100, so the direct call makes sure the
    // speed and label are still applied.
    TkbarSpeedPosChange();
  });
  new TLabelClickFilter(LbSpeed,
                        [this] { Action(QStringLiteral("actPlay_speeddefault"))->trigger(); });
  for (const char *name : {"ActHideSubtM", "ActHideSubtAux1", "ActHideSubtAux2"})
    connect(Action(QLatin1String(name)), &QAction::triggered, this,
            &TFmSvPlayer_Main::ActHideSubtMExecute);
  for (QToolButton *button : {BtnHideSubtM, btnHideSubtAux1, BtnHideSubtAux2})
    connect(button, &QToolButton::clicked, this, &TFmSvPlayer_Main::ActHideSubtMExecute);
  connect(Action(QStringLiteral("ActHideSubtAll")), &QAction::triggered, this,
          &TFmSvPlayer_Main::ActHideSubtAllExecute);
  connect(cbRepPause, &QComboBox::currentIndexChanged, this, [this] { RepHandle->CalcPauseMs(); });
}

// The tick waits while the player, the layout, a drag or a study window is busy.
bool TFmSvPlayer_Main::TickHeld() const {
  // Any one of these conditions is enough to hold the tick. LayOut may be null and then counts as
  // not busy.
  return !Player->Open().Ready() || ProgramClosing || FormNotReady ||
         Player->ModeChanging.IsBusy() || Player->SentenceNavBusy.IsBusy() || SliderDragging ||
         m_shellHosts->TimerHold() || (LayOut && LayOut->Busy.IsBusy()) || m_study->AnyBusy();
}

// The tick: the views follow the play position.
void TFmSvPlayer_Main::FollowPlayPosition(bool timeTags) {
  const qint32 t = Player->GetPosition();
  // For this kind a position past the duration sends the player back to 1 ms, and this tick
  // updates no view.
  if (Player->Kind().IsRm && t > Player->GetDuration()) {
    Player->GotoTime(true, nullptr, 1);
    return;
  }
  FMFOpts->Record.LastPositionMs = t;
  if (timeTags) FmSrtBar->HighlightTimeTag(t);
  LbCTime->setText(FormatTime(t / 1000));
  {
    const QSignalBlocker quiet(slider1);
    // 83450 ms puts the slider at 83; the fraction is dropped.
    slider1->setValue(t / 1000);
  }
  FmSrtBar->showdia(t);
  m_study->Send(&IStudyWindow::PositionChanged, t);
  FmDebug->Log(QStringLiteral("timerMain"));
}

void TFmSvPlayer_Main::SetTimerMainEnabled(bool on) {
  if (m_tick) m_tick->SetEnabled(on);  // the player pauses before the timer exists
}

bool TFmSvPlayer_Main::TimerMainEnabled() const { return m_tick && m_tick->Enabled(); }

void TFmSvPlayer_Main::filmLengthINI() {
  const qint64 duration = Player->GetDuration();
  LabTTime->setText(QLatin1Char('/') + FormatTime(duration / 1000));
  // Without the blocker, moving the slider to 0 would also rewrite the current-time label.
  const QSignalBlocker quiet(slider1);
  slider1->setValue(0);
  // A medium shorter than a second, say 600 ms, divides to 0; the floor of 1 keeps the slider's
  // range from being empty.
  slider1->setMaximum(qMax<int>(1, int(duration / 1000)));
  slider1->setTickInterval(SliderTickFrequency(duration));
}

void TFmSvPlayer_Main::iniAfterSlideUp() {
  LbCTime->setText(FormatTime(slider1->value()));
  FmSrtBar->ShowSentenceAt(Player->GetPosition());
}

void TFmSvPlayer_Main::slider1MouseDownEx(int area) {
  SliderDragging = true;
  m_sliderPressArea = area;
}

void TFmSvPlayer_Main::slider1MouseUpEx(bool rightOfThumb) {
  // Cleared before the Ready check, so a drag that ends after the player has closed cannot leave
  // the tick held.
  SliderDragging = false;
  if (!Player->Open().Ready()) return;
  // A press off the thumb never moved the slider, so it steps by the side of the release instead
  // of seeking to the slider's value.
  if (m_sliderPressArea != 0) {
    Player->StepBy(rightOfThumb, true);
    return;
  }
  // Widened before multiplying so that long media cannot overflow an int; 95 on the slider becomes
  // 95000 ms.
  const qint64 t = qint64(slider1->value()) * 1000;
  Player->SetPlayFrom(t);
  Player->GotoTime(true, slider1, t);
}

// Kept until the release, which needs to know where the press began.
void TFmSvPlayer_Main::tbarVolumeMouseDownEx(bool offThumb) { m_volumeOffThumb = offThumb; }

// The bar sets the program's own output level; its tag keeps the level read
// back, which the window state stores.
void TFmSvPlayer_Main::tbarVolumeMouseUpEx(bool leftButton, bool rightOfThumb) {
  const int volume =
      VolumeAfterRelease(tbarVolume->value(), leftButton && m_volumeOffThumb, rightOfThumb);
  tbarVolume->setValue(volume);
  // After an off-thumb press the slider is not held down, so setValue emits no sliderMoved and the
  // level has to be set here.
  WaveOutMixer::SetVolume(volume);
  tbarVolume->setProperty("tag", WaveOutMixer::Volume());
}

// Starting a running single-shot timer restarts it, so two releases within the delay give one
// toggle.
void TFmSvPlayer_Main::TogglePauseSoon() { tmrBtnPause->start(); }

void TFmSvPlayer_Main::SetPauseButton(QObject *sender, bool paused) {
  if (!Player->Open().Ready()) return;
  // When the button is the sender it has already changed its own state; other senders need it
  // brought in line. setChecked emits no released signal, so this starts no new toggle.
  if (sender != btnPause_swap) btnPause_swap->setChecked(paused);
  m_study->Send(&IStudyWindow::PauseChanged, sender, paused);
}

void TFmSvPlayer_Main::allBtnEnabled(bool on) {
  // Stop goes with the other transport buttons (it is greyed before any open).
  for (QWidget *control :
       std::initializer_list<QWidget *>{btnPlay, btnRewd, btnford, btnPause_swap, btnStop, slider1})
    control->setEnabled(on);
  // Sentence buttons need a loaded main subtitle as well, so call this again when that changes.
  const bool sentences = on && ::MainSubtLoaded;
  for (QToolButton *button : {btnDlgNext, btnDlgPre, btnDlgCurHead}) button->setEnabled(sentences);
  for (QWidget *control : std::initializer_list<QWidget *>{
           btnMeditation, btnOpenFoloRd, btnRepMode, Btn_dictation_comp_showEditor, btnScreen,
           btn_Show_FmProgType, BtnHideSubtM, btnHideSubtAux1, BtnHideSubtAux2, btnNote, btnNote2,
           TkbarSpeed, LbSpeed, tbarVolume})
    control->setEnabled(on);
}

// Returns the window to its state with no medium open, and lifts the timer hold and the closing
// flag that would keep the tick waiting.
void TFmSvPlayer_Main::paraini() {
  m_shellHosts->SetTimerHold(false);
  ProgramClosing = false;
  btnScreen->setEnabled(false);
  BtnHideSubtAux2->setVisible(false);
  Action(QStringLiteral("ActHideSubtAux2"))->setVisible(false);
  allBtnEnabled(false);
  Player->SetOpenPhase(TOpenPhase::Idle);
  m_tick->ResetInterval();
  LabTTime->setText(QStringLiteral("   "));
  ResetPauseControls();
  cbRepPause->setFixedWidth(kPauseBoxWidth);
  // The opened list is wider than the closed box, so its entries get more room.
  cbRepPause->view()->setMinimumWidth(kPauseBoxOpenWidth);
}

void TFmSvPlayer_Main::ResetPauseControls() {
  btnNote->setVisible(true);
  btnPause_swap->setChecked(false);
  cbRepPause->setVisible(false);
  // Keeps the reset to index 0 from running CalcPauseMs through the box's signal.
  const QSignalBlocker quiet(cbRepPause);
  cbRepPause->setCurrentIndex(0);
}

void TFmSvPlayer_Main::btnPlayClick() {
  Player->GotoTime(true, nullptr, Player->Marks().PlayFromMs, false, false);
}

void TFmSvPlayer_Main::TkbarSpeedPosChange() {
  // This kind ignores the speed bar: neither the label nor the player changes.
  if (Player->Kind().IsSwf) return;
  const int percent = SpeedPercentAt(TkbarSpeed->value());
  LbSpeed->setText(SpeedLabelText(percent));
  // SetSpeed gets ten times the percentage, so 80 percent is passed as 800.
  Player->SetSpeed(percent * 10);
}

void TFmSvPlayer_Main::ActHideSubtMExecute() {
  const QList<std::pair<QToolButton *, const char *>> pairs = {
      {BtnHideSubtM, "ActHideSubtM"},
      {btnHideSubtAux1, "ActHideSubtAux1"},
      {BtnHideSubtAux2, "ActHideSubtAux2"}};
  // The buttons and their actions show one state, whichever was clicked.
  for (const auto &[button, name] : pairs) {
    QAction *action = Action(QLatin1String(name));
    // The button's state is the one that counts. Only an action that was itself triggered is
    // copied to its button first; then the action follows the button. setChecked emits no
    // triggered or clicked signal, so this slot is not entered again.
    if (sender() == action) button->setChecked(action->isChecked());
    action->setChecked(button->isChecked());
    button->setStyleSheet(button->isChecked() ? QStringLiteral("color: red;")
                                              : QStringLiteral("color: yellow;"));
  }
  FmSrtBar->RefreshSentence();
}

void TFmSvPlayer_Main::ActHideSubtAllExecute() {
  // The main subtitle's button decides for all three: if it is shown while the first auxiliary is
  // hidden, all become hidden.
  const bool hide = !BtnHideSubtM->isChecked();
  for (QToolButton *button : {BtnHideSubtM, btnHideSubtAux1, BtnHideSubtAux2})
    button->setChecked(hide);
  ActHideSubtMExecute();
}

void TFmSvPlayer_Main::SetHideMainSubtitle(bool value) {
  // Set to the opposite on purpose, because ActHideSubtAllExecute inverts it: true unchecks the
  // button, which then hides all three subtitles, not just the main one.
  BtnHideSubtM->setChecked(!value);
  ActHideSubtAllExecute();
}
