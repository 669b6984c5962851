/*
 * Builds the waveform panel in code and joins its controls to the player, the host and the wave
 * manager. Slider and spin box changes run handlers that set the gain or the page overlap, and a
 * changed overlap loads the current picture again. LoadWaveForm takes the waveform file of the
 * open media, then refreshes the texts that depend on the page length and restores the stored
 * amplitude. The page, zoom and overlap buttons have no effect until AttachTo joins them to
 * actions looked up by name.
 */
#include "audio_analysis/waveview/TFmWaveFormPic.h"

#include "audio_analysis/waveview/IWaveViewHost.h"
#include "audio_analysis/waveview/TLayerSrt.h"
#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TWFPManager.h"
#include "audio_analysis/waveview/WavePaging.h"
#include "foundation/ConstStrings.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TMediaFileOptions.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "playback/player/Tmp_base.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parent owns the new widget through Qt's object tree, so callers keep a bare pointer and
// delete nothing. T needs a constructor that takes just a parent.
template <class T>
T *named(QWidget *parent, const char *name) {
  auto *widget = new T(parent);
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// The range is set before the value because a spin box clamps what it is given to its current
// range. Callers connect their handlers afterwards, so this first value triggers no reload.
QDoubleSpinBox *spin(QWidget *parent, const char *name, double min, double max, double step,
                     double value) {
  auto *box = named<QDoubleSpinBox>(parent, name);
  box->setRange(min, max);
  box->setSingleStep(step);
  box->setDecimals(2);
  box->setValue(value);
  return box;
}

}  // namespace

// The order matters: buildControls creates the manager with the wave, buildOptions creates the
// spin boxes, and the overlap and text updates read from both. The overlap is therefore in place
// before the first picture is loaded.
TFmWaveFormPic::TFmWaveFormPic(Tmp_base &player, IWaveViewHost &host, QWidget *parent)
    : QWidget(parent), m_player(player), m_host(host) {
  setObjectName("FmWaveFormPic");
  setWindowTitle("Waveform");
  buildControls();
  buildOptions();
  m_host.SetInsertAtPointVisible(false);
  applyOverlap();
  UpdateOverlapLabel();
  UpdatePageHints();
}

// Defined here, where TWFPManager is a complete type; the header only declares it, and unique_ptr
// can't delete an incomplete type. As a member, the manager is destroyed before the QWidget base
// deletes the child panels.
TFmWaveFormPic::~TFmWaveFormPic() = default;

void TFmWaveFormPic::buildControls() {
  PnlWFormCtrl_L = named<QFrame>(this, "PnlWFormCtrl_L");
  tbar_amp = named<QSlider>(PnlWFormCtrl_L, "tbar_amp");
  tbar_amp->setOrientation(Qt::Vertical);
  tbar_amp->setRange(1, 98);
  tbar_amp->setValue(kDefaultAmplitude);
  tbar_amp->setToolTip("Amplitude");
  auto *left = new QVBoxLayout(PnlWFormCtrl_L);
  left->setContentsMargins(2, 2, 2, 2);
  left->addWidget(tbar_amp);

  PnlPbox = named<QFrame>(this, "PnlPbox");
  // PnlPbox must exist first, since the manager gets it at construction. The layout below then
  // gives the wave the whole panel.
  m_manager = std::make_unique<TWFPManager>(m_player, m_host, PnlPbox);
  auto *box = new QVBoxLayout(PnlPbox);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(&m_manager->Wave());

  PnlPboxR = named<QFrame>(this, "PnlPboxR");
  PnlWFormCtrl = named<QFrame>(PnlPboxR, "PnlWFormCtrl");
  btnWFormPagePre = named<QToolButton>(PnlWFormCtrl, "btnWFormPagePre");
  btnWFormPageNext = named<QToolButton>(PnlWFormCtrl, "btnWFormPageNext");
  btnWFormSectInc = named<QToolButton>(PnlWFormCtrl, "btnWFormSectInc");
  btnWFormsectDec = named<QToolButton>(PnlWFormCtrl, "btnWFormsectDec");
  btnWformOverlapInc = named<QToolButton>(PnlWFormCtrl, "btnWformOverlapInc");
  btnWformOverlapDec = named<QToolButton>(PnlWFormCtrl, "btnWformOverlapDec");
  btnWFormCtrlClose = named<QToolButton>(PnlWFormCtrl, "btnWFormCtrlClose");
  // The buttons show their actions' icons only; the fallback glyphs stand in
  // until the main window's actions are bound.
  const std::pair<QToolButton *, const char *> glyphs[] = {
      {btnWFormPagePre, "<"}, {btnWFormPageNext, ">"},   {btnWFormSectInc, "+"},
      {btnWFormsectDec, "-"}, {btnWformOverlapInc, "]"}, {btnWformOverlapDec, "["},
  };
  for (auto [button, glyph] : glyphs) {
    button->setText(QLatin1String(glyph));
    button->setAutoRaise(true);
  }
  // This sign lies outside ASCII, so it needs a UTF-16 literal; read as Latin-1 from UTF-8 bytes
  // it would turn into two characters.
  btnWFormCtrlClose->setText(QStringLiteral("×"));
  btnWFormCtrlClose->setAutoRaise(true);
  auto *grid = new QGridLayout(PnlWFormCtrl);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(1);
  grid->addWidget(btnWFormCtrlClose, 0, 1, Qt::AlignRight);
  grid->addWidget(btnWFormPagePre, 1, 0);
  grid->addWidget(btnWFormPageNext, 1, 1);
  grid->addWidget(btnWFormSectInc, 2, 0);
  grid->addWidget(btnWFormsectDec, 2, 1);
  grid->addWidget(btnWformOverlapDec, 3, 0);
  grid->addWidget(btnWformOverlapInc, 3, 1);
  auto *right = new QVBoxLayout(PnlPboxR);
  right->setContentsMargins(0, 0, 0, 0);
  right->addWidget(PnlWFormCtrl);
  right->addStretch();

  // Three columns: amplitude, wave, tools. Only the wave has a stretch factor, so it takes the
  // extra width, including the room a hidden side column leaves.
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PnlWFormCtrl_L);
  layout->addWidget(PnlPbox, 1);
  layout->addWidget(PnlPboxR);
  setMinimumHeight(kDesignHeight);

  // Connected after the default value is set, so construction doesn't run tbar_ampChange, which
  // would write the default into the host's media options.
  connect(tbar_amp, &QSlider::valueChanged, this, &TFmWaveFormPic::tbar_ampChange);
  connect(btnWFormCtrlClose, &QToolButton::clicked, this, &TFmWaveFormPic::PnlWFormCtrlClose);
}

// The options panel is a child of the form but in none of its layouts, so it floats over the other
// controls and stays hidden until ShowOptions places it. The signals are connected last, after the
// start values: 0.33 of a page, at least 0 s, at most 10 s.
void TFmWaveFormPic::buildOptions() {
  PnlWFormCtrl_opt = named<QFrame>(this, "PnlWFormCtrl_opt");
  PnlWFormCtrl_opt->setFrameShape(QFrame::StyledPanel);
  PnlWFormCtrl_opt->setAutoFillBackground(true);
  spinPageOverLap_Pcnt = spin(PnlWFormCtrl_opt, "spinPageOverLap_Pcnt", 0.01, 0.5, 0.05, 0.33);
  spinPageOverlap_minSec = spin(PnlWFormCtrl_opt, "spinPageOverlap_minSec", 0, 20, 0.5, 0);
  spinPageOverlap_MaxSec = spin(PnlWFormCtrl_opt, "spinPageOverlap_MaxSec", 0.01, 20, 0.5, 10);
  lbPageOverlap = named<QLabel>(PnlWFormCtrl_opt, "lbPageOverlap");
  btnOptClose = named<QToolButton>(PnlWFormCtrl_opt, "btnOptClose");
  btnOptClose->setText(QStringLiteral("×"));
  btnOptClose->setAutoRaise(true);
  auto *form = new QGridLayout(PnlWFormCtrl_opt);
  form->setContentsMargins(4, 2, 4, 2);
  auto *lbPcnt = named<QLabel>(PnlWFormCtrl_opt, "lbPageOverLap_Pcnt");
  lbPcnt->setText("Page overlap");
  auto *lbMin = named<QLabel>(PnlWFormCtrl_opt, "lbPageOverlap_minSec");
  lbMin->setText("At least (s)");
  auto *lbMax = named<QLabel>(PnlWFormCtrl_opt, "lbPageOverlap_MaxSec");
  lbMax->setText("At most (s)");
  form->addWidget(lbPcnt, 0, 0);
  form->addWidget(spinPageOverLap_Pcnt, 0, 1);
  form->addWidget(lbPageOverlap, 0, 2);
  form->addWidget(btnOptClose, 0, 3, Qt::AlignRight);
  form->addWidget(lbMin, 1, 0);
  form->addWidget(spinPageOverlap_minSec, 1, 1);
  form->addWidget(lbMax, 1, 2);
  form->addWidget(spinPageOverlap_MaxSec, 1, 3);
  PnlWFormCtrl_opt->hide();
  connect(spinPageOverLap_Pcnt, &QDoubleSpinBox::valueChanged, this,
          &TFmWaveFormPic::spinPageOverLap_PcntChange);
  connect(spinPageOverlap_minSec, &QDoubleSpinBox::valueChanged, this,
          &TFmWaveFormPic::spinPageOverlap_minSecChange);
  connect(spinPageOverlap_MaxSec, &QDoubleSpinBox::valueChanged, this,
          &TFmWaveFormPic::spinPageOverlap_MaxSecChange);
  connect(btnOptClose, &QToolButton::clicked, this, &TFmWaveFormPic::PnlWFormCtrl_optClose);
}

bool TFmWaveFormPic::LoadWaveForm() {
  // A disabled panel returns before anything is touched, so the current picture, texts and
  // amplitude stay as they were.
  if (!m_panelEnabled) return false;
  const bool loaded =
      m_manager->Load(FindWaveformCacheFile(CurrentMediaFile(), CurrentProjectDir()));
  // Both texts are computed from the wave's span, which loading may have changed.
  UpdateOverlapLabel();
  UpdatePageHints();
  const TMediaFileOptions *options = m_host.MediaOptions();
  // A stored amplitude of 0 or less counts as not set. The slider's range limits the rest: a
  // stored 120 becomes 98, and tbar_ampChange then writes 98 back to the options.
  const int position =
      options && options->WaveAmplitude > 0 ? options->WaveAmplitude : kDefaultAmplitude;
  {
    // The signal is blocked and the handler called once by hand below. Relying on the signal would
    // skip the handler when the position stays the same, as setValue emits nothing for an
    // unchanged value.
    const QSignalBlocker block(tbar_amp);
    tbar_amp->setValue(position);
  }
  tbar_ampChange();
  return loaded;
}

bool TFmWaveFormPic::IsLoaded() const { return m_manager->IsLoaded(); }

void TFmWaveFormPic::InitLayers() { m_manager->ResetLayers(); }

void TFmWaveFormPic::DrawAtPos(qint64 t) { m_manager->Draw(t, false); }

// A null panel leaves the form where it is, and an empty function skips the binding. Connections
// add up, so the actions are to be bound once; after a second binding a click would trigger its
// action twice.
void TFmWaveFormPic::AttachTo(QWidget *panel,
                              const std::function<QAction *(const QString &)> &actions) {
  if (panel) {
    // The panel takes the height the form is designed for.
    panel->setMinimumHeight(kDesignHeight);
    // setParent hides a widget even if it was visible, hence the show() that follows.
    setParent(panel);
    if (panel->layout()) panel->layout()->addWidget(this);
    show();
  }
  if (!actions) return;
  const std::pair<QToolButton *, const char *> bound[] = {
      {btnWFormPagePre, "ActWFormPagePre"},       {btnWFormPageNext, "ActWFormPageNext"},
      {btnWFormSectInc, "ActWFormSectInc"},       {btnWFormsectDec, "ActWFormSectDec"},
      {btnWformOverlapInc, "ActWformOverlapInc"}, {btnWformOverlapDec, "ActWformOverlapDec"},
  };
  for (const auto &entry : bound) {
    QToolButton *button = entry.first;
    QAction *action = actions(QLatin1String(entry.second));
    // A name the caller has no action for leaves its button with the glyph and no click handler.
    if (!action) continue;
    // The buttons keep their glyphs and follow the action's enabled state;
    // the hint is the action's text (in the UI language), but the zoom
    // buttons' hints name the page length.
    const bool ownHint = button == btnWFormSectInc || button == btnWFormsectDec;
    // Runs once right away and again whenever the action changes. The ampersand marks the shortcut
    // letter in menus and is dropped: "&Next" gives the hint "Next".
    const auto follow = [button, action, ownHint] {
      button->setEnabled(action->isEnabled());
      if (!ownHint) button->setToolTip(QString(action->text()).remove(u'&'));
    };
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, follow);
    follow();
  }
  UpdatePageHints();
}

// The result fits the wave's span at the time of the call, so it has to be worked out again for
// another page length.
void TFmWaveFormPic::applyOverlap() {
  TLayerWave &wave = m_manager->Wave();
  wave.OverlapMs = PageOverlapMs(spinPageOverLap_Pcnt->value(), spinPageOverlap_minSec->value(),
                                 spinPageOverlap_MaxSec->value(), wave.SpanMs);
}

// The overlap is stored even when nothing is loaded, so that it is already set for a later load.
// Otherwise the same file is loaded again and redrawn at the media position.
void TFmWaveFormPic::Reload() {
  applyOverlap();
  if (!m_manager->IsLoaded()) return;
  m_manager->LoadPicture(m_manager->FileName());
  m_manager->DrawAtMediaPos();
}

// The groups overlap without being equal: 2 gets the slider and paging, 6 paging alone, 4 and 7
// the overlap buttons as well, and other values none of them.
void TFmWaveFormPic::ApplyMode(int progType) {
  PnlWFormCtrl_L->setVisible(progType == 2 || progType == 4 || progType == 7);
  const bool overlap = progType == 4 || progType == 7;
  btnWformOverlapInc->setVisible(overlap);
  btnWformOverlapDec->setVisible(overlap);
  const bool paging = progType == 2 || progType == 4 || progType == 6 || progType == 7;
  for (QToolButton *button : {btnWFormPagePre, btnWFormPageNext, btnWFormSectInc, btnWFormsectDec})
    button->setVisible(paging);
}

// Goes through the spin box, which clamps to 0.01 to 0.5 and signals a change, so label and
// picture follow. With the step of 0.05, 0.33 goes up to 0.38 and 0.48 to 0.50; at a limit nothing
// changes and nothing is reloaded.
void TFmWaveFormPic::StepOverlap(bool up) {
  const double step = spinPageOverLap_Pcnt->singleStep();
  spinPageOverLap_Pcnt->setValue(spinPageOverLap_Pcnt->value() + (up ? step : -step));
}

// To be called again after the span changes, since the hints hold finished text. A span of 20000
// ms reads "20.0 secs".
void TFmWaveFormPic::UpdatePageHints() {
  const QString secs = QString::asprintf("%0.1f", m_manager->Wave().SpanMs / 1000.0) +
                       UiText("FmWaveFormPic", "Text_secs", QStringLiteral(" secs"));
  btnWFormSectInc->setToolTip(cnts_FmWaveFormPic_SectInc_hint + secs);
  btnWFormsectDec->setToolTip(cnts_FmWaveFormPic_SectDec_hint + secs);
}

// Shows the plain fraction of the page, without the limits in seconds: 0.33 of a 20000 ms page
// reads 6.60.
void TFmWaveFormPic::UpdateOverlapLabel() {
  const double seconds = spinPageOverLap_Pcnt->value() * m_manager->Wave().SpanMs / 1000.0;
  lbPageOverlap->setText(" = " + QString::asprintf("%0.2f", seconds) +
                         UiText("FmWaveFormPic", "Text_seconds", QStringLiteral(" seconds ")));
}

void TFmWaveFormPic::UpdateSelectionActions() { m_manager->Marks().UpdateSelectionActions(); }

// A repaint is enough here; the picture isn't loaded again.
void TFmWaveFormPic::SetLogAmplitude(bool on) {
  m_logAmplitude = on;
  m_manager->Wave().Repaint();
}

void TFmWaveFormPic::ShowOptions(bool on) {
  if (on) {
    // The size must be settled before the move, because the x is derived from the width: in a form
    // 400 wide, a panel of 150 goes to x 250. Raising it keeps it above the wave and the buttons.
    PnlWFormCtrl_opt->adjustSize();
    PnlWFormCtrl_opt->move(width() - PnlWFormCtrl_opt->width(), 0);
    PnlWFormCtrl_opt->raise();
  }
  PnlWFormCtrl_opt->setVisible(on);
}

bool TFmWaveFormPic::OptionsVisible() const { return PnlWFormCtrl_opt->isVisible(); }

void TFmWaveFormPic::SetToolPanelVisible(bool on) {
  PnlPboxR->setVisible(on);
  // Showing the outer panel doesn't bring back a child that was hidden explicitly, so the inner
  // one is shown too.
  if (on) PnlWFormCtrl->show();
}

// The box being edited gives way and the other keeps its value: with a maximum of 10, a minimum of
// 10.5 goes back to 10. Blocking its signal keeps this handler from running again inside itself,
// so there is one reload per change.
void TFmWaveFormPic::spinPageOverlap_minSecChange() {
  if (spinPageOverlap_minSec->value() > spinPageOverlap_MaxSec->value()) {
    const QSignalBlocker block(spinPageOverlap_minSec);
    spinPageOverlap_minSec->setValue(spinPageOverlap_MaxSec->value());
  }
  Reload();
}

// The mirror case: with a minimum of 5, a maximum of 4 goes back up to 5, which keeps the pair in
// order for applyOverlap.
void TFmWaveFormPic::spinPageOverlap_MaxSecChange() {
  if (spinPageOverlap_MaxSec->value() < spinPageOverlap_minSec->value()) {
    const QSignalBlocker block(spinPageOverlap_MaxSec);
    spinPageOverlap_MaxSec->setValue(spinPageOverlap_minSec->value());
  }
  Reload();
}

// Reload doesn't touch the label and stops early when nothing is loaded, so the label is refreshed
// here.
void TFmWaveFormPic::spinPageOverLap_PcntChange() {
  UpdateOverlapLabel();
  Reload();
}

// Runs on slider moves and directly from LoadWaveForm. Without media options the position isn't
// stored, but the gain still reaches the manager and the listener.
void TFmWaveFormPic::tbar_ampChange() {
  const int position = tbar_amp->value();
  if (TMediaFileOptions *options = m_host.MediaOptions()) options->WaveAmplitude = position;
  const qint32 gain = AmplitudeGain(position);
  m_manager->SetGain(gain);
  if (m_gainListener) m_gainListener->WaveGainChanged(gain);
}

// Hides the outer panel with everything in it; SetToolPanelVisible(true) brings it back.
void TFmWaveFormPic::PnlWFormCtrlClose() { PnlPboxR->hide(); }

void TFmWaveFormPic::PnlWFormCtrl_optClose() { PnlWFormCtrl_opt->hide(); }
