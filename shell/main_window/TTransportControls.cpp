/*
 * Drives the transport controls of the control panel and keeps them in step with the player. User
 * input comes in through Qt signals and two event filters and ends in calls to the player, the
 * sentence bar or the mixer. In the other direction a main tick reads the play position and passes
 * it to the slider, the time label, the sentence bar and the study windows. The tick is held while
 * the slider is dragged or a longer step runs, so the two directions do not fight over the slider.
 * ConnectTransportHandlers must run after the window's actions exist.
 */
#include "shell/main_window/TTransportControls.h"

#include "platform/win/WaveOutMixer.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/main_window/ITransportHost.h"
#include "shell/main_window/MainTransportRules.h"
#include "shell/main_window/TMainTick.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kPauseButtonDelayMs = 10;
constexpr int kPauseBoxWidth = 59;
constexpr int kPauseBoxOpenWidth = 95;
constexpr int kSpeedNormalPos = 100;
const char *const kHideSubtitleActions[] = {"ActHideSubtM", "ActHideSubtAux1", "ActHideSubtAux2"};

// The timer belongs to `owner` and is not started here; being single shot, it fires once for each
// start.
QTimer *TransportTimer(QObject *owner, const char *name, int ms) {
  auto *timer = new QTimer(owner);
  timer->setObjectName(QLatin1String(name));
  timer->setInterval(ms);
  timer->setSingleShot(true);
  return timer;
}

// A left click on a label runs `click` (the speed factor's reset).
class TLabelClickFilter : public QObject {
 public:
  // The label owns the filter, so it is created with a bare new and goes away with the label.
  TLabelClickFilter(QLabel *label, std::function<void()> click)
      : QObject(label), m_click(std::move(click)) {
    label->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    // Acts on the release, not the press, and then swallows the event; everything else passes on
    // to the label.
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
      return false;
    m_click();
    return true;
  }

 private:
  std::function<void()> m_click;
};

// Tells the track bars where a left press hit (the thumb or elsewhere) and
// where it was released; presses off the thumb are the transport's, not the
// slider's own page steps.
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
    // The thumb is measured anew for each event, because it moves with the value and the window's
    // size.
    const QRect thumb = ThumbRect();
    const QPoint at = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
      // Kept for the release: a press that the slider did not get must not be followed by a
      // release that it does get. This holds as long as the press callback returns what it was
      // given, as both users here do.
      m_pressOnThumb = thumb.contains(at);
      return !m_press(m_pressOnThumb);
    }
    // The side is judged from the thumb's centre: with the centre at x = 120, a release at 150
    // counts as right and one at 120 or 90 does not.
    m_release(at.x() > thumb.center().x());
    return !m_pressOnThumb;
  }

 private:
  // QSlider's own initStyleOption is protected, so the option is filled by hand from the public
  // getters. The style then says where it draws the handle.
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

// The widget reference points into m_parts, so m_parts must stay declared before it in the class.
// The tick is enabled last, when all it calls back into is set up; until a medium is ready
// TickHeld keeps it idle.
TTransportControls::TTransportControls(TParts parts, ITransportHost &host)
    : m_parts(std::move(parts)), m_w(m_parts.widgets), m_host(host) {
  m_tick = std::make_unique<TMainTick>(
      this, TMainTick::TSteps{[this] { return TickHeld(); },
                              [this](bool timeTags) { FollowPlayPosition(timeTags); }});
  tmrBtnPause = TransportTimer(this, "tmrBtnPause", kPauseButtonDelayMs);
  connect(tmrBtnPause, &QTimer::timeout, this, [this] { m_parts.player.TogglePause(m_w.pause); });
  m_tick->SetEnabled(true);
}

// Defined here, where TMainTick is a complete type, as the unique_ptr needs it to delete the
// object.
TTransportControls::~TTransportControls() = default;

// Callers use the returned action at once, so each name must belong to an action that already
// exists.
QAction *TTransportControls::Action(const char *name) const {
  return m_parts.action(QLatin1String(name));
}

void TTransportControls::ConnectTransportHandlers() {
  ConnectTrackBars();
  ConnectButtons();
}

void TTransportControls::ConnectTrackBars() {
  new TTrackBarPressFilter(
      m_w.position,
      [this](bool onThumb) {
        // On the thumb the slider takes the press and drags by itself. Anywhere else the press is
        // kept from it, and the release becomes a step back or forward.
        slider1MouseDownEx(onThumb ? 0 : 1);
        return onThumb;
      },
      [this](bool right) { slider1MouseUpEx(right); });
  connect(m_w.position, &QSlider::valueChanged, this,
          [this](int position) { m_w.positionTime->setText(FormatTime(position)); });
  new TTrackBarPressFilter(
      m_w.volume,
      [this](bool onThumb) {
        tbarVolumeMouseDownEx(!onThumb);
        return onThumb;
      },
      [this](bool right) { tbarVolumeMouseUpEx(true, right); });
  // Dragging the thumb is heard as it moves.
  connect(m_w.volume, &QSlider::sliderMoved, this,
          [](int volume) { WaveOutMixer::SetVolume(volume); });
  // Any change of the value applies the speed, whether it comes by mouse, keyboard or code.
  connect(m_w.speed, &QSlider::valueChanged, this, &TTransportControls::TkbarSpeedPosChange);
  QAction *speedDefault = Action("actPlay_speeddefault");
  connect(speedDefault, &QAction::triggered, this, [this] {
    m_w.speed->setValue(kSpeedNormalPos);
    // setValue emits nothing when the slider already stands at 100, so the direct call makes sure
    // that the speed is applied in that case too.
    TkbarSpeedPosChange();
  });
  new TLabelClickFilter(m_w.speedLabel, [speedDefault] { speedDefault->trigger(); });
}

void TTransportControls::ConnectButtons() {
  Tmp_base *player = &m_parts.player;
  connect(m_w.pause, &QToolButton::released, this, &TTransportControls::TogglePauseSoon);
  connect(m_w.play, &QToolButton::clicked, this, &TTransportControls::btnPlayClick);
  connect(m_w.stop, &QToolButton::clicked, this, [this, player] { player->StopByUser(m_w.stop); });
  connect(m_w.back, &QToolButton::clicked, this, [player] { player->StepBy(false, true); });
  connect(m_w.forward, &QToolButton::clicked, this, [player] { player->StepBy(true, true); });
  connect(m_w.nextSentence, &QToolButton::clicked, this,
          [this] { m_host.SentenceBar().btnDlgNextClick(m_w.nextSentence); });
  connect(m_w.previousSentence, &QToolButton::clicked, this,
          [this] { m_host.SentenceBar().btnDlgPreClick_exact(m_w.previousSentence); });
  connect(m_w.sentenceHead, &QToolButton::clicked, this,
          [this] { m_host.SentenceBar().btnDlgPreClick_exact_curHead(m_w.sentenceHead); });
  // Each action passes itself on, so that its own check mark wins; the buttons below pass nothing,
  // so theirs win.
  for (const char *name : kHideSubtitleActions) {
    QAction *action = Action(name);
    connect(action, &QAction::triggered, this, [this, action] { ActHideSubtMExecute(action); });
  }
  for (QToolButton *button : m_w.hideSubtitle)
    connect(button, &QToolButton::clicked, this, [this] { ActHideSubtMExecute(); });
  connect(Action("ActHideSubtAll"), &QAction::triggered, this,
          &TTransportControls::ActHideSubtAllExecute);
}

// The player changes its state for a while, or the window or a study window is
// busy (their waits let events run).
bool TTransportControls::StepsRun() {
  const Tmp_base &player = m_parts.player;
  return player.ModeChanging.IsBusy() || player.SentenceNavBusy.IsBusy() ||
         m_host.WindowHoldsTick() || m_parts.study.AnyBusy();
}

// The tick waits while no medium is ready, a drag or such a step runs.
bool TTransportControls::TickHeld() {
  return !m_parts.player.Open().Ready() || m_sliderDragging || StepsRun();
}

bool TTransportControls::OthersRun() {
  // The tick's own busy state and the section end are asked only here. They are not part of
  // StepsRun, so they make an open wait without holding the tick through TickHeld.
  return m_tick->Busy() || m_parts.player.SectionEndBusy.IsBusy() || StepsRun();
}

// The tick: the views follow the play position.
void TTransportControls::FollowPlayPosition(bool timeTags) {
  Tmp_base &player = m_parts.player;
  const qint32 t = player.GetPosition();
  // A medium of this kind that reports a time past its end is sent back near the start, and the
  // tick stops here, so the overshoot is neither recorded nor shown.
  if (player.Kind().IsRm && t > player.GetDuration()) {
    player.GotoTime(true, nullptr, 1);
    return;
  }
  m_parts.mediaOptions.Record.LastPositionMs = t;
  TFmSrtBar &bar = m_host.SentenceBar();
  if (timeTags) bar.HighlightTimeTag(t);
  m_w.positionTime->setText(FormatTime(t / 1000));
  {
    // The label was set just above; with signals on, valueChanged would format it a second time.
    // Times are in milliseconds and the slider in whole seconds, so 83500 shows as 83.
    const QSignalBlocker quiet(m_w.position);
    m_w.position->setValue(t / 1000);
  }
  bar.showdia(t);
  m_parts.study.Send(&IStudyWindow::PositionChanged, t);
  m_host.LogLine(QStringLiteral("timerMain"));
}

void TTransportControls::SetTimerMainEnabled(bool on) { m_tick->SetEnabled(on); }

bool TTransportControls::TimerMainEnabled() const { return m_tick->Enabled(); }

void TTransportControls::filmLengthINI() {
  const qint64 duration = m_parts.player.GetDuration();
  m_w.lengthTime->setText(QLatin1Char('/') + FormatTime(duration / 1000));
  const QSignalBlocker quiet(m_w.position);
  m_w.position->setValue(0);
  // The slider counts whole seconds: 5400000 ms gives a maximum of 5400. A duration under two
  // seconds, or zero, gives 1, so the range is never empty. Signals are blocked, so the position
  // label does not change here.
  m_w.position->setMaximum(qMax<int>(1, int(duration / 1000)));
  m_w.position->setTickInterval(SliderTickFrequency(duration));
}

// The label comes from the slider but the sentence from the player's own position, which is finer
// than whole seconds.
void TTransportControls::iniAfterSlideUp() {
  m_w.positionTime->setText(FormatTime(m_w.position->value()));
  m_host.SentenceBar().ShowSentenceAt(m_parts.player.GetPosition());
}

void TTransportControls::slider1MouseDownEx(int area) {
  m_sliderDragging = true;
  m_sliderPressArea = area;
}

void TTransportControls::slider1MouseUpEx(bool rightOfThumb) {
  // Cleared before the ready check; otherwise a medium closed during a drag would leave the tick
  // held.
  m_sliderDragging = false;
  Tmp_base &player = m_parts.player;
  if (!player.Open().Ready()) return;
  // The press was off the thumb, so the slider's value did not follow it; only the side of the
  // release counts.
  if (m_sliderPressArea != 0) {
    player.StepBy(rightOfThumb, true);
    return;
  }
  // Back from seconds to milliseconds, so 75 becomes 75000; the cast comes first so that the
  // product is computed in 64 bits.
  const qint64 t = qint64(m_w.position->value()) * 1000;
  player.SetPlayFrom(t);
  player.GotoTime(true, m_w.position, t);
}

void TTransportControls::tbarVolumeMouseDownEx(bool offThumb) { m_volumeOffThumb = offThumb; }

// The bar sets the program's own output level; its tag keeps the level read
// back, which the window state stores.
void TTransportControls::tbarVolumeMouseUpEx(bool leftButton, bool rightOfThumb) {
  const int volume =
      VolumeAfterRelease(m_w.volume->value(), leftButton && m_volumeOffThumb, rightOfThumb);
  m_w.volume->setValue(volume);
  // Set directly, as sliderMoved reports a drag and not a value set on a slider at rest.
  WaveOutMixer::SetVolume(volume);
  m_w.volume->setProperty("tag", WaveOutMixer::Volume());
}

// Starting a running timer restarts it, so calls less than 10 ms apart end in a single toggle.
void TTransportControls::TogglePauseSoon() { tmrBtnPause->start(); }

void TTransportControls::SetPauseButton(QObject *sender, bool paused) {
  if (!m_parts.player.Open().Ready()) return;
  // When the pause button itself began the change, its check mark is left alone. The study windows
  // are told in either case, with the sender, so they can make the same distinction.
  if (sender != m_w.pause) m_w.pause->setChecked(paused);
  m_parts.study.Send(&IStudyWindow::PauseChanged, sender, paused);
}

void TTransportControls::allBtnEnabled(bool on) {
  // Stop goes with the other transport buttons (it is greyed before any open).
  for (QWidget *control : std::initializer_list<QWidget *>{m_w.play, m_w.back, m_w.forward,
                                                           m_w.pause, m_w.stop, m_w.position})
    control->setEnabled(on);
  // Sentence steps need a main subtitle as well: with a medium but no subtitle, play is enabled
  // and these three stay grey.
  const bool sentences = on && m_parts.subtitles.MainLoaded();
  for (QToolButton *button : {m_w.nextSentence, m_w.previousSentence, m_w.sentenceHead})
    button->setEnabled(sentences);
  for (QWidget *control : m_w.studyButtons) control->setEnabled(on);
  for (QToolButton *button : m_w.hideSubtitle) button->setEnabled(on);
  for (QWidget *control : std::initializer_list<QWidget *>{m_w.note, m_w.noteHere, m_w.speed,
                                                           m_w.speedLabel, m_w.volume})
    control->setEnabled(on);
}

void TTransportControls::paraini() {
  m_w.screen->setEnabled(false);
  // Index 2 is the second auxiliary subtitle; its button and its action are hidden together.
  m_w.hideSubtitle[2]->setVisible(false);
  Action("ActHideSubtAux2")->setVisible(false);
  allBtnEnabled(false);
  m_parts.player.SetOpenPhase(TOpenPhase::Idle);
  m_tick->ResetInterval();
  m_w.lengthTime->setText(QStringLiteral("   "));
  ResetPauseControls();
  m_w.repeatPause->setFixedWidth(kPauseBoxWidth);
  // The open list may be wider than the closed box, 95 against 59 pixels, leaving more room for
  // its entries.
  m_w.repeatPause->view()->setMinimumWidth(kPauseBoxOpenWidth);
}

void TTransportControls::ResetPauseControls() {
  m_w.note->setVisible(true);
  m_w.pause->setChecked(false);
  m_w.repeatPause->setVisible(false);
  // The index goes back to the first entry without telling those who listen for a choice by the
  // user.
  const QSignalBlocker quiet(m_w.repeatPause);
  m_w.repeatPause->setCurrentIndex(0);
}

void TTransportControls::btnPlayClick() {
  Tmp_base &player = m_parts.player;
  // Play starts from the marked start time, not from the current position.
  player.GotoTime(true, nullptr, player.Marks().PlayFromMs, false, false);
}

void TTransportControls::TkbarSpeedPosChange() {
  // For this kind of medium neither the label nor the player's speed changes.
  if (m_parts.player.Kind().IsSwf) return;
  const int percent = SpeedPercentAt(m_w.speed->value());
  m_w.speedLabel->setText(SpeedLabelText(percent));
  // The player takes tenths of a percent: 150 percent is passed as 1500.
  m_parts.player.SetSpeed(percent * 10);
}

void TTransportControls::ActHideSubtMExecute(QAction *clicked) {
  // The buttons and their actions show one state, whichever was clicked.
  for (size_t n = 0; n < m_w.hideSubtitle.size(); ++n) {
    QToolButton *button = m_w.hideSubtitle[n];
    QAction *action = Action(kHideSubtitleActions[n]);
    // The clicked action first hands its state to its button, then each button hands its state to
    // its action. Without a clicked action the buttons alone decide. setChecked does not emit
    // triggered or clicked, so this does not call itself again.
    if (clicked == action) button->setChecked(action->isChecked());
    action->setChecked(button->isChecked());
    button->setStyleSheet(button->isChecked() ? QStringLiteral("color: red;")
                                              : QStringLiteral("color: yellow;"));
  }
  m_host.SentenceBar().RefreshSentence();
}

void TTransportControls::ActHideSubtAllExecute() {
  // The first button decides for all three: if it is unchecked, all become checked, even when the
  // others differ among themselves.
  const bool hide = !m_w.hideSubtitle[0]->isChecked();
  for (QToolButton *button : m_w.hideSubtitle) button->setChecked(hide);
  ActHideSubtMExecute();
}

void TTransportControls::SetHideMainSubtitle(bool value) {
  // Set the wrong way round on purpose, because ActHideSubtAllExecute inverts the first button:
  // true unchecks it, and the call then checks all three.
  m_w.hideSubtitle[0]->setChecked(!value);
  ActHideSubtAllExecute();
}
