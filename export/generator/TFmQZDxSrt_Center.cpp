/*
 * Builds the generator dialog in code, with a waveform page and a timeline page, and keeps its
 * controls, labels and stored settings in step. The constructor creates the widgets, connects them
 * and then applies defaults overlaid with the settings file. The dialog object outlives its
 * showings, so showEvent runs FormShow again to adapt the controls to CurrentProgType and the
 * current media. While m_loading is set, the handlers still correct values but hold back some
 * labels and the focus change.
 */
#include "export/generator/TFmQZDxSrt_Center.h"

#include "export/generator/GeneratorSliders.h"
#include "export/generator/GeneratorStatusBar.h"
#include "export/generator/IGeneratorHost.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Names both the settings-file section and the group of translated texts, so changing it makes the
// stored settings unreachable.
const char *const kSection = "FmQZDxSrt_Center";
const char *const kFormCaption = "wave Form Generator 波形圖產生器";
// The kinds of subtitle a waveform dictation can make, in the UI language.
QStringList allKinds() {
  // The order is fixed: FormShow picks from this list by index, 0 for subtitles, 1 for lyrics and
  // 2 for dictation.
  return {UiText(kSection, "Text_KindSrt", QString::fromUtf8("字幕(.Srt)")),
          UiText(kSection, "Text_KindLrc", QString::fromUtf8("歌詞(.Lrc)")),
          UiText(kSection, "Text_KindLrcRtf", QString::fromUtf8("聽寫(.Lrc-Rtf)"))};
}

// The parent owns the widget and deletes it.
template <class T>
T *named(QWidget *parent, const char *name) {
  auto *widget = new T(parent);
  widget->setObjectName(QLatin1String(name));
  return widget;
}

template <class T>
T *captioned(QWidget *parent, const char *name, const QString &text) {
  T *widget = named<T>(parent, name);
  widget->setText(text);
  return widget;
}

// The range also guards loading: a stored position outside it is cut to the nearer end by
// setValue.
QSlider *slider(QWidget *parent, const char *name, int min, int max) {
  auto *bar = named<QSlider>(parent, name);
  bar->setOrientation(Qt::Horizontal);
  bar->setRange(min, max);
  bar->setMinimumWidth(180);
  return bar;
}

}  // namespace

// The pages and the status area must exist before the layout takes them and before connectControls
// uses their widgets.
TFmQZDxSrt_Center::TFmQZDxSrt_Center(Tmp_base &player, IGeneratorHost &host, QWidget *parent)
    : QDialog(parent), m_player(player), m_host(host), m_clock(GeneratorNowMs) {
  setObjectName("FmQZDxSrt_Center");
  setWindowTitle(QString::fromUtf8(kFormCaption));
  setModal(true);
  pageCntr = named<QTabWidget>(this, "pageCntr");
  buildWaveformPage();
  buildTimelinePage();
  buildStatus();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(pageCntr);
  layout->addWidget(pnlGauge1);
  layout->addWidget(Status1);
  tmr_transT = named<QTimer>(this, "tmr_transT");
  tmr_transT->setInterval(1000);
  tmrHitBtnGenWform = named<QTimer>(this, "tmrHitBtnGenWform");
  tmrHitBtnGenSubt = named<QTimer>(this, "tmrHitBtnGenSubt");
  // Single-shot timers that press the two generate buttons half a second after being started;
  // hideEvent stops any that is still pending.
  for (QTimer *timer : {tmrHitBtnGenWform, tmrHitBtnGenSubt}) {
    timer->setInterval(500);
    timer->setSingleShot(true);
  }
  // Connecting comes before the defaults, so that setting the values runs the handlers that limit
  // them and write the labels.
  connectControls();
  applyDefaults();
}

TFmQZDxSrt_Center::~TFmQZDxSrt_Center() = default;

void TFmQZDxSrt_Center::buildWaveformPage() {
  TabWForm = named<QWidget>(pageCntr, "TabWForm");
  pageCntr->addTab(TabWForm, QStringLiteral("波形圖 "));
  btnGen_WForm = captioned<QPushButton>(TabWForm, "btnGen_WForm", QStringLiteral("產生 波形圖"));
  btnCancel = captioned<QPushButton>(TabWForm, "btnCancel", QStringLiteral("取消"));
  btnExit = captioned<QPushButton>(TabWForm, "btnExit", QStringLiteral("離開"));
  btnmore_wform = captioned<QPushButton>(TabWForm, "btnmore_wform", QStringLiteral(">>"));
  btnmore_wform->setCheckable(true);
  // This button stays hidden until F10 is pressed in keyPressEvent; toggling it then shows the
  // band-pass box.
  btnmore_wform->hide();
  btnCancel->hide();
  pnlWform_adv = named<QGroupBox>(TabWForm, "pnlWform_adv");
  pnlWform_adv->setTitle(QStringLiteral(" 帶通濾波器 "));
  // Both sliders hold positions on a logarithmic scale, not frequencies; BandPassHz turns them
  // into Hz with the same maximum of 2000.
  TBar_bpLow = slider(pnlWform_adv, "TBar_bpLow", 1, 2000);
  TBar_bpHigh = slider(pnlWform_adv, "TBar_bpHigh", 1, 2000);
  lbBpLow = named<QLabel>(pnlWform_adv, "lbBpLow");
  lbBpHigh = named<QLabel>(pnlWform_adv, "lbBpHigh");
  btnBpDefault = captioned<QPushButton>(pnlWform_adv, "btnBpDefault", QStringLiteral("預設"));
  cbox_useBandPass = captioned<QCheckBox>(pnlWform_adv, "cbox_useBandPass",
                                          QStringLiteral("背景音處理 ( 針對影劇類多媒體 )."));
  auto *adv = new QGridLayout(pnlWform_adv);
  adv->addWidget(TBar_bpLow, 0, 0);
  adv->addWidget(lbBpLow, 0, 1);
  adv->addWidget(TBar_bpHigh, 1, 0);
  adv->addWidget(lbBpHigh, 1, 1);
  adv->addWidget(cbox_useBandPass, 2, 0);
  adv->addWidget(btnBpDefault, 2, 1);
  pnlWform_adv->hide();
  cBox_Wform_Ask =
      captioned<QCheckBox>(TabWForm, "cBox_Wform_Ask", QStringLiteral("自動彈出此對話框"));
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(btnGen_WForm);
  buttons->addWidget(btnCancel);
  buttons->addStretch();
  buttons->addWidget(btnmore_wform);
  buttons->addWidget(btnExit);
  auto *page = new QVBoxLayout(TabWForm);
  page->addLayout(buttons);
  page->addWidget(pnlWform_adv);
  page->addStretch();
  page->addWidget(cBox_Wform_Ask);
}

void TFmQZDxSrt_Center::buildTimelinePage() {
  tabAx = named<QWidget>(pageCntr, "tabAx");
  pageCntr->addTab(tabAx, QStringLiteral("時間軸"));
  BtnGen_Srt = captioned<QPushButton>(tabAx, "BtnGen_Srt", QStringLiteral("產生字幕"));
  btnexit_axix = captioned<QPushButton>(tabAx, "btnexit_axix", QStringLiteral("離開"));
  cbox_GenSubtType = named<QComboBox>(tabAx, "cbox_GenSubtType");
  cbox_GenSubtType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ckbx_Ax_addNum = captioned<QCheckBox>(tabAx, "ckbx_Ax_addNum", QStringLiteral("加入號碼 "));
  ed_Ax_addNum = named<QLineEdit>(tabAx, "ed_Ax_addNum");
  ed_Ax_addNum->setText(QStringLiteral("No_"));
  ed_Ax_addNum->setMaximumWidth(80);
  ckb_genSubt_pre100ms = captioned<QCheckBox>(tabAx, "ckb_genSubt_pre100ms",
                                              QStringLiteral("智能擴展句子前後各 100 ms"));
  // Checked although hidden at first: CurrentTimelineSettings reads it whether or not it can be
  // seen.
  ckb_genSubt_pre100ms->setChecked(true);
  btn_more_axix_amp = captioned<QToolButton>(tabAx, "btn_more_axix_amp", QStringLiteral(">>"));
  btn_more_axix_amp->setCheckable(true);

  Gbox_axix_amp = named<QGroupBox>(tabAx, "Gbox_axix_amp");
  // Position 0 can be reached on both sliders, but their change handlers move it on to 1.
  Tbar_axix_thres = slider(Gbox_axix_amp, "Tbar_axix_thres", 0, 200);
  Tbar_axix_Zcr = slider(Gbox_axix_amp, "Tbar_axix_Zcr", 0, 200);
  lbAxix_thres = named<QLabel>(Gbox_axix_amp, "lbAxix_thres");
  lbAxix_Zcr = named<QLabel>(Gbox_axix_amp, "lbAxix_Zcr");
  btnAxixPreset1 = captioned<QPushButton>(Gbox_axix_amp, "btnAxixPreset1", QStringLiteral("1"));
  btnAxixPreset2 = captioned<QPushButton>(Gbox_axix_amp, "btnAxixPreset2", QStringLiteral("2"));
  btnAxixPreset3 = captioned<QPushButton>(Gbox_axix_amp, "btnAxixPreset3", QStringLiteral("3"));
  btn_more_adv = captioned<QToolButton>(Gbox_axix_amp, "btn_more_adv", QStringLiteral(">>"));
  btn_more_adv->setCheckable(true);
  lbAxix_thres_name = named<QLabel>(Gbox_axix_amp, "lbAxix_thres_name");
  lbAxix_thres_name->setText(QStringLiteral("音量門檻"));
  lbAxix_Zcr_name = named<QLabel>(Gbox_axix_amp, "lbAxix_Zcr_name");
  lbAxix_Zcr_name->setText(QStringLiteral("過零率權重"));
  auto *amp = new QGridLayout(Gbox_axix_amp);
  amp->addWidget(lbAxix_thres_name, 0, 0);
  amp->addWidget(Tbar_axix_thres, 0, 1);
  amp->addWidget(lbAxix_thres, 0, 2);
  amp->addWidget(lbAxix_Zcr_name, 1, 0);
  amp->addWidget(Tbar_axix_Zcr, 1, 1);
  amp->addWidget(lbAxix_Zcr, 1, 2);
  auto *presets = new QHBoxLayout;
  for (QWidget *w : {static_cast<QWidget *>(btnAxixPreset1), static_cast<QWidget *>(btnAxixPreset2),
                     static_cast<QWidget *>(btnAxixPreset3)})
    presets->addWidget(w);
  presets->addStretch();
  presets->addWidget(btn_more_adv);
  amp->addLayout(presets, 2, 0, 1, 3);

  Gbox_axix_disect = named<QGroupBox>(tabAx, "Gbox_axix_disect");
  // Lets the box itself hold the keyboard focus, which cbo_Axix_Silence_defChange gives it after a
  // preset is chosen.
  Gbox_axix_disect->setFocusPolicy(Qt::StrongFocus);
  // Up to 40 frames (0.9 s at 44.1 kHz): long enough to keep a speaker's
  // breaths inside a sentence, and still short of most pauses between them.
  Tbar_axix_Silence = slider(Gbox_axix_disect, "Tbar_axix_Silence", 4, 40);
  // Counted in frames of 32 ms: 60 reads as 1.92 seconds and 313 as 10.02. The preset gaps 90, 150
  // and 240 lie inside the range.
  Tbar_axix_disect = slider(Gbox_axix_disect, "Tbar_axix_disect", 60, 313);
  lbAxix_Silence = named<QLabel>(Gbox_axix_disect, "lbAxix_Silence");
  lbAxix_disect = named<QLabel>(Gbox_axix_disect, "lbAxix_disect");
  cbo_Axix_Silence_def = named<QComboBox>(Gbox_axix_disect, "cbo_Axix_Silence_def");
  // The item order is the numbering that PausePresetOf expects; index 3 is the learner's own gap
  // and is tested for by number in several handlers.
  cbo_Axix_Silence_def->addItems({QStringLiteral("一般 "), QStringLiteral("稍短 "),
                                  QStringLiteral("短     "), QStringLiteral("自訂")});
  lbAxix_disect_name = named<QLabel>(Gbox_axix_disect, "lbAxix_disect_name");
  lbAxix_disect_name->setText(QStringLiteral("句子最長間隔"));
  lbAxix_Silence_name = named<QLabel>(Gbox_axix_disect, "lbAxix_Silence_name");
  lbAxix_Silence_name->setText(QStringLiteral("最短停頓"));
  auto *disect = new QGridLayout(Gbox_axix_disect);
  disect->addWidget(cbo_Axix_Silence_def, 0, 0, 1, 3);
  disect->addWidget(lbAxix_disect_name, 1, 0);
  disect->addWidget(Tbar_axix_disect, 1, 1);
  disect->addWidget(lbAxix_disect, 1, 2);
  disect->addWidget(lbAxix_Silence_name, 2, 0);
  disect->addWidget(Tbar_axix_Silence, 2, 1);
  disect->addWidget(lbAxix_Silence, 2, 2);

  auto *top = new QHBoxLayout;
  top->addWidget(BtnGen_Srt);
  top->addWidget(cbox_GenSubtType);
  top->addStretch();
  top->addWidget(btn_more_axix_amp);
  top->addWidget(btnexit_axix);
  auto *prefix = new QHBoxLayout;
  prefix->addWidget(ckbx_Ax_addNum);
  prefix->addWidget(ed_Ax_addNum);
  prefix->addStretch();
  auto *page = new QVBoxLayout(tabAx);
  page->addLayout(top);
  page->addWidget(Gbox_axix_disect);
  page->addWidget(Gbox_axix_amp);
  page->addLayout(prefix);
  page->addWidget(ckb_genSubt_pre100ms);
  page->addStretch();
  // The box and the prefix controls appear through btn_more_axix_amp. The margin option needs a
  // second step, as the button that shows it sits inside that box.
  Gbox_axix_amp->hide();
  ckbx_Ax_addNum->hide();
  ed_Ax_addNum->hide();
  ckb_genSubt_pre100ms->hide();
}

void TFmQZDxSrt_Center::buildStatus() {
  pnlGauge1 = named<QFrame>(this, "pnlGauge1");
  gauge1 = named<QProgressBar>(pnlGauge1, "gauge1");
  gauge1->setTextVisible(false);
  auto *gauge = new QHBoxLayout(pnlGauge1);
  gauge->setContentsMargins(0, 0, 0, 0);
  gauge->addWidget(gauge1);
  Status1 = named<QStatusBar>(this, "Status1");
  Status1->setSizeGripEnabled(false);
  for (int i = 0; i < 4; ++i) {
    auto *panel = new QLabel(Status1);
    // SetStatusPanel finds the labels by exactly this name, so the two patterns must stay the
    // same.
    panel->setObjectName(QStringLiteral("Status1_panel%1").arg(i));
    Status1->addWidget(panel, 1);
  }
}

void TFmQZDxSrt_Center::connectControls() {
  connect(pageCntr, &QTabWidget::currentChanged, this, [this] { fitPage(); });
  // The pages are watched for layout requests, because showing or hiding a box inside one changes
  // the height the window needs.
  for (QWidget *page : {TabWForm, tabAx}) page->installEventFilter(this);
  connect(btnGen_WForm, &QPushButton::clicked, this, &TFmQZDxSrt_Center::btnGen_WFormClick);
  connect(BtnGen_Srt, &QPushButton::clicked, this, &TFmQZDxSrt_Center::BtnGen_SrtClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFmQZDxSrt_Center::btnCancelClick);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
  connect(btnexit_axix, &QPushButton::clicked, this, &QDialog::close);
  connect(btnmore_wform, &QPushButton::toggled, pnlWform_adv, &QWidget::setVisible);
  connect(btnBpDefault, &QPushButton::clicked, this, &TFmQZDxSrt_Center::setBandPassDefaults);
  connect(TBar_bpLow, &QSlider::valueChanged, this, &TFmQZDxSrt_Center::TBar_bpLowChange);
  connect(TBar_bpHigh, &QSlider::valueChanged, this, &TFmQZDxSrt_Center::TBar_bpHighChange);
  connect(Tbar_axix_thres, &QSlider::valueChanged, this, &TFmQZDxSrt_Center::Tbar_axix_thresChange);
  connect(Tbar_axix_Zcr, &QSlider::valueChanged, this, &TFmQZDxSrt_Center::Tbar_axix_ZcrChange);
  connect(Tbar_axix_Silence, &QSlider::valueChanged, this,
          &TFmQZDxSrt_Center::Tbar_axix_SilenceChange);
  connect(Tbar_axix_disect, &QSlider::valueChanged, this,
          &TFmQZDxSrt_Center::Tbar_axix_disectChange);
  // sliderMoved comes from dragging only, whereas valueChanged also fires when a preset sets the
  // slider.
  connect(Tbar_axix_disect, &QSlider::sliderMoved, this, [this] {
    // Dragging the gap by hand chooses the learner's own preset.
    if (cbo_Axix_Silence_def->currentIndex() != 3) cbo_Axix_Silence_def->setCurrentIndex(3);
  });
  connect(cbo_Axix_Silence_def, &QComboBox::currentIndexChanged, this,
          &TFmQZDxSrt_Center::cbo_Axix_Silence_defChange);
  connect(btnAxixPreset1, &QPushButton::clicked, this, [this] { ApplyThresholdPreset(1); });
  connect(btnAxixPreset2, &QPushButton::clicked, this, [this] { ApplyThresholdPreset(2); });
  connect(btnAxixPreset3, &QPushButton::clicked, this, [this] { ApplyThresholdPreset(3); });
  connect(btn_more_axix_amp, &QToolButton::toggled, this, [this](bool on) {
    Gbox_axix_amp->setVisible(on);
    ckbx_Ax_addNum->setVisible(on);
    // The prefix text shows only while the panel is open and its check box is set, so opening the
    // panel can't reveal it alone.
    ed_Ax_addNum->setVisible(on && ckbx_Ax_addNum->isChecked());
  });
  connect(btn_more_adv, &QToolButton::toggled, ckb_genSubt_pre100ms, &QWidget::setVisible);
  connect(ckbx_Ax_addNum, &QCheckBox::toggled, ed_Ax_addNum, &QWidget::setVisible);
  connect(cBox_Wform_Ask, &QCheckBox::toggled, this,
          [this](bool on) { m_host.SetAutoShowChecked(on); });
  connect(tmr_transT, &QTimer::timeout, this, &TFmQZDxSrt_Center::tmr_transTTimer);
  // A click made this way does nothing while the button is disabled, so the timers obey the same
  // lock as the mouse.
  connect(tmrHitBtnGenWform, &QTimer::timeout, btnGen_WForm, &QPushButton::click);
  connect(tmrHitBtnGenSubt, &QTimer::timeout, BtnGen_Srt, &QPushButton::click);
}

void TFmQZDxSrt_Center::setBandPassDefaults() {
  // The high end goes to its maximum first to make room. With it still at 200, TBar_bpLowChange
  // would cut 318 to 199. The final positions stand for 1500 and 2000 Hz.
  TBar_bpHigh->setValue(TBar_bpHigh->maximum());
  TBar_bpLow->setValue(318);
  TBar_bpHigh->setValue(412);
}

// Sets the built-in values first, because storePlacement falls back on a slider's current position
// when the file has no entry for it.
void TFmQZDxSrt_Center::applyDefaults() {
  m_loading = true;
  setBandPassDefaults();
  cbo_Axix_Silence_def->setCurrentIndex(0);
  cbo_Axix_Silence_defChange();
  Tbar_axix_disect->setValue(90);
  Tbar_axix_Silence->setValue(4);
  ApplyThresholdPreset(1);
  storePlacement(false);
  // Called directly because setCurrentIndex emits nothing when the index stays the same. The
  // chosen item's preset thus decides both pause sliders after loading, and item 3 brings back the
  // gap in m_customGap.
  cbo_Axix_Silence_defChange();
  {
    // The value comes from the host, so the signal that would send it straight back is blocked.
    const QSignalBlocker block(cBox_Wform_Ask);
    cBox_Wform_Ask->setChecked(m_host.AutoShowChecked());
  }
  m_generated = false;
  gauge1->setValue(0);
  m_host.ApplyLanguage(this);
  m_loading = false;
  // The band-pass handlers wrote no labels while m_loading was set, so they run once more now that
  // it is cleared. The pause labels are rebuilt after the language has been applied, as their unit
  // is translated.
  TBar_bpLowChange();
  TBar_bpHighChange();
  Tbar_axix_SilenceChange();
  Tbar_axix_disectChange();
}

// Saves or loads the same set of keys, so a control added to one half needs its line in the other.
// The slider table serves both directions.
void TFmQZDxSrt_Center::storePlacement(bool save) {
  try {
    TIniFile ini(SetsIniFile);
    const std::pair<QSlider *, const char *> sliders[] = {
        {TBar_bpHigh, "TBar_bpHigh"},           {TBar_bpLow, "TBar_bpLow"},
        {Tbar_axix_thres, "Tbar_axix_thres"},   {Tbar_axix_Zcr, "Tbar_axix_Zcr"},
        {Tbar_axix_disect, "Tbar_axix_disect"}, {Tbar_axix_Silence, "Tbar_axix_Silence"},
    };
    if (save) {
      ini.WriteBool(kSection, "ckbx_Ax_addNum", ckbx_Ax_addNum->isChecked());
      ini.WriteString(kSection, "ed_Ax_addNum", ed_Ax_addNum->text());
      for (auto [bar, key] : sliders) ini.WriteInteger(kSection, key, bar->value());
      ini.WriteBool(kSection, "cbox_useBandPass", cbox_useBandPass->isChecked());
      ini.WriteInteger(kSection, "cbo_Axix_Silence_def_Tag", m_customGap);
      ini.WriteInteger(kSection, "cbo_Axix_Silence_def", cbo_Axix_Silence_def->currentIndex());
      ini.WriteInteger(kSection, "cbox_GenSubtType", cbox_GenSubtType->currentIndex());
      ini.UpdateFile();
      return;
    }
    ckbx_Ax_addNum->setChecked(ini.ReadBool(kSection, "ckbx_Ax_addNum", false));
    ed_Ax_addNum->setText(ini.ReadString(kSection, "ed_Ax_addNum", ed_Ax_addNum->text()));
    for (auto [bar, key] : sliders) bar->setValue(ini.ReadInteger(kSection, key, bar->value()));
    cbox_useBandPass->setChecked(ini.ReadBool(kSection, "cbox_useBandPass", false));
    // Must be read before the combo box index is set: choosing item 3 runs the handler that puts
    // this gap on the slider.
    m_customGap = ini.ReadInteger(kSection, "cbo_Axix_Silence_def_Tag", 0);
    cbo_Axix_Silence_def->setCurrentIndex(
        qBound(0, ini.ReadInteger(kSection, "cbo_Axix_Silence_def", 0), 3));
    // The combo box has no items yet when the dialog is constructed, so the index waits in a
    // property until FormShow fills the list.
    cbox_GenSubtType->setProperty("storedIndex", ini.ReadInteger(kSection, "cbox_GenSubtType", 0));
  } catch (const std::exception &) {
    // The settings file can't be read or written: the controls keep their values.
  }
}

// Runs at each show and rebuilds what depends on the program type, the media and the language. The
// slider positions are kept from the last showing except where the mode resets them below.
void TFmQZDxSrt_Center::FormShow() {
  // The window lives on: it opens with its own caption, not the last run's "over!".
  setWindowTitle(UiText(kSection, "Form_Caption", QString::fromUtf8(kFormCaption)));
  btnGen_WForm->setEnabled(true);
  // The bar and the times tell of the last run's lesson: another lesson's window starts clear.
  if (m_runMedia != CurrentMediaFile()) {
    gauge1->setValue(0);
    for (int panel = 0; panel < int(m_statusTexts.size()); ++panel) SetStatusText(panel, {});
  }
  // The window lives on across a switch of the interface language: its units follow at each show.
  lbAxix_Silence->setText(FramesLabel(Tbar_axix_Silence->value()));
  lbAxix_disect->setText(FramesLabel(Tbar_axix_disect->value()));
  const int type = CurrentProgType;
  const QStringList all = allKinds();
  QStringList kinds;
  // Types below 3 offer dictation alone, type 7 offers all three kinds with lyrics first, and the
  // rest offer lyrics and subtitles.
  if (type < 3)
    kinds = {all[2]};
  else if (type == 7)
    kinds = {all[1], all[0], all[2]};
  else
    kinds = {all[1], all[0]};
  // Taken before clear(), which would lose the selection. The first show finds no items and uses
  // the index from the settings file.
  const int stored = cbox_GenSubtType->count() > 0
                         ? cbox_GenSubtType->currentIndex()
                         : cbox_GenSubtType->property("storedIndex").toInt();
  cbox_GenSubtType->clear();
  cbox_GenSubtType->addItems(kinds);
  // The lists differ in length: index 2 chosen under type 7 doesn't exist under type 4 and falls
  // back to 0.
  cbox_GenSubtType->setCurrentIndex(stored >= 0 && stored < kinds.size() ? stored : 0);
  cbox_GenSubtType->setVisible(type >= 3);
  // Comes after the list is refilled, so that a kind asked for by the caller wins over the
  // remembered one.
  chooseAskedKind();
  if (type < 2) {
    pnlWform_adv->hide();
    btnmore_wform->hide();
  }
  applyModeToAskBox();
  if (type < 2 || type == 5) {
    // Unchecked before it is hidden, since the toggled signal is what closes the threshold box and
    // the prefix controls. The lines below then fix the settings those controls would offer: both
    // percentages at 100, no prefix and the wide margin.
    btn_more_axix_amp->setChecked(false);
    btn_more_axix_amp->hide();
    ApplyThresholdPreset(1);
    ckbx_Ax_addNum->setChecked(false);
    ckb_genSubt_pre100ms->setChecked(true);
  }
}

// The basic dictation modes always make the offer: their box is hidden and
// checked, and so is the main window's option it mirrors, from the first
// lesson on (not only once the window has been shown).
void TFmQZDxSrt_Center::applyModeToAskBox() {
  if (CurrentProgType >= 2) return;
  cBox_Wform_Ask->hide();
  // If this changes the box, its toggled signal passes the new value on to the host; an already
  // checked box sends nothing.
  cBox_Wform_Ask->setChecked(true);
}

// Keeps the current choice when it is among the kinds asked for, else takes the first listed item
// that is. Without a match, or with nothing asked, the selection stays.
void TFmQZDxSrt_Center::chooseAskedKind() {
  if (m_askedKinds.isEmpty() || m_askedKinds.contains(SelectedKind())) return;
  for (int i = 0; i < cbox_GenSubtType->count(); ++i) {
    if (m_askedKinds.contains(TimelineKindOfText(cbox_GenSubtType->itemText(i)))) {
      cbox_GenSubtType->setCurrentIndex(i);
      return;
    }
  }
}

void TFmQZDxSrt_Center::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // FormShow hides and shows controls, so the height is fitted only afterwards.
  FormShow();
  fitPage();
}

// The window is as tall as the page it shows: the waveform page (a row of
// buttons in the basic modes) is not an empty box of the timeline page's height.
void TFmQZDxSrt_Center::fitPage() {
  // A tab widget is as tall as its tallest page: capped at the shown one's.
  int tallest = 0;
  for (int i = 0; i < pageCntr->count(); ++i)
    tallest = std::max(tallest, pageCntr->widget(i)->sizeHint().height());
  const int own = pageCntr->currentWidget()->sizeHint().height();
  // Lifts the cap left from the page shown before; the tallest page needs none.
  pageCntr->setMaximumHeight(QWIDGETSIZE_MAX);
  // With page hints of 300 and 80 and a tab widget hint of 340, showing the small page caps the
  // widget at 340 - 220 = 120, which keeps the room for the tab bar and frame.
  if (own < tallest) pageCntr->setMaximumHeight(pageCntr->sizeHint().height() - (tallest - own));
  // A hidden dialog only gets the cap; showEvent calls again and does the resizing.
  if (!isVisible()) return;
  // Makes the layout take in the new cap before its size hint is read. The width is left as the
  // learner set it.
  layout()->activate();
  if (height() != sizeHint().height()) resize(width(), sizeHint().height());
}

void TFmQZDxSrt_Center::closeEvent(QCloseEvent *event) {
  storePlacement(true);
  setResult(QDialog::Accepted);
  QDialog::closeEvent(event);
}

// However the learner leaves the window (closed, Escape), the run stops and
// the steps chained after it (the waveform, then the timeline and a reopen)
// don't start behind the gone window. A minimised window goes on.
void TFmQZDxSrt_Center::hideEvent(QHideEvent *event) {
  // Spontaneous hide events come from the window system, as when the window is minimised.
  if (!event->spontaneous()) {
    // The pending clicks and the request for a timeline are dropped before Cancel, so none is
    // still standing when the run is told to stop.
    tmrHitBtnGenWform->stop();
    tmrHitBtnGenSubt->stop();
    m_timelineAsked = false;
    if (m_running) Cancel();
  }
  QDialog::hideEvent(event);
}

bool TFmQZDxSrt_Center::eventFilter(QObject *watched, QEvent *event) {
  // The refit waits for the event loop, because the page has not handled the request yet when the
  // filter sees it. The event itself is passed on. Requests from the page that isn't shown don't
  // affect the height.
  if (event->type() == QEvent::LayoutRequest && watched == pageCntr->currentWidget())
    QTimer::singleShot(0, this, [this] { fitPage(); });
  return QDialog::eventFilter(watched, event);
}

void TFmQZDxSrt_Center::keyPressEvent(QKeyEvent *event) {
  // Only the button appears here; the band-pass box opens when it is pressed. The basic modes
  // below type 2 don't get it.
  if (event->key() == Qt::Key_F10 && CurrentProgType >= 2) btnmore_wform->show();
  QDialog::keyPressEvent(event);
}

// Keeps the low end below the high end and at 10 or more: with the high slider at 412, dragging
// the low one to 500 leaves it at 411.
void TFmQZDxSrt_Center::TBar_bpLowChange() {
  if (TBar_bpLow->value() >= TBar_bpHigh->value()) {
    // Blocked so that the correction doesn't run this handler again from within itself; the label
    // below is written from the corrected value.
    const QSignalBlocker block(TBar_bpLow);
    TBar_bpLow->setValue(std::max(TBar_bpHigh->value() - 1, 10));
  }
  if (TBar_bpLow->value() < 10) TBar_bpLow->setValue(10);
  if (!m_loading) lbBpLow->setText(QString::number(BandPassHz(TBar_bpLow->value())) + " Hz");
}

// The mirror of TBar_bpLowChange: the slider being moved gives way, not the other one. With the
// low end at 318, moving this one to 300 sets it to 319.
void TFmQZDxSrt_Center::TBar_bpHighChange() {
  if (TBar_bpHigh->value() <= TBar_bpLow->value()) {
    const QSignalBlocker block(TBar_bpHigh);
    TBar_bpHigh->setValue(TBar_bpLow->value() + 1);
  }
  if (TBar_bpHigh->value() < 10) TBar_bpHigh->setValue(10);
  if (!m_loading) lbBpHigh->setText(QString::number(BandPassHz(TBar_bpHigh->value())) + " Hz");
}

void TFmQZDxSrt_Center::Tbar_axix_thresChange() {
  // Setting 1 runs this handler again through the signal; the second pass finds a value above 0
  // and the recursion ends. ThresholdPercent would count 0 as 1 anyway, so the slider now shows
  // what is used.
  if (Tbar_axix_thres->value() == 0) Tbar_axix_thres->setValue(1);
  lbAxix_thres->setText(ThresholdLabel(ThresholdPercent(Tbar_axix_thres->value())));
}

void TFmQZDxSrt_Center::Tbar_axix_ZcrChange() {
  if (Tbar_axix_Zcr->value() == 0) Tbar_axix_Zcr->setValue(1);
  lbAxix_Zcr->setText(ThresholdLabel(ThresholdPercent(Tbar_axix_Zcr->value())));
}

void TFmQZDxSrt_Center::Tbar_axix_SilenceChange() {
  lbAxix_Silence->setText(FramesLabel(Tbar_axix_Silence->value()));
}

void TFmQZDxSrt_Center::Tbar_axix_disectChange() {
  lbAxix_disect->setText(FramesLabel(Tbar_axix_disect->value()));
  // Only item 3 records the gap, so the fixed presets can't overwrite the learner's own value when
  // they move this slider.
  if (cbo_Axix_Silence_def->currentIndex() == 3) m_customGap = Tbar_axix_disect->value();
}

void TFmQZDxSrt_Center::cbo_Axix_Silence_defChange() {
  const int item = cbo_Axix_Silence_def->currentIndex();
  const PausePreset preset = PausePresetOf(item, m_customGap);
  // Only the gap slider is locked by a fixed preset. The pause slider stays free, and moving it
  // doesn't change the chosen item.
  Tbar_axix_disect->setEnabled(item == 3);
  // With item 3 and no remembered gap the preset gives 240, which the slider's change handler then
  // stores in m_customGap.
  Tbar_axix_disect->setValue(preset.Gap);
  Tbar_axix_Silence->setValue(preset.PauseLength);
  if (!m_loading && Gbox_axix_disect->isVisible()) Gbox_axix_disect->setFocus();
}

void TFmQZDxSrt_Center::ApplyThresholdPreset(int preset) {
  const ThresholdPreset values = ThresholdPresetOf(preset);
  Tbar_axix_thres->setValue(values.Threshold);
  Tbar_axix_Zcr->setValue(values.Zcr);
  // setValue emits nothing when the position is unchanged, so the labels are refreshed by hand.
  Tbar_axix_thresChange();
  Tbar_axix_ZcrChange();
}

// Reads the controls as they stand, hidden ones included. The threshold sliders go through
// ThresholdPercent, so position 115 becomes 300, while the pause sliders are already frame counts.
TimelineSettings TFmQZDxSrt_Center::CurrentTimelineSettings() const {
  TimelineSettings settings;
  settings.ThresholdPercent = ThresholdPercent(Tbar_axix_thres->value());
  settings.ZcrWeightPercent = ThresholdPercent(Tbar_axix_Zcr->value());
  settings.MinPauseFrames = Tbar_axix_Silence->value();
  settings.MaxSentenceGap = Tbar_axix_disect->value();
  settings.WithPrefix = ckbx_Ax_addNum->isChecked();
  settings.Prefix = ed_Ax_addNum->text();
  settings.WideMargin = ckb_genSubt_pre100ms->isChecked();
  return settings;
}

TimelineKind TFmQZDxSrt_Center::SelectedKind() const {
  // Goes by the text, because the same index means different kinds under different program types.
  return TimelineKindOfText(cbox_GenSubtType->currentText());
}

QWidget *TFmQZDxSrt_Center::ProgressPanel() const { return pnlGauge1; }

// Keeps the function and not just its result, so LanguageChanged can build the text anew. An empty
// function clears the panel. The panel number must be a valid index into m_statusTexts.
void TFmQZDxSrt_Center::SetStatusText(int panel, std::function<QString()> text) {
  m_statusTexts[panel] = std::move(text);
  SetStatusPanel(Status1, panel, m_statusTexts[panel] ? m_statusTexts[panel]() : QString());
}

void TFmQZDxSrt_Center::LanguageChanged() {
  for (int panel = 0; panel < int(m_statusTexts.size()); ++panel)
    if (m_statusTexts[panel]) SetStatusPanel(Status1, panel, m_statusTexts[panel]());
  // The slider labels end in a translated unit and are rebuilt from the current positions.
  Tbar_axix_SilenceChange();
  Tbar_axix_disectChange();
}

// A value other than kWaveformPage selects the timeline page. The progress bar is shared by both
// pages, so it is reset here.
void TFmQZDxSrt_Center::SelectPage(int page) {
  pageCntr->setCurrentWidget(page == kWaveformPage ? TabWForm : tabAx);
  gauge1->setValue(0);
}
