/*
 * Builds the main window's fixed widgets: the menu strip with its caption buttons, the client area
 * with its aligned panels, and the control panel with its slider, transport and study rows.
 * CreatePanels has to come first, because CreateControlPanel puts its widgets into the panels made
 * there. CreateControlPanel in turn makes pnlCtrMain before it calls the two row builders, which
 * use it as parent. Qt's parent links own the widgets, and the members only point at them. No
 * signals are connected here, and the buttons that need a medium or a study window start disabled.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "platform/panels/ControlAlign.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/layout/TMainLayoutPanels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMenuStripHeight = 28;
// A starting height only: FitSubtitleBarHeight makes the panel taller when a sentence does not
// fit.
constexpr int kBottomPanelHeight = 118;
// The transport controls keep their width; the subtitle bar's place to their
// left takes the rest (330 px at the first window size) and so widens and
// narrows with the window.
constexpr int kControlPanelWidth = 667;
// The speed slider's starting position, matching the 1.00 that LbSpeed shows at first.
constexpr int kSpeedNormal = 100;
constexpr int kVolumeStart = 245;

// Hands back the same pointer with its own type, so a widget can be created, named and stored in
// one expression.
template <typename T>
T *Named(T *control, const QString &name) {
  control->setObjectName(name);
  return control;
}

QSlider *TrackBar(QWidget *parent, const QString &name, int max, int position, int width) {
  auto *bar = Named(new QSlider(Qt::Horizontal, parent), name);
  // The range must come before the value: a new slider ends at 99, so a volume start of 245 would
  // be cut to 99 if it were set first.
  bar->setRange(0, max);
  bar->setValue(position);
  bar->setFixedWidth(width);
  return bar;
}

QFrame *Divider(QWidget *parent) {
  auto *line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

void SetDark(QWidget *panel, const QColor &colour) {
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::white);
  panel->setPalette(palette);
  // A plain child widget does not paint its own background, so without this the Window colour set
  // above would not show.
  panel->setAutoFillBackground(true);
}

}  // namespace

QToolButton *TFmSvPlayer_Main::SpeedButton(QWidget *parent, const QString &name,
                                           const QString &text, const QString &hint,
                                           QAction *action) {
  auto *button = Named(new QToolButton(parent), name);
  // setDefaultAction copies the action's text and tooltip to the button, so the button's own text
  // and hint are set after it. A later change to the action copies them again.
  if (action) button->setDefaultAction(action);
  button->setText(text);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setMinimumHeight(26);
  return button;
}

// Stacks the top strip, the menu strip and the client area in one column without gaps, then
// creates the aligned panels inside the client area. Only PnlClient has a stretch factor, so it
// takes the height that the two fixed strips leave.
void TFmSvPlayer_Main::CreatePanels() {
  auto *base = new QWidget(this);
  base->setObjectName(QStringLiteral("PnlBase"));
  auto *column = new QVBoxLayout(base);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // ApplyMaximizeState shows this strip with the maximised frame and hides it otherwise.
  PnlMenuBaseUp = Named(new QWidget(base), QStringLiteral("PnlMenuBaseUp"));
  PnlMenuBaseUp->setFixedHeight(5);
  column->addWidget(PnlMenuBaseUp);
  pnlMenuBase = Named(new QWidget(base), QStringLiteral("pnlMenuBase"));
  pnlMenuBase->setFixedHeight(kMenuStripHeight);
  auto *menuRow = new QHBoxLayout(pnlMenuBase);
  menuRow->setContentsMargins(2, 0, 2, 0);
  PnlMenu = Named(new QWidget(pnlMenuBase), QStringLiteral("PnlMenu"));
  // A layout built with a widget installs itself there and belongs to it, so the next line can
  // fetch it through layout().
  new QHBoxLayout(PnlMenu);
  PnlMenu->layout()->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives PnlMenu the spare width and keeps PnlSysBtn at the right edge.
  menuRow->addWidget(PnlMenu, 1);
  PnlSysBtn = Named(new QWidget(pnlMenuBase), QStringLiteral("PnlSysBtn"));
  menuRow->addWidget(PnlSysBtn);
  CreateCaptionButtons();
  column->addWidget(pnlMenuBase);
  PnlClient = Named(new TAlignPanel(base), QStringLiteral("PnlClient"));
  column->addWidget(PnlClient, 1);
  setCentralWidget(base);
  // No layout pass has run yet, so the client area gets a size by hand before the panels inside it
  // are made and sized. Of these 1000 pixels PnlCtr takes 667, which leaves 333 for its splitter
  // and pnlbotmLeft.
  PnlClient->resize(1000, 620);
  Panels = std::make_unique<TMainLayoutPanels>(TMainLayoutPanels::Create(PnlClient));
  SetDark(Panels->PanelFilm, QColor(16, 16, 16));
  SetControlVisible(Panels->PnlWformMain, false);
  SetControlHeight(Panels->panelBotmBase, kBottomPanelHeight);
  // PnlCtr and its splitter both hold to the right, and pnlbotmLeft fills what remains, so a
  // change of window width goes to pnlbotmLeft.
  SetAlign(Panels->PnlCtr, TAlign::Right);
  Panels->spitBaseCtrlL->SetAlign(TAlign::Right);
  SetAlign(Panels->pnlbotmLeft, TAlign::Client);
  SetControlWidth(Panels->PnlCtr, kControlPanelWidth);
  resize(1000, 680);
}

void TFmSvPlayer_Main::CreateCaptionButtons() {
  auto *row = new QHBoxLayout(PnlSysBtn);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  // Appends each button to the row as it is made, so the order of the calls below is the order on
  // screen.
  const auto captionButton = [&](const char *name, QStyle::StandardPixmap icon) {
    auto *button = Named(new QToolButton(PnlSysBtn), QLatin1String(name));
    button->setIcon(style()->standardIcon(icon));
    button->setFixedSize(16, 16);
    button->setAutoRaise(true);
    row->addWidget(button);
    return button;
  };
  btnSysCmdMin = captionButton("btnSysCmdMin", QStyle::SP_TitleBarMinButton);
  btnSysCmdRestore = captionButton("btnSysCmdRestore", QStyle::SP_TitleBarNormalButton);
  btnSysCmdMax = captionButton("btnSysCmdMax", QStyle::SP_TitleBarMaxButton);
  btnSysCmdClose = captionButton("btnSysCmdClose", QStyle::SP_TitleBarCloseButton);
  // Hidden while the window manager draws the caption; ApplyMaximizeState shows it with the
  // captionless frame.
  PnlSysBtn->hide();
}

void TFmSvPlayer_Main::CreateControlPanel() {
  PnlsrtBar2 = Named(new QLabel(Panels->pnlbotmLeft), QStringLiteral("PnlsrtBar2"));
  SetDark(PnlsrtBar2, QColor(28, 28, 28));
  PnlsrtBar2->setAlignment(Qt::AlignCenter);
  SetAlign(PnlsrtBar2, TAlign::Client);
  SetDark(Panels->pnlbotmLeft, QColor(28, 28, 28));

  // PanelBotm is the unit that MoveControlPanel carries to the full-screen side bar and back.
  // Whatever should travel with the controls has to sit inside it.
  PanelBotm = Named(new QWidget(Panels->PnlCtr), QStringLiteral("PanelBotm"));
  SetAlign(PanelBotm, TAlign::Client);
  pnlCtrMain = Named(new QWidget(PanelBotm), QStringLiteral("pnlCtrMain"));
  auto *outer = new QVBoxLayout(PanelBotm);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(pnlCtrMain);
  auto *rows = new QVBoxLayout(pnlCtrMain);
  rows->setContentsMargins(6, 4, 6, 4);
  rows->setSpacing(2);

  PnlSlider = Named(new QWidget(pnlCtrMain), QStringLiteral("PnlSlider"));
  auto *sliderRow = new QHBoxLayout(PnlSlider);
  sliderRow->setContentsMargins(0, 0, 0, 0);
  LbCTime = Named(new QLabel(QStringLiteral("00:00:00"), PnlSlider), QStringLiteral("LbCTime"));
  slider1 = Named(new QSlider(Qt::Horizontal, PnlSlider), QStringLiteral("slider1"));
  // With nothing open there is no length to show, so the slider gets the smallest range and takes
  // no input.
  slider1->setRange(0, 1);
  slider1->setEnabled(false);
  LabTTime = Named(new QLabel(QStringLiteral("00:00:00"), PnlSlider), QStringLiteral("LabTTime"));
  sliderRow->addWidget(LbCTime);
  sliderRow->addWidget(slider1, 1);
  sliderRow->addWidget(LabTTime);
  rows->addWidget(PnlSlider);
  rows->addWidget(CreateTransportRow());
  rows->addWidget(CreateStudyRow());
}

// Builds the row from left to right: sentence steps, playback buttons, repeat mode, then speed and
// volume. Needs pnlCtrMain as parent and leaves it to the caller to add the returned widget to a
// layout.
QWidget *TFmSvPlayer_Main::CreateTransportRow() {
  auto *bar = Named(new QWidget(pnlCtrMain), QStringLiteral("PnlTransport"));
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  // Shows the icon alone, so the text given to SpeedButton stays unseen, and also adds the button
  // to the row. Buttons that keep their text, such as btnDlgCurHead, skip this and are added by
  // hand.
  const auto icon = [&](QToolButton *button, QStyle::StandardPixmap pixmap) {
    button->setIcon(style()->standardIcon(pixmap));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    row->addWidget(button);
    return button;
  };
  btnDlgPre = icon(SpeedButton(bar, "btnDlgPre", "Previous", "Previous sentence"),
                   QStyle::SP_MediaSkipBackward);
  btnDlgCurHead = SpeedButton(bar, "btnDlgCurHead", "|<", "Start of the current sentence");
  row->addWidget(btnDlgCurHead);
  btnDlgNext =
      icon(SpeedButton(bar, "btnDlgNext", "Next", "Next sentence"), QStyle::SP_MediaSkipForward);
  row->addWidget(Divider(bar));
  btnRewd = icon(SpeedButton(bar, "btnRewd", "Back", "Step back"), QStyle::SP_MediaSeekBackward);
  btnPlay = icon(SpeedButton(bar, "btnPlay", "Play", "Play"), QStyle::SP_MediaPlay);
  btnPause_swap = icon(SpeedButton(bar, "btnPause_swap", "Pause", "Pause"), QStyle::SP_MediaPause);
  btnStop = icon(SpeedButton(bar, "btnStop", "Stop", "Stop"), QStyle::SP_MediaStop);
  btnford =
      icon(SpeedButton(bar, "btnford", "Forward", "Step forward"), QStyle::SP_MediaSeekForward);
  row->addWidget(Divider(bar));
  btnRepMode = SpeedButton(bar, "btnRepMode", "Normal play", "Repeat mode");
  // A press opens the button's menu at once, without the delay of the default popup mode.
  btnRepMode->setPopupMode(QToolButton::InstantPopup);
  btnRepMode->setMinimumWidth(110);
  row->addWidget(btnRepMode);
  cbRepPause = Named(new QComboBox(bar), QStringLiteral("cbRepPause"));
  // The order matters to code that goes by index: seven plain numbers (0 to 6), then the whole
  // sentence's time (7), then seven multiples of it from 1.1 to 2.0 (8 to 14).
  cbRepPause->addItems({"0", "0.5", "1", "2", "3", "5", "10", "整句時間", "1.1 倍 整句",
                        "1.2 倍 整句", "1.3 倍 整句", "1.4 倍 整句", "1.5 倍 整句", "1.7 倍 整句",
                        "2.0 倍 整句"});
  cbRepPause->setMaxVisibleItems(9);
  cbRepPause->setFixedWidth(70);
  // A hidden widget takes no room in a row layout, so the box can be added now and shown later in
  // its place.
  cbRepPause->hide();
  row->addWidget(cbRepPause);
  // Takes the spare width and so pushes speed and volume to the right end.
  row->addStretch(1);
  LbSpeed = Named(new QLabel(QStringLiteral(" 1.00 "), bar), QStringLiteral("LbSpeed"));
  row->addWidget(LbSpeed);
  TkbarSpeed = TrackBar(bar, "TkbarSpeed", 255, kSpeedNormal, 110);
  row->addWidget(TkbarSpeed);
  LbVolume = Named(new QLabel(bar), QStringLiteral("LbVolume"));
  LbVolume->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(16, 16));
  row->addWidget(LbVolume);
  tbarVolume = TrackBar(bar, "tbarVolume", 255, kVolumeStart, 90);
  row->addWidget(tbarVolume);
  // The playback and sentence buttons wait for something to play; the repeat mode, speed and
  // volume controls stay usable from the start.
  for (QToolButton *button :
       {btnDlgPre, btnDlgCurHead, btnDlgNext, btnRewd, btnPlay, btnPause_swap, btnStop, btnford})
    button->setEnabled(false);
  return bar;
}

// Searches every level below pnlCtrMain, so it finds the transport row's buttons as well. The
// result is null for an unknown name, and before the control panel exists.
QToolButton *TFmSvPlayer_Main::StudyButton(const char *name) const {
  return pnlCtrMain ? pnlCtrMain->findChild<QToolButton *>(QLatin1String(name)) : nullptr;
}

// Builds the row of subtitle, note, study and window-mode buttons. Like the transport row, it
// needs pnlCtrMain and returns a widget that the caller must place.
QWidget *TFmSvPlayer_Main::CreateStudyRow() {
  auto *bar = Named(new QWidget(pnlCtrMain), QStringLiteral("PnlStudy"));
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  // A checkable button flips its state before clicked is sent. Handlers such as btnScreenClick and
  // btnMeditationClick rely on this when they read isChecked() as the new state.
  const auto add = [&](QToolButton *button, bool checkable = false) {
    button->setCheckable(checkable);
    row->addWidget(button);
    return button;
  };
  BtnHideSubtM = add(SpeedButton(bar, "BtnHideSubtM", "Main", "Hide the main subtitle"), true);
  btnHideSubtAux1 =
      add(SpeedButton(bar, "btnHideSubtAux1", "Aux", "Hide the first auxiliary subtitle"), true);
  BtnHideSubtAux2 =
      add(SpeedButton(bar, "BtnHideSubtAux2", "Aux2", "Hide the second auxiliary subtitle"), true);
  row->addWidget(Divider(bar));
  btnNote = add(SpeedButton(bar, "btnNote", "Note", "Insert a timed note in time order"));
  btnNote2 = add(SpeedButton(bar, "btnNote2", "Note here", "Insert a timed note at the cursor"));
  btnOpenFoloRd = add(SpeedButton(bar, "btnOpenFoloRd", "Follow-read", "Follow-read window"), true);
  Btn_dictation_comp_showEditor = add(
      SpeedButton(bar, "Btn_dictation_comp_showEditor", "Proofread", "Proofread the dictation"));
  row->addStretch(1);
  btn_Show_FmProgType = add(SpeedButton(bar, "btn_Show_FmProgType", "Mode", "Interface mode"));
  btnMeditation = add(SpeedButton(bar, "btnMeditation", "遙", "Remote-control mode"), true);
  btnScreen =
      add(SpeedButton(bar, "btnScreen", "Maximise", "Fill the screen with the window"), true);
  btnFullScreen = add(SpeedButton(bar, "btnFullScreen", "Full screen", "Full screen"), true);
  // Every button of this row starts disabled. A new one has to be listed here too if it should
  // wait like the others.
  for (QToolButton *button : {BtnHideSubtM, btnHideSubtAux1, BtnHideSubtAux2, btnNote, btnNote2,
                              btnOpenFoloRd, Btn_dictation_comp_showEditor, btn_Show_FmProgType,
                              btnMeditation, btnScreen, btnFullScreen})
    button->setEnabled(false);
  return bar;
}
