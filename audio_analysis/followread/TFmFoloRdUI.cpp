/*
 * Builds the follow-read window and plays the learner's recording through a DirectShow graph. A
 * click on the play switch goes to PlayMySndSwitch, which redraws the wave and starts the graph;
 * the graph's end event arms a short timer whose tick clicks the switch off again, and that off
 * path releases the graph and calls OnMySndPlayed. The window owns the wave reader and the upper
 * box works on a plain pointer to it, so the box is detached before a reader is destroyed.
 * CreateSwitchButtons must run before anything that touches the four switches, as their pointers
 * are null until then.
 */
#include "audio_analysis/followread/TFmFoloRdUI.h"

#include "audio_analysis/followread/TPaintBoxEx_WFDraw.h"
#include "audio_analysis/followread/TPaintBoxEx_wform.h"
#include "audio_analysis/followread/TswitchBtn.h"
#include "foundation/TUnicIniFile.h"
#include "platform/dshow/ClassTable.h"
#include "platform/dshow/Interfaces.h"
#include "platform/filters/SystemFilters.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/StayOnTop.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString kFoloRdCaption = QStringLiteral("跟讀器");
// The graph's end event only starts a timer of this length, so the graph is released from the
// event loop and not from inside its own callback.
constexpr int kDeferredEndMs = 10;
constexpr int kSplitterGapPx = 10;

// A red dot: the record switch's picture.
QIcon RecordIcon() {
  QPixmap dot(16, 16);
  // A new pixmap has undefined contents, so it is cleared first. The 12 px circle at 2,2 then
  // leaves a 2 px transparent margin on each side of the 16 px icon.
  dot.fill(Qt::transparent);
  QPainter painter(&dot);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(200, 30, 30));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(2, 2, 12, 12);
  return QIcon(dot);
}

}  // namespace

TFmFoloRdUI::TFmFoloRdUI(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FmFoloRdUI"));
  setWindowTitle(kFoloRdCaption);
  CreateControls();
  SetupBoxes();
  resize(520, 420);
}

// The graph goes first because its event callback holds a plain pointer to this window. The box is
// a child widget that the QWidget base deletes only after the members, m_reader included, are
// gone, so it must let go of the reader here.
TFmFoloRdUI::~TFmFoloRdUI() {
  StopMySndGraph();
  m_mySndBox->SetReader(nullptr);
}

// Buttons are appended to the layout of PnlButtons, which must exist by then; the order of the
// calls is the order on screen.
QToolButton *TFmFoloRdUI::AddButton(const char *name, const QString &text, const QString &hint) {
  auto *button = MakeNamed<QToolButton>(PnlButtons, name, text);
  button->setToolTip(hint);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  PnlButtons->layout()->addWidget(button);
  return button;
}

void TFmFoloRdUI::CreateControls() {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  Splitter1 = MakeNamed<QSplitter>(this, "Splitter1");
  Splitter1->setOrientation(Qt::Vertical);
  PnlMySnd = MakeNamed<QWidget>(Splitter1, "PnlMySnd");
  PnlOriSnd = MakeNamed<QWidget>(Splitter1, "PnlOriSnd");
  for (QWidget *panel : {PnlMySnd, PnlOriSnd}) {
    auto *fill = new QVBoxLayout(panel);
    fill->setContentsMargins(0, 0, 0, 0);
    Splitter1->addWidget(panel);
  }
  PaintBox1 = MakeNamed<QWidget>(PnlMySnd, "PaintBox1");
  PaintBox1->hide();
  PnlButtons = MakeNamed<QWidget>(this, "PnlButtons");
  new QHBoxLayout(PnlButtons);
  PnlButtons->layout()->setContentsMargins(0, 0, 0, 0);
  QStyle *look = style();
  SpBtnAutoMode = AddButton("SpBtnAutoMode", "Plan", "Run the follow-read plan");
  SpBtnAutoMode->setIcon(look->standardIcon(QStyle::SP_BrowserReload));
  SpBtnPlayOriSnd = AddButton("SpBtnPlayOriSnd", "Sentence", "Play the sentence");
  SpBtnPlayOriSnd->setIcon(look->standardIcon(QStyle::SP_MediaPlay));
  SpBtnRecord = AddButton("SpBtnRecord", "Record", "Record my voice");
  SpBtnRecord->setIcon(RecordIcon());
  SpBtnPlayMySnd = AddButton("SpBtnPlayMySnd", "My voice", "Play my voice");
  SpBtnPlayMySnd->setIcon(look->standardIcon(QStyle::SP_MediaVolume));
  btnPre = AddButton("btnPre", "", "Previous sentence");
  btnPre->setIcon(look->standardIcon(QStyle::SP_MediaSkipBackward));
  btnNext = AddButton("btnNext", "", "Next sentence");
  btnNext->setIcon(look->standardIcon(QStyle::SP_MediaSkipForward));
  // The stretch takes up the spare width, pushing the setting button to the right end of the row.
  static_cast<QHBoxLayout *>(PnlButtons->layout())->addStretch();
  btnhardWareSet = AddButton("btnhardWareSet", "Setting", "Plans and microphone");
  btnhardWareSet->setIcon(look->standardIcon(QStyle::SP_FileDialogDetailedView));
  btnStop = AddButton("btnStop", "Stop", "");
  btnStop->hide();
  layout->addWidget(Splitter1, 1);
  layout->addWidget(PnlButtons);
  // The callback is looked up at each click, so the controller may set it after construction, and
  // an empty one does nothing.
  connect(btnhardWareSet, &QToolButton::clicked, this, [this] {
    if (OnHardwareSetting) OnHardwareSetting();
  });

  tmrMySnd = new QTimer(this);
  tmrMySnd_fgComplete = new QTimer(this);
  tmrMySnd_drawOnRec = new QTimer(this);
  tmrMySnd->setInterval(kPositionMs);
  tmrMySnd_fgComplete->setInterval(kDeferredEndMs);
  tmrMySnd_drawOnRec->setInterval(kLiveDrawMs);
  connect(tmrMySnd, &QTimer::timeout, this, &TFmFoloRdUI::tmrMySndTimer);
  connect(tmrMySnd_fgComplete, &QTimer::timeout, this, &TFmFoloRdUI::tmrMySnd_fgCompleteTimer);
  connect(tmrMySnd_drawOnRec, &QTimer::timeout, this, &TFmFoloRdUI::RedrawMySndWave);
}

// The learner's box follows the sentence box's span, so both show time alike.
void TFmFoloRdUI::SetupBoxes() {
  m_reader = std::make_unique<TwaveFDraw>();
  m_mySndBox = MakeNamed<TPaintBoxEx_WFDraw>(PnlMySnd, "PbMySnd");
  m_mySndBox->SetReader(m_reader.get());
  // The peaks are built for the box's height and points per second, so a new size needs a rebuild
  // and not just a repaint.
  m_mySndBox->OnResized = [this] { RedrawMySndWave(); };
  PnlMySnd->layout()->addWidget(m_mySndBox);
  m_oriSndBox = MakeNamed<TPaintBoxEx_wform>(PnlOriSnd, "PbOriSnd");
  m_oriSndBox->SetPicture(&m_picture);
  m_oriSndBox->OnResized = [this] { m_oriSndBox->Refresh(); };
  PnlOriSnd->layout()->addWidget(m_oriSndBox);
  for (QWidget *box : {static_cast<QWidget *>(m_mySndBox), static_cast<QWidget *>(m_oriSndBox)})
    box->setMinimumHeight(40);
}

// Switches.

void TFmFoloRdUI::CreateSwitchButtons() {
  // A second call does nothing; without this check it would make a second set of switches and lose
  // the pointers to the first.
  if (btnAutoMode) return;
  const auto make = [this](QToolButton *designed, const char *name) {
    auto *button = new TswitchBtn;
    button->setObjectName(QString::fromLatin1(name));
    CopySpeedButtonLook(button, designed);
    designed->hide();
    designed->setEnabled(false);
    button->SetBeforeAfter([this](TswitchBtn *b, bool finished) { OnSwitchChanging(b, finished); });
    return button;
  };
  btnAutoMode = make(SpBtnAutoMode, "btnAutoMode");
  btnPlayOriSnd = make(SpBtnPlayOriSnd, "btnPlayOriSnd");
  btnRecord = make(SpBtnRecord, "btnRecord");
  btnPlayMySnd = make(SpBtnPlayMySnd, "btnPlayMySnd");
  // Only this switch gets its action here. The record switch gets its own through
  // BindRecordSwitch.
  btnPlayMySnd->SetOnOff([this](bool on) { return PlayMySndSwitch(on); });
}

// Keeps the switches exclusive. With the plan off, a change of btnRecord disables btnPlayOriSnd
// and btnPlayMySnd while finished is false and enables them again when it is true; btnRecord
// itself is left alone. While the plan is on, all three are disabled and only btnAutoMode stays
// usable, so that the plan can be ended.
void TFmFoloRdUI::OnSwitchChanging(TswitchBtn *button, bool finished) {
  const bool autoRunning = btnAutoMode->IsOn();
  for (TswitchBtn *other : {btnPlayOriSnd, btnRecord, btnPlayMySnd})
    if (other != button) other->setEnabled(finished && !autoRunning);
  if (autoRunning) {
    for (TswitchBtn *other : {btnPlayOriSnd, btnRecord, btnPlayMySnd}) other->setEnabled(false);
    btnAutoMode->setEnabled(true);
  }
}

void TFmFoloRdUI::ResetButtons() {
  for (TswitchBtn *button : {btnAutoMode, btnPlayOriSnd, btnRecord, btnPlayMySnd}) {
    button->setEnabled(true);
    button->SetOn(false);
  }
}

// The learner's recording.

void TFmFoloRdUI::SetRecordFile(const QString &base) {
  // The base stays as given here, while m_recordFile may move on to a numbered name in
  // NewWaveReader.
  m_baseRecordFile = base;
  m_recordFile = base;
}

// A recording that cannot start leaves the switch off.
void TFmFoloRdUI::BindRecordSwitch(std::function<bool(bool on)> onSwitch) {
  btnRecord->SetEndsOffOnFailure(true);
  btnRecord->SetOnOff(std::move(onSwitch));
}

void TFmFoloRdUI::SetLiveDrawTimer(bool running) {
  if (running)
    tmrMySnd_drawOnRec->start();
  else
    tmrMySnd_drawOnRec->stop();
}

void TFmFoloRdUI::SetHardwareSettingEnabled(bool enabled) { btnhardWareSet->setEnabled(enabled); }

bool TFmFoloRdUI::AutoModeOn() const { return btnAutoMode->IsOn(); }

void TFmFoloRdUI::SetAutoModeEnabled(bool enabled) { btnAutoMode->setEnabled(enabled); }

void TFmFoloRdUI::SetRecordingHeader(const TWavHeaderRec &header) {
  m_reader->SetRecordingHeader(header);
}

void TFmFoloRdUI::EndRecordingHeader() { m_reader->EndRecording(); }

bool TFmFoloRdUI::NewWaveReader() {
  QString file = m_recordFile;
  const QString stem =
      QFileInfo(m_baseRecordFile).path() + '/' + QFileInfo(m_baseRecordFile).completeBaseName();
  // The loop condition itself deletes the old recording. If rec.wav exists and cannot be removed,
  // rec.1.wav is tried next, and so on up to rec.11.wav; when that one cannot be removed either, n
  // is 12 and the method gives up before any member has changed.
  for (int n = 1; QFileInfo::exists(file) && !QFile::remove(file); ++n) {
    if (n > kLastFreeNameNumber) return false;
    file = stem + '.' + QString::number(n) + ".wav";
  }
  // Assigning the new reader destroys the old one, so the box must not point at it at that moment.
  m_mySndBox->SetReader(nullptr);
  m_reader = std::make_unique<TwaveFDraw>();
  m_mySndBox->SetReader(m_reader.get());
  m_recordFile = file;
  return true;
}

// Paints run on this thread, so one is running only when a paint pumped
// events into us; then wait for it to end.
bool TFmFoloRdUI::WaitPaintEnd() {
  QElapsedTimer waited;
  waited.start();
  // Returns at once when no paint is running. Otherwise processEvents may run other handlers of
  // this window during the wait, and after kWaitPaintMs the callers are told to leave the reader
  // alone.
  while (m_mySndBox->Painting()) {
    if (waited.elapsed() > kWaitPaintMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QThread::msleep(1);
  }
  return true;
}

void TFmFoloRdUI::RedrawMySndWave() {
  // Blocked before the wait, so that no new paint starts on the reader while its peaks are
  // rebuilt. Every way out must lift the block again.
  m_mySndBox->SetPaintBlocked(true);
  if (!WaitPaintEnd()) {
    m_mySndBox->SetPaintBlocked(false);
    return;
  }
  m_mySndBox->SetSpanMs(m_oriSndBox->SpanMs());
  // With the file absent or not openable, Build is skipped and the box repaints whatever the
  // reader still holds.
  if (QFileInfo::exists(m_recordFile) && m_reader->OpenWav(m_recordFile))
    m_reader->Build(m_mySndBox->PointsPerSecond(), m_mySndBox->height(), kMySndGain);
  m_mySndBox->SetPaintBlocked(false);
  m_mySndBox->update();
}

void TFmFoloRdUI::ClearMySndWave() {
  if (!WaitPaintEnd()) return;
  m_reader->ClearPeaks();
  m_mySndBox->update();
}

// Nothing to play ends the playback at once, through the same off path as
// its natural end, so whoever waits for it (a plan cycle) moves on.
bool TFmFoloRdUI::PlayMySndSwitch(bool on) {
  if (on) {
    btnhardWareSet->setEnabled(false);
    RedrawMySndWave();
    const bool playing = QFileInfo::exists(m_recordFile) && StartMySndGraph();
    tmrMySnd->start();
    // Playback started by hand locks the plan switch; during a plan it stays usable.
    if (!btnAutoMode->IsOn()) btnAutoMode->setEnabled(false);
    if (!playing) tmrMySnd_fgComplete->start();
    return playing;
  }
  // A pending end is cancelled too; left running, it could click off the next playback if that
  // began within the delay.
  tmrMySnd->stop();
  tmrMySnd_fgComplete->stop();
  StopMySndGraph();
  m_mySndBox->SetPlayX(TPaintBoxEx_base::kNoCursor);
  // Called after the graph is gone but before the plan state is read below, so a callback that
  // ends the plan also gets the setting button enabled.
  if (OnMySndPlayed) OnMySndPlayed();
  btnAutoMode->setEnabled(true);
  btnhardWareSet->setEnabled(!btnAutoMode->IsOn());
  return true;
}

bool TFmFoloRdUI::MySndPlaying() const { return bool(m_graph); }

bool TFmFoloRdUI::StartMySndGraph() {
  StopMySndGraph();
  RegisterSystemFilters();
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                   m_graph.putVoid());
  if (!m_graph) return false;
  // Hooked up before Run, so that the end of even a very short recording is not missed.
  m_graph.as<IMediaEventEx>(IID_IMediaEventEx)->SetNotifyCallback(&TFmFoloRdUI::OnGraphEvent, this);
  const auto control = m_graph.as<IMediaControl>(IID_IMediaControl);
  if (FAILED(m_graph->RenderFile(m_recordFile.toStdU16String().c_str(), nullptr)) || !control ||
      FAILED(control->Run())) {
    StopMySndGraph();
    return false;
  }
  return true;
}

void TFmFoloRdUI::StopMySndGraph() {
  if (!m_graph) return;
  // Moved out first, so MySndPlaying is already false while the graph stops. The callback is
  // removed before Stop, so no late event reaches the window.
  const auto graph = std::move(m_graph);
  graph.as<IMediaEventEx>(IID_IMediaEventEx)->SetNotifyCallback(nullptr, nullptr);
  if (const auto control = graph.as<IMediaControl>(IID_IMediaControl)) control->Stop();
}

void TFmFoloRdUI::OnGraphEvent(void *context, long code, intptr_t, intptr_t) {
  // Aborts count as an end too; otherwise a playback that broke off would leave the switch on.
  if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT)
    static_cast<TFmFoloRdUI *>(context)->Fg_mysndGraphComplete();
}

void TFmFoloRdUI::Fg_mysndGraphComplete() {
  tmrMySnd->stop();
  tmrMySnd_fgComplete->start();
}

void TFmFoloRdUI::tmrMySnd_fgCompleteTimer() {
  // The timer repeats, so it is stopped by hand. The switch is clicked only while on, since a
  // click on one that is off would start playing again.
  tmrMySnd_fgComplete->stop();
  if (btnPlayMySnd->IsOn()) btnPlayMySnd->Click();
}

void TFmFoloRdUI::tmrMySndTimer() {
  int64_t position = 0;
  const auto seeking =
      m_graph ? m_graph.as<IMediaSeeking>(IID_IMediaSeeking) : ComPtr<IMediaSeeking>();
  if (!seeking || FAILED(seeking->GetCurrentPosition(&position))) {
    m_mySndBox->SetPlayX(TPaintBoxEx_base::kNoCursor);
    return;
  }
  // The position comes in units of 100 ns: 25,000,000 / 10,000 gives 2500 ms.
  m_mySndBox->SetPlayPos(position / 10000);
}

// The window.

void TFmFoloRdUI::SaveLoadPos(bool save) {
  if (m_iniFile.isEmpty()) return;
  TUnicIniFile ini(m_iniFile);
  const QString section = QStringLiteral("TFmFoloRdUI");
  if (save) {
    ini.WriteInteger(section, "top", y());
    ini.WriteInteger(section, "left", x());
    ini.WriteInteger(section, "height", height());
    ini.WriteInteger(section, "width", width());
    return;
  }
  // Without a stored place the window stays unplaced, so it opens where the
  // program opens new windows (over the main window), not at 0,0.
  constexpr int kNone = std::numeric_limits<int>::min();
  const int top = ini.ReadInteger(section, "top", kNone);
  const int left = ini.ReadInteger(section, "left", kNone);
  const int h = ini.ReadInteger(section, "height", height());
  const int w = ini.ReadInteger(section, "width", width());
  // Screen coordinates can be negative with several monitors, so a missing value is marked by the
  // smallest int and not by -1. Both must be stored for the window to be moved.
  if (left != kNone && top != kNone) move(left, top);
  resize(w, h);
}

// The leading :: picks the free function; the bare name would find this member.
void TFmFoloRdUI::SetStayOnTop(bool on) { ::SetStayOnTop(this, on); }

// The window's own caption (translated by then) is kept while acts show theirs.
void TFmFoloRdUI::SetActCaption(const QString &text) {
  // Saved only when no act caption is showing: after "A" then "B", an empty text brings back the
  // window's own caption, not "A".
  if (!m_actCaptionShown) m_ownCaption = windowTitle();
  m_actCaptionShown = !text.isEmpty();
  setWindowTitle(text.isEmpty() ? m_ownCaption : text);
}

void TFmFoloRdUI::closeEvent(QCloseEvent *event) {
  // The callback is told, not asked: it returns nothing and the close is accepted regardless.
  if (OnCloseQuery) OnCloseQuery();
  event->accept();
}

void TFmFoloRdUI::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Shares the height evenly at each resize, undoing any dragged divider. With height 420, buttons
  // 30 and handle 5, 375 is free: 187 above and 188 below. The minimum of 1 keeps both sizes
  // positive in a tiny window.
  const int free = height() - PnlButtons->height() - Splitter1->handleWidth() - kSplitterGapPx;
  const int upper = std::max(1, free / 2);
  Splitter1->setSizes({upper, std::max(1, free - upper)});
}
