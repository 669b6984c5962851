/*
 * Lets the learner pick the recording device, input line, level and buffer time, and make a test
 * recording; the work itself is done by the TACap_com in m_capture. Init hands over the output
 * file and fills the device list, which leads to SelectDevice, where the device is bound and the
 * remembered line and level are applied. Later changes by the learner go through the slots to
 * m_capture, and the device, line and level are also kept in members so that they survive a
 * refill. Init must come before a recording, since it supplies the file name.
 */
#include "audio_analysis/followread/TFmFoloRd_ARec_UI.h"

#include "audio_analysis/followread/RecInputLines.h"
#include "audio_analysis/followread/TACap_com.h"
#include "foundation/QzMessageBox.h"
#include "platform/widgets/NamedWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Gives for example "44100 Hz, 2 ch, 16 bit", or "?" for a media type that carries no wave format.
QString formatText(const CMediaType &type) {
  const WAVEFORMATEX *wf = type.waveFormat();
  if (!wf) return QStringLiteral("?");
  return QStringLiteral("%1 Hz, %2 ch, %3 bit")
      .arg(wf->nSamplesPerSec)
      .arg(wf->nChannels)
      .arg(wf->wBitsPerSample);
}
}  // namespace

TFmFoloRd_ARec_UI::TFmFoloRd_ARec_UI(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FmFoloRd_ARec_UI"));
  setWindowTitle(QStringLiteral("Recording setting"));
  lbDevices = MakeNamed<QLabel>(this, "lbDevices", QStringLiteral("Recording device"));
  AudioCapFilters = MakeNamed<QListWidget>(this, "AudioCapFilters");
  AudioFormats = MakeNamed<QListWidget>(this, "AudioFormats");
  AudioFormats->hide();
  lbInputLines = MakeNamed<QLabel>(this, "lbInputLines", QStringLiteral("Input line"));
  InputLines = MakeNamed<QComboBox>(this, "InputLines");
  lbMixLevel = MakeNamed<QLabel>(this, "lbMixLevel", QStringLiteral("Volume"));
  slid_MixLevel = MakeNamed<QSlider>(this, "slid_MixLevel");
  slid_MixLevel->setOrientation(Qt::Horizontal);
  slid_MixLevel->setRange(0, 100);
  btnMore = MakeNamed<QToolButton>(this, "btnMore", QStringLiteral(">>"));
  btnMore->setCheckable(true);
  pnlBuffer = MakeNamed<QWidget>(this, "pnlBuffer");
  lbBuffDelayT =
      MakeNamed<QLabel>(pnlBuffer, "lbBuffDelayT", QStringLiteral("buffer delay Time ( msec )"));
  EdBuffDelayT = MakeNamed<QSpinBox>(pnlBuffer, "EdBuffDelayT");
  EdBuffDelayT->setRange(10, 1000);
  EdBuffDelayT->setSingleStep(10);
  // Set before the signals are connected, because EdBuffDelayTChange uses m_capture, which is
  // created last.
  EdBuffDelayT->setValue(10);
  pnlBuffer->hide();
  btnRecord = MakeNamed<QPushButton>(this, "btnRecord", QStringLiteral("test Record"));
  btnStop = MakeNamed<QPushButton>(this, "btnStop", QStringLiteral("Stop"));
  btnStop->hide();

  auto *buffer = new QHBoxLayout(pnlBuffer);
  buffer->setContentsMargins(0, 0, 0, 0);
  buffer->addWidget(lbBuffDelayT);
  buffer->addWidget(EdBuffDelayT);
  buffer->addStretch();
  auto *grid = new QGridLayout;
  grid->addWidget(lbInputLines, 0, 0);
  grid->addWidget(InputLines, 0, 1);
  grid->addWidget(lbMixLevel, 1, 0);
  grid->addWidget(slid_MixLevel, 1, 1);
  grid->setColumnStretch(1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(btnMore);
  buttons->addStretch();
  buttons->addWidget(btnRecord);
  buttons->addWidget(btnStop);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(lbDevices);
  layout->addWidget(AudioCapFilters, 1);
  layout->addWidget(AudioFormats);
  layout->addLayout(grid);
  layout->addWidget(pnlBuffer);
  layout->addLayout(buttons);
  resize(380, 300);

  // itemClicked and the combo box's activated come only from the user, whereas the slider's
  // valueChanged also fires when code sets the value; ShowMixLevel therefore has to block it.
  connect(AudioCapFilters, &QListWidget::itemClicked, this,
          &TFmFoloRd_ARec_UI::AudioCapFiltersClick);
  connect(AudioFormats, &QListWidget::itemClicked, this, &TFmFoloRd_ARec_UI::AudioFormatsClick);
  connect(InputLines, &QComboBox::activated, this, &TFmFoloRd_ARec_UI::InputLinesChange);
  connect(slid_MixLevel, &QSlider::valueChanged, this, &TFmFoloRd_ARec_UI::slid_MixLevelChanged);
  connect(EdBuffDelayT, &QSpinBox::valueChanged, this, &TFmFoloRd_ARec_UI::EdBuffDelayTChange);
  connect(btnRecord, &QPushButton::clicked, this, &TFmFoloRd_ARec_UI::btnRecordClick);
  connect(btnStop, &QPushButton::clicked, this, &TFmFoloRd_ARec_UI::btnStopClick);
  connect(btnMore, &QToolButton::clicked, this, &TFmFoloRd_ARec_UI::btnMoreClick);
  m_capture = std::make_unique<TACap_com>();
}

// Defaulted here, where TACap_com is a complete type, as the unique_ptr needs that to delete it.
TFmFoloRd_ARec_UI::~TFmFoloRd_ARec_UI() = default;

void TFmFoloRd_ARec_UI::Init(const QString &file, const QString &iniFile) {
  // TACap_com starts out with 500 ms; this replaces it with the value in the box, which is 10
  // unless it was changed before.
  m_capture->SetBufferMs(EdBuffDelayT->value());
  m_outputFile = file;
  m_iniFile = iniFile;
  FillDevices();
}

void TFmFoloRd_ARec_UI::FillDevices() {
  const QSignalBlocker quiet(AudioCapFilters);
  AudioCapFilters->clear();
  AudioCapFilters->addItems(m_capture->Devices());
  if (m_capture->Devices().isEmpty()) {
    QzMessageBox(QStringLiteral("can not find any recording device"));
    return;
  }
  // indexOf gives -1 for a device name that is empty or no longer present, and max turns that into
  // row 0, the first device.
  SelectDevice(std::max(0, int(m_capture->Devices().indexOf(m_deviceName))), true);
}

// Binds the device, enables its line and shows or sets the line's level.
void TFmFoloRd_ARec_UI::SelectDevice(int index, bool withMessages) {
  {
    const QSignalBlocker quiet(AudioCapFilters);
    AudioCapFilters->setCurrentRow(index);
  }
  m_deviceName = m_capture->Devices().value(index);
  m_capture->SelectDevice(index);
  AudioFormats->clear();
  for (const CMediaType &type : m_capture->Formats()) AudioFormats->addItem(formatText(type));
  const int line = ChooseInputLine(m_capture->InputLines(), m_lineId);
  // The line is selected before the combo box is filled, because FillInputLines marks the line
  // that m_capture reports as current.
  if (line >= 0) m_capture->SelectInputLine(line);
  FillInputLines(withMessages);
  if (line < 0) return;
  // A negative m_mixLevel means that no level has been chosen yet, so the device's own level is
  // shown and left unchanged. A chosen one is written to the device.
  if (m_mixLevel >= 0) {
    m_capture->SetMixLevel(line, m_mixLevel);
    ShowMixLevel(m_mixLevel);
  } else {
    ShowMixLevel(m_capture->GetMixLevel(line));
  }
}

void TFmFoloRd_ARec_UI::FillInputLines(bool withMessages) {
  const QSignalBlocker quiet(InputLines);
  InputLines->clear();
  const QList<TOfferedInputLine> offered = OfferedInputLines(m_capture->InputLines());
  for (const TOfferedInputLine &line : offered) {
    // The line's id travels as item data, since a row number need not equal the id: if the first
    // line offered has id 2, row 0 carries 2. When no id matches the current line, Qt leaves the
    // first added item selected.
    InputLines->addItem(line.Name, line.Id);
    if (line.Id == m_capture->InputLineIndex())
      InputLines->setCurrentIndex(InputLines->count() - 1);
  }
  // An empty offer is reported only on request, which lets AudioCapFiltersClick keep its first
  // pass silent.
  if (!offered.isEmpty() || !withMessages) return;
  QzMessageBox(MissingInputLineReport(m_capture->DeviceIndex(), m_deviceName,
                                      m_capture->InputLines(), offered));
}

void TFmFoloRd_ARec_UI::ShowMixLevel(int percent) {
  // Without the block, slid_MixLevelChanged would store a level that was merely displayed as the
  // learner's choice and write it to the device. A negative level is shown as 0.
  const QSignalBlocker quiet(slid_MixLevel);
  slid_MixLevel->setValue(std::max(0, percent));
}

bool TFmFoloRd_ARec_UI::StartRecording() {
  m_capture->SetOutputFile(m_outputFile);
  return m_capture->StartRecording();
}

void TFmFoloRd_ARec_UI::StopRecording() { m_capture->StopRecording(); }

// Another device: its lines are read twice, the way sound cards settle, and
// only the second pass reports a device without a line to offer.
void TFmFoloRd_ARec_UI::AudioCapFiltersClick() {
  const int row = AudioCapFilters->currentRow();
  // A click on the device already in use changes nothing, so its line is kept.
  if (row < 0 || m_capture->Devices().value(row) == m_deviceName) return;
  m_lineId = -1;  // the old device's line means nothing here
  // Unlike the line, m_mixLevel is not reset, so a level set by the learner carries over to the
  // new device.
  SelectDevice(row, false);
  SelectDevice(row, true);
}

void TFmFoloRd_ARec_UI::AudioFormatsClick() { m_capture->SelectFormat(AudioFormats->currentRow()); }

void TFmFoloRd_ARec_UI::InputLinesChange() {
  const int id = InputLines->currentData().toInt();
  m_capture->SelectInputLine(id);
  m_lineId = id;
  // Each line has its own level, so the slider is refreshed from the line just selected.
  // m_mixLevel stays as it was.
  ShowMixLevel(m_capture->GetMixLevel(id));
}

void TFmFoloRd_ARec_UI::slid_MixLevelChanged() {
  // From here on the level counts as chosen, and SelectDevice applies it to each device bound
  // later.
  m_mixLevel = slid_MixLevel->value();
  m_capture->SetMixLevel(m_capture->InputLineIndex(), m_mixLevel);
}

void TFmFoloRd_ARec_UI::EdBuffDelayTChange() { m_capture->SetBufferMs(EdBuffDelayT->value()); }

void TFmFoloRd_ARec_UI::btnRecordClick() {
  // Whether btnStop is hidden doubles as the mark of a running test, which hideEvent reads. It is
  // shown before the start, and btnStopClick puts both buttons back if the start fails.
  btnStop->show();
  btnRecord->setEnabled(false);
  // A start that failed was told; the form is ready to try again.
  if (!StartRecording()) btnStopClick();
}

void TFmFoloRd_ARec_UI::btnStopClick() {
  StopRecording();
  btnStop->hide();
  btnRecord->setEnabled(true);
}

void TFmFoloRd_ARec_UI::btnMoreClick() { pnlBuffer->setVisible(btnMore->isChecked()); }

// A test recording ends with the form: nothing records unseen.
void TFmFoloRd_ARec_UI::hideEvent(QHideEvent *event) {
  // isHidden tells whether btnStop itself was hidden, whatever the state of the form; isVisible
  // would also depend on the form, which is just disappearing.
  if (!btnStop->isHidden()) btnStopClick();
  QDialog::hideEvent(event);
}
