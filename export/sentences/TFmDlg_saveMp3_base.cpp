/*
 * Carries what the sentence-export dialogs share: the widgets, the choice of source, subtitle and
 * range, and the frame around a run. A change of the source's text resets everything derived from
 * the old source, lists the subtitles and probes for direct copying. OK then checks the source,
 * measures its length if that is still unknown, prepares the folder and calls RunExport. During
 * the run m_feedback carries progress and questions back to the widgets, and events are pumped, so
 * m_running guards against a second start and against closing.
 */
#include "export/sentences/TFmDlg_saveMp3_base.h"

#include "audio_analysis/wave/WaveTimeText.h"
#include "export/convert/TMp3FramePosH.h"
#include "export/sentences/ISentenceExportHost.h"
#include "export/sentences/SentenceSubtitles.h"
#include "export/sentences/TDirectCopyProbe.h"
#include "export/sentences/TExportRunSettings.h"
#include "export/sentences/TFmMp3SettingUI.h"
#include "export/sentences/TFmMplayer_DxGetDuration.h"
#include "foundation/ConstStrings.h"
#include "foundation/DelimitedText.h"
#include "foundation/FileUtils.h"
#include "foundation/LongOperation.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"
#include "subtitles/ISubtitleRichText.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "subtitles/TsubTAllFFnames.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

// Decimals and range are set before the value, because the box rounds and clamps a value to what
// holds at that moment.
QDoubleSpinBox *spin(QWidget *parent, const char *name, double low, double high, double step,
                     double value, int decimals = 1) {
  auto *box = MakeNamed<QDoubleSpinBox>(parent, name);
  box->setDecimals(decimals);
  box->setRange(low, high);
  box->setSingleStep(step);
  box->setValue(value);
  return box;
}

}  // namespace

// Makes the widgets, fills the callbacks a run reports through, and connects the signals. The main
// layout is left to layOut, and the four silence controls stay direct children of the dialog until
// silenceAfterBox moves them into a group.
TFmDlg_saveMp3_base::TFmDlg_saveMp3_base(ISentenceExportHost *host, const QString &outputFolderName,
                                         QWidget *parent)
    : QDialog(parent),
      m_host(host),
      m_outputFolderName(outputFolderName),
      m_framePos(std::make_unique<TMp3FramePosH>()),
      m_subtitles(new TsubTAllFFnames_independ(this)) {
  GpBoxSrc = MakeNamed<QGroupBox>(this, "GpBoxSrc");
  GpBoxSrc->setTitle(QStringLiteral(" 來源 "));
  EdSrcFF = MakeNamed<QLineEdit>(GpBoxSrc, "EdSrcFF");
  QPalette green = EdSrcFF->palette();
  green.setColor(QPalette::Base, kMoneyGreen);
  EdSrcFF->setPalette(green);
  BtnSrcFFDlg = MakeNamed<QPushButton>(GpBoxSrc, "BtnSrcFFDlg", QStringLiteral("..."));
  btnSrcTimeBE = MakeNamed<QPushButton>(GpBoxSrc, "btnSrcTimeBE", QStringLiteral("時間"));
  Lb_SrcBE = MakeNamed<QLabel>(GpBoxSrc, "Lb_SrcBE", QStringLiteral("起點________; 終點--------."));
  Lb_subT = MakeNamed<QLabel>(GpBoxSrc, "Lb_subT", QStringLiteral("用以分句的時間軸字幕 "));
  cbx_subT = MakeNamed<QComboBox>(GpBoxSrc, "cbx_subT");
  rhsrt = MakeNamed<QPlainTextEdit>(GpBoxSrc, "rhsrt");
  rhsrt->setReadOnly(true);
  rhsrt->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto *src = new QGridLayout(GpBoxSrc);
  src->addWidget(EdSrcFF, 0, 0, 1, 2);
  src->addWidget(BtnSrcFFDlg, 0, 2);
  src->addWidget(btnSrcTimeBE, 1, 0);
  src->addWidget(Lb_SrcBE, 1, 1, 1, 2);
  src->addWidget(Lb_subT, 2, 0);
  src->addWidget(cbx_subT, 2, 1, 1, 2);
  src->addWidget(rhsrt, 3, 0, 1, 3);
  src->setColumnStretch(1, 1);

  GpBoxDst = MakeNamed<QGroupBox>(this, "GpBoxDst");
  GpBoxDst->setTitle(QStringLiteral("輸出 "));
  edSavePath = MakeNamed<QLineEdit>(GpBoxDst, "edSavePath");
  btnSavePathDlg = MakeNamed<QPushButton>(GpBoxDst, "btnSavePathDlg", QStringLiteral("..."));
  btnMp3Quality = MakeNamed<QPushButton>(GpBoxDst, "btnMp3Quality", QStringLiteral("mp3 品質"));
  btnMp3Quality->setToolTip(QStringLiteral("籍由調整輸出mp3 品質, 可改變檔案大小."));
  cBoxHighAlgor = MakeNamed<QCheckBox>(GpBoxDst, "cBoxHighAlgor", QStringLiteral("mp3 採直接擷取"));
  cBoxHighAlgor->setToolTip(
      QStringLiteral("採高速擷取時, 則不調整輸出mp3 品質, 即不改變檔案大小."));
  cBoxHighAlgor->setChecked(true);
  auto *dst = new QGridLayout(GpBoxDst);
  dst->addWidget(edSavePath, 0, 0, 1, 2);
  dst->addWidget(btnSavePathDlg, 0, 2);
  dst->addWidget(btnMp3Quality, 1, 0);
  dst->addWidget(cBoxHighAlgor, 1, 1, 1, 2);
  dst->setColumnStretch(1, 1);

  rdoBySec = MakeNamed<QRadioButton>(this, "rdoBySec", QStringLiteral("秒"));
  rdoBySec->setChecked(true);
  spinBySec = spin(this, "spinBySec", 0, 20, 0.2, 1.0);
  rdoByTimes = MakeNamed<QRadioButton>(this, "rdoByTimes", QStringLiteral(" 句長倍數 "));
  spinByTimes = spin(this, "spinByTimes", 0.2, 5.0, 0.1, 1.5);

  btnOk = MakeNamed<QPushButton>(this, "btnOk", QStringLiteral("開始轉換"));
  btnCancel = MakeNamed<QPushButton>(this, "btnCancel", QStringLiteral("停止轉換"));
  btnCancel->hide();
  btnExit = MakeNamed<QPushButton>(this, "btnExit", QStringLiteral("離開"));
  ProgMain = MakeNamed<QProgressBar>(this, "ProgMain");
  ProgMain->setTextVisible(false);
  QPalette bar = ProgMain->palette();
  bar.setColor(QPalette::Base, kMoneyGreen);
  bar.setColor(QPalette::Highlight, QColor(0, 128, 128));
  ProgMain->setPalette(bar);
  prog1 = MakeNamed<QProgressBar>(this, "prog1");
  prog1->setTextVisible(false);
  prog1->setMaximum(10000);
  status1 = MakeNamed<QStatusBar>(this, "status1");
  status1->setSizeGripEnabled(false);
  // Panel 0 shows the source position reached, panel 1 the time spent.
  for (QLabel *&panel : statusPanels) {
    panel = new QLabel(status1);
    status1->addWidget(panel, 1);
  }
  tmr_spendT = new QTimer(this);
  tmr_spendT->setInterval(1000);

  m_feedback.Caption = [this](const QString &text) { setWindowTitle(text); };
  // This is what lets the Stop button, the close button and the clock's timer act while an export
  // occupies the main thread.
  m_feedback.Pump = [] { QCoreApplication::processEvents(); };
  // A bar of no length would run as a busy bar: a run without pieces shows an empty one.
  m_feedback.MainProgress = [this](int value, int maximum) {
    ProgMain->setMaximum(std::max(1, maximum));
    ProgMain->setValue(std::clamp(value, 0, std::max(0, maximum)));
  };
  m_feedback.FileProgress = [this](int value, int maximum) {
    prog1->setMaximum(std::max(1, maximum));
    // Unlike the main bar, the upper bound here is at least 1: value 1 of maximum 0 shows a full
    // bar.
    prog1->setValue(std::clamp(value, 0, std::max(1, maximum)));
  };
  m_feedback.Message = [this](const QString &text) { ShowRunMessage(text); };
  m_feedback.FailedFile = [this](const QString &name) { rhsrt->setPlainText(name); };
  m_feedback.Position = [this](qint32 ms) {
    statusPanels[0]->setText(FormatTimeHMS(ms) + QStringLiteral(" / ") +
                             FormatTimeHMS(std::max(0, m_durationMs)));
  };
  m_feedback.Elapsed = [this] { ShowElapsed(); };
  m_feedback.Beep = [] { QApplication::beep(); };
  m_feedback.Ask = [this](const QString &question) {
    const bool yes = ShowRunMessage(question, kMbYes | kMbNo, kDefNo) == kIdYes;
    // One No marks the whole run as declined, whatever is answered later; btnOkClick clears the
    // mark at the start and reads it at the end.
    m_declined = m_declined || !yes;
    return yes;
  };

  // Fires for typing and for setText alike, so every change of the text goes through
  // ApplySourceFile.
  connect(EdSrcFF, &QLineEdit::textChanged, this, [this] { ApplySourceFile(); });
  connect(BtnSrcFFDlg, &QPushButton::clicked, this, [this] { chooseSource(); });
  connect(btnSrcTimeBE, &QPushButton::clicked, this, [this] { btnSrcTimeBEClick(); });
  // activated comes from the user's choice, not from setCurrentIndex, which is why
  // ListSubtitleFiles calls the handler itself.
  connect(cbx_subT, &QComboBox::activated, this, [this] { cbx_subTClick(); });
  connect(btnMp3Quality, &QPushButton::clicked, this, [this] { btnMp3QualityClick(); });
  connect(cBoxHighAlgor, &QCheckBox::clicked, this, [this] { cBoxHighAlgorClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
  connect(tmr_spendT, &QTimer::timeout, this, [this] { ShowElapsed(); });
}

TFmDlg_saveMp3_base::~TFmDlg_saveMp3_base() = default;

// Moves the silence controls into one group box. Radio buttons exclude each other among siblings,
// so both must get the same parent.
QWidget *TFmDlg_saveMp3_base::silenceAfterBox(QWidget *parent, const char *name,
                                              const QString &title) {
  auto *box = MakeNamed<QGroupBox>(parent, name);
  box->setTitle(title);
  rdoBySec->setParent(box);
  spinBySec->setParent(box);
  rdoByTimes->setParent(box);
  spinByTimes->setParent(box);
  auto *grid = new QGridLayout(box);
  grid->addWidget(rdoBySec, 0, 0);
  grid->addWidget(spinBySec, 0, 1);
  grid->addWidget(rdoByTimes, 1, 0);
  grid->addWidget(spinByTimes, 1, 1);
  grid->setColumnStretch(2, 1);
  return box;
}

void TFmDlg_saveMp3_base::layOut(const QList<QWidget *> &ownGroups) {
  auto *layout = new QVBoxLayout(this);
  // The source group alone has a stretch factor here, so it takes the extra height ahead of the
  // two bars and the other output controls.
  layout->addWidget(GpBoxSrc, 1);
  layout->addWidget(GpBoxDst);
  for (QWidget *group : ownGroups) layout->addWidget(group);
  layout->addWidget(prog1);
  layout->addWidget(ProgMain);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnExit);
  layout->addLayout(buttons);
  layout->addWidget(status1);
  resize(560, 640);
}

void TFmDlg_saveMp3_base::SetSourceFile(const QString &path) {
  // The label's text, with its runs of underscores and hyphens, is the pattern ShowRange fills in.
  // It has to be read before ApplySourceFile clears the label.
  m_rangeTemplate = Lb_SrcBE->text();
  // Setting the same text emits no textChanged, so the source is applied directly in that case.
  if (EdSrcFF->text() == path) {
    ApplySourceFile();
  } else {
    EdSrcFF->setText(path);
  }
}

// Drops what belonged to the former source: subtitles, output folder, length, range and silent
// frame. The length is not measured here but put off until CheckSource needs it, since that can
// take long.
void TFmDlg_saveMp3_base::ApplySourceFile() {
  const BusyCursorGuard busy;
  m_sourcePath = EdSrcFF->text().trimmed();
  m_sourceIsMp3 = QFileInfo(m_sourcePath).suffix().compare("mp3", Qt::CaseInsensitive) == 0;
  ListSubtitleFiles();
  edSavePath->setText(QFileInfo(m_sourcePath).absolutePath() + u'/' + m_outputFolderName + u'/');
  // -1 stands for a length not measured yet, and a range end of -1 for one still to be set to the
  // full length.
  m_durationMs = -1;
  m_rangeStartMs = 0;
  m_rangeEndMs = -1;
  m_rangeActive = false;
  Lb_SrcBE->clear();
  // The probe also fills m_silenceUnit, which FillRunSettings passes on. Showing or hiding the box
  // emits no click, so the handler that sets the quality button is called by hand.
  cBoxHighAlgor->setVisible(TDirectCopyProbe::ProbeDirectCopy(m_sourcePath, &m_silenceUnit));
  cBoxHighAlgorClick();
}

// Fills the box in the order of m_subtitles->Paths. Other methods use the box's index to look up a
// path, so entries must not be sorted or left out here.
void TFmDlg_saveMp3_base::ListSubtitleFiles() {
  m_subtitles->SetMediaFile(m_sourcePath, false);
  QStringList names = m_subtitles->Names;
  const int chosen = subtitleWithRows();
  if (chosen >= 0) names[chosen] += QStringLiteral("    ( ") + cnts_MainSubt + QStringLiteral(" )");
  cbx_subT->clear();
  cbx_subT->addItems(names);
  // With no subtitle chosen the first entry is selected, or -1 when the list is empty.
  cbx_subT->setCurrentIndex(chosen >= 0 ? chosen : (names.isEmpty() ? -1 : 0));
  cbx_subTClick();
}

// The media's main subtitle, unless it holds no rows (a dictation just begun) and another one
// does: the sentences are cut by a subtitle that has some, as the main window's bar is.
int TFmDlg_saveMp3_base::subtitleWithRows() const {
  // May be -1, when the media has no main subtitle. The others are then tried in list order, each
  // opened in turn until one has rows; if none has, this index is returned as it came.
  const int main = m_subtitles->CurrentIndex;
  const auto hasRows = [this](int index) {
    const std::unique_ptr<TSrtHandle_base> rows = OpenSentenceSubtitle(m_subtitles->Paths[index]);
    return rows && rows->GetCount() > 0;
  };
  if (main >= 0 && hasRows(main)) return main;
  for (int i = 0; i < m_subtitles->Paths.size(); ++i)
    if (i != main && hasRows(i)) return i;
  return main;
}

// The chosen subtitle's text as the learner reads it: a dictation's without its rich-text codes.
void TFmDlg_saveMp3_base::cbx_subTClick() {
  const int index = cbx_subT->currentIndex();
  // value() gives an empty string for index -1, which leaves the text empty and so clears the
  // preview.
  const QString file = m_subtitles->Paths.value(index);
  const bool dictation =
      TsrtH_Pool::ExtensionOf(file).compare(QStringLiteral(".lrc-rtf"), Qt::CaseInsensitive) == 0;
  QString text;
  // The file's raw text is loaded for a plain subtitle, and also for a dictation when there is no
  // converter or the conversion fails. After a successful conversion the text is already filled
  // and the load is skipped.
  if (!file.isEmpty() &&
      !(dictation && SubtitleRichText() && SubtitleRichText()->RtfFileToPlainText(file, &text)))
    text = LoadWideTextFile(file);
  rhsrt->setPlainText(text);
}

// Gives the caller its own handle on the selected subtitle, or null when nothing is selected or
// the file cannot be made into one. Callers must test it.
std::unique_ptr<TSrtHandle_base> TFmDlg_saveMp3_base::OpenSentenceHandle() const {
  const int index = cbx_subT->currentIndex();
  if (index < 0 || index >= m_subtitles->Paths.size()) return {};
  return OpenSentenceSubtitle(m_subtitles->Paths[index]);
}

// Tells the learner itself what is wrong, so a caller just stops on false. On success with a known
// length the range end is set as well.
bool TFmDlg_saveMp3_base::CheckSource(bool needDuration) {
  // If trimming changes the text, ApplySourceFile runs at once and resets the length and range, so
  // the checks below see the new state.
  EdSrcFF->setText(EdSrcFF->text().trimmed());
  const QString path = EdSrcFF->text();
  if (path.isEmpty()) {
    ShowRunMessage(QStringLiteral("No media file."));
    EdSrcFF->setFocus();
    return false;
  }
  if (!QFileInfo(path).isFile()) {
    ShowRunMessage(QStringLiteral("The media file does not Exist."));
    EdSrcFF->setFocus();
    EdSrcFF->selectAll();
    return false;
  }
  // A length once measured is kept until the source is applied again. A failure leaves it
  // negative, so the next call measures anew.
  if (needDuration && m_durationMs < 0) {
    MeasureSourceDuration();
    if (m_durationMs < 0) {
      ShowRunMessage(QStringLiteral("Can not open this file:\r\n\r\n") + path);
      return false;
    }
  }
  // For a source of 90000 ms an end of -1 becomes 90000; an end already chosen is kept.
  if (m_durationMs >= 0 && m_rangeEndMs < 0) m_rangeEndMs = m_durationMs;
  return true;
}

void TFmDlg_saveMp3_base::MeasureSourceDuration() {
  const BusyCursorGuard busy;
  qint64 ms = TFmMplayer_DxGetDuration::kFailed;
  if (m_sourceIsMp3) {
    m_framePos->Open(m_sourcePath, this, ProgMain);
    ms = m_framePos->GetDuration();
    // A length of 0 counts as a failure too, as nothing could be cut from it.
    if (ms <= 0) ms = TFmMplayer_DxGetDuration::kFailed;
  } else {
    ms = TFmMplayer_DxGetDuration().GetDuration(m_sourcePath);
  }
  // Any failure ends as -99, which is below 0 and so fails CheckSource's test just as an
  // unmeasured -1 does.
  m_durationMs = ms == TFmMplayer_DxGetDuration::kFailed ? -99 : qint32(ms);
}

void TFmDlg_saveMp3_base::btnSrcTimeBEClick() {
  if (!CheckSource(true) || !m_host) return;
  qint32 start = m_rangeStartMs;
  qint32 end = m_rangeEndMs;
  bool all = !m_rangeActive;
  // On Cancel the old times stay, but the state of the all-choice is taken over below in either
  // case. Start and end are kept even while the range is inactive, so the range dialog opens with
  // them next time.
  if (m_host->AskRange(this, m_durationMs, &start, &end, &all)) {
    m_rangeStartMs = start;
    m_rangeEndMs = end;
  }
  m_rangeActive = !all;
  ShowRange();
}

void TFmDlg_saveMp3_base::ShowRange() {
  if (!m_rangeActive) {
    Lb_SrcBE->clear();
    return;
  }
  QString text = m_rangeTemplate;
  // The first 8 characters are the hours, minutes and seconds: 65250 ms is shown as 00:01:05,
  // without its fraction.
  text.replace(QStringLiteral("________"), u' ' + MsToSrtTimeText(m_rangeStartMs).left(8) + u' ');
  text.replace(QStringLiteral("--------"), u' ' + MsToSrtTimeText(m_rangeEndMs).left(8) + u' ');
  Lb_SrcBE->setText(text);
}

bool TFmDlg_saveMp3_base::DirectCopyChosen() const {
  // isHidden tells whether the box itself was hidden. isVisible would also be false while the
  // dialog is not yet shown, and ApplySourceFile may run before that.
  return !cBoxHighAlgor->isHidden() && cBoxHighAlgor->isChecked();
}

// Copies the dialog's state into the settings of a run. CheckSource has to come first, so that the
// length and the range end are filled in.
void TFmDlg_saveMp3_base::FillRunSettings(TExportRunSettings &s, const QString &folder,
                                          const QString &prefix) const {
  s.SourcePath = m_sourcePath;
  s.SourceIsMp3 = m_sourceIsMp3;
  s.Direct = DirectCopyChosen();
  s.SilenceUnit = m_silenceUnit;
  s.Mp3 = m_mp3;
  s.Folder = folder;
  s.Prefix = prefix;
  s.SilenceAfterMs = qint32(std::lround(spinBySec->value() * 1000));
  // Rounded, not truncated: 2.3 * 100 falls just below 230 in floating point and would be cut to
  // 229.
  s.Percent = qint32(std::lround(spinByTimes->value() * 100));
  s.ByLength = rdoByTimes->isChecked();
  s.RangeStartMs = m_rangeStartMs;
  s.RangeEndMs = m_rangeEndMs;
  s.RangeActive = m_rangeActive;
  s.DurationMs = m_durationMs;
  // The source and every listed subtitle are named, not just the selected one, so that none of
  // them is overwritten by an output.
  s.Inputs = QStringList{m_sourcePath} + m_subtitles->Paths;
}

// Copied frames keep their encoding, so the quality button is of use only when re-encoding.
void TFmDlg_saveMp3_base::cBoxHighAlgorClick() { btnMp3Quality->setEnabled(!DirectCopyChosen()); }

void TFmDlg_saveMp3_base::btnMp3QualityClick() {
  TFmMp3SettingUI settings(this);
  if (m_host) m_host->ApplyLangToForm(&settings);
  settings.SetSettings(m_mp3);
  settings.CkbVBR->hide();
  // The dialog works on its own copy; anything but OK leaves m_mp3 as it was.
  if (settings.exec() == QDialog::Accepted) m_mp3 = settings.Settings();
}

void TFmDlg_saveMp3_base::chooseSource() {
  const QString filter = m_host ? m_host->MediaFilter() : QString();
  const QString path = QFileDialog::getOpenFileName(this, QString(), EdSrcFF->text(), filter);
  // Setting the text is enough to load the new source, through textChanged. A cancelled dialog
  // returns an empty path and changes nothing.
  if (!path.isEmpty()) EdSrcFF->setText(QDir::toNativeSeparators(path));
}

void TFmDlg_saveMp3_base::chooseFolder(const QString &proposedName) {
  const QString name =
      QFileDialog::getSaveFileName(this, QString(), edSavePath->text() + proposedName);
  // A file name is asked for, but just its folder is kept: choosing D:/out/a.mp3 gives D:/out/.
  if (!name.isEmpty()) edSavePath->setText(QFileInfo(name).absolutePath() + u'/');
}

void TFmDlg_saveMp3_base::ShowElapsed() {
  // A run begun 30 seconds ago with 12 seconds of open messages shows 18 seconds. Before the first
  // run the clock is not valid and 0 is shown.
  statusPanels[1]->setText(
      UiText(objectName().toLatin1().constData(), "Text_SpendingTime",
             QStringLiteral("spending Time:")) +
      FormatTimeHMS(qint32(m_started.isValid() ? m_started.elapsed() - m_readingMs : 0)));
}

// The time a run spends leaves out the messages the learner reads: its clock stands still while
// one is open (outside a run a message is just shown).
int TFmDlg_saveMp3_base::ShowRunMessage(const QString &text, int buttons, int defaultButton) {
  // The running timer is the sign that a run is being timed. It is stopped while the message is
  // open, since the message's event loop would go on delivering its ticks.
  const bool timing = tmr_spendT->isActive();
  if (timing) {
    tmr_spendT->stop();
    ShowElapsed();
  }
  QElapsedTimer open;
  open.start();
  const int answer = QzMessageBoxEx(text, buttons, defaultButton);
  if (!timing) return answer;
  m_readingMs += open.elapsed();
  tmr_spendT->start();
  return answer;
}

// Off means a run is on: inputs, OK and Exit are locked and the Stop button appears. The groups
// holding the silence choice are not touched here.
void TFmDlg_saveMp3_base::EnableControls(bool on) {
  GpBoxSrc->setEnabled(on);
  GpBoxDst->setEnabled(on);
  btnExit->setEnabled(on);
  btnOk->setEnabled(on);
  btnCancel->setVisible(!on);
}

void TFmDlg_saveMp3_base::btnOkClick() {
  // Events are pumped during the run, so a click can arrive here again before the first call has
  // returned.
  if (m_running) return;
  m_running = true;
  {
    // The inner block ends the busy cursor before the controls are given back.
    const BusyCursorGuard busy;
    EnableControls(false);
    statusPanels[0]->clear();
    m_started.start();
    m_readingMs = 0;
    m_declined = false;
    ShowElapsed();
    // Started before CheckSource, so that time spent on its messages is left out too.
    tmr_spendT->start();
    setWindowTitle(UiText(objectName().toLatin1().constData(), "Text_Processing",
                          QStringLiteral("processing.......................")));
    // Lets the new title and the locked controls be drawn before the long work begins.
    QCoreApplication::processEvents();
    if (CheckSource(true)) {
      QString folder = edSavePath->text().trimmed();
      // Either separator is accepted at the end; D:/out becomes D:/out/, so that file names can be
      // appended directly.
      if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
      edSavePath->setText(folder);
      QDir().mkpath(folder);
      if (!FolderWritable(folder + QStringLiteral("probe"))) {
        ShowRunMessage(QStringLiteral("The folder can not be written!"));
      } else {
        RunExport(folder);
      }
    }
    // From here on ShowRunMessage counts as outside a run and leaves m_readingMs alone.
    tmr_spendT->stop();
  }
  EnableControls(true);
  QApplication::beep();
  // A run the learner turned down at the question wrote nothing, and says so.
  if (m_declined) {
    statusPanels[1]->clear();
    setWindowTitle(UiText(objectName().toLatin1().constData(), "Text_NothingWritten",
                          QStringLiteral("Nothing was written.")));
  } else {
    setWindowTitle(
        UiText(objectName().toLatin1().constData(), "Text_Over", QStringLiteral("over!")));
  }
  m_running = false;
}

void TFmDlg_saveMp3_base::btnCancelClick() { CancelRun(); }

void TFmDlg_saveMp3_base::btnExitClick() {
  // accept() sends no close event, so the settings are saved here as well as in closeEvent.
  LoadSaveSettings(true);
  accept();
}

void TFmDlg_saveMp3_base::closeEvent(QCloseEvent *event) {
  // A close during a run just asks it to stop. The dialog must stay, because the run is still on
  // the stack and uses its members.
  if (m_running) {
    CancelRun();
    event->ignore();
    return;
  }
  LoadSaveSettings(true);
  QDialog::closeEvent(event);
}

QString TFmDlg_saveMp3_base::Fraction(double value) {
  // Written with the system's decimal sign, so 1.5 may be stored as "1.50" or "1,50"; ReadFraction
  // has to read with the same locale.
  return QLocale::system().toString(value, 'f', 2);
}

double TFmDlg_saveMp3_base::ReadFraction(const QStringList &values, int index) {
  // A missing or unreadable value gives 0.0, so callers cannot tell it from a stored zero.
  return index < values.size() ? QLocale::system().toDouble(values[index]) : 0.0;
}

bool TFmDlg_saveMp3_base::ReadBool(const QStringList &values, int index) {
  // Text that is no whole number reads as 0 and so as false, like a missing entry.
  return index < values.size() && values[index].toInt() != 0;
}

void TFmDlg_saveMp3_base::LoadSaveSettings(bool save) {
  if (SetsUniIniFile.isEmpty()) return;
  // The present values serve twice: as what is saved, and as the default when loading, so that
  // without a stored entry the controls get their own values back. The list is positional, so
  // SettingsValues and ApplySettingsValues must keep the same order.
  const QString current = JoinDelimited(SettingsValues());
  try {
    TUnicIniFile ini(SetsUniIniFile);
    if (save) {
      ini.WriteString(SettingsSection(), QStringLiteral("sl_Act"), current);
      ini.UpdateFile();
    } else {
      ApplySettingsValues(
          SplitDelimited(ini.ReadString(SettingsSection(), QStringLiteral("sl_Act"), current)));
    }
  } catch (const EIniFileException &) {
    // Settings that cannot be kept cost nothing but themselves.
  }
}
