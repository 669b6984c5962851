// The generator's runs: the waveform with its progress and estimate, and the
// automatic timelines.
#include "audio_analysis/wave/WformEnvelope.h"
#include "export/generator/GeneratorSliders.h"
#include "export/generator/IGeneratorHost.h"
#include "export/generator/TFmQZDxSrt_Center.h"
#include "export/generator/WaveformFileNames.h"
#include "foundation/ConstStrings.h"
#include "foundation/FileUtils.h"
#include "foundation/LongOperation.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TMediaFileOptions.h"
#include "foundation/TQZFileOpenSave.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "playback/player/Tmp_base.h"
#include "subtitles/SubtitleTime.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace {

// The language-file section of the run's captions.
const char *const kRunSection = "FmQZDxSrt_Center";

QString mmss(qint64 ms) { return FormatTimeMS(qint32(std::max<qint64>(ms, 0))); }

// Before the first estimate a time is unknown.
QString orUnknown(qint64 ms) { return ms >= 0 ? mmss(ms) : QStringLiteral("--:--"); }

// The status texts read their words when they are told, so a switch of the language retells them.
std::function<QString()> finishedMediaTime(qint64 doneMs, qint64 totalMs) {
  return [=] { return cnts_finishedMediaTime + mmss(doneMs) + " / " + mmss(totalMs); };
}

}  // namespace

void TFmQZDxSrt_Center::ShowWaveFormGenerator(int page, const QList<TimelineKind> &kinds) {
  m_wasPlaying = m_player.IsPlaying();
  SelectPage(page);
  m_askedKinds = kinds;
  // Showing fills the kind box for the mode first, then chooses.
  if (isVisible())
    chooseAskedKind();
  else
    exec();
  m_askedKinds.clear();
  if (TakeGenerated()) m_host.ShowGeneratedWaveform();
  if (m_wasPlaying) m_player.Play();
}

bool TFmQZDxSrt_Center::TakeGenerated() {
  const bool generated = m_generated;
  m_generated = false;
  return generated;
}

QString TFmQZDxSrt_Center::waveformOfMedia() const {
  return FindWaveformCacheFile(CurrentMediaFile(), CurrentProjectDir());
}

void TFmQZDxSrt_Center::AutoPromptForMedia() {
  m_generated = false;
  gauge1->setValue(0);
  applyModeToAskBox();
  if (!waveformOfMedia().isEmpty() || !m_host.AutoShowChecked()) return;
  SelectPage(kWaveformPage);
  if (m_autoChain) tmrHitBtnGenWform->start();
  if (!isVisible()) exec();
}

void TFmQZDxSrt_Center::setRunning(bool running) {
  m_running = running;
  btnCancel->setVisible(running);
  btnExit->setEnabled(!running);
  btnGen_WForm->setEnabled(!running);
  pnlGauge1->setVisible(true);
}

void TFmQZDxSrt_Center::btnGen_WFormClick() {
  const bool timelineAsked = std::exchange(m_timelineAsked, false);
  m_player.Pause();
  m_generated = true;
  BtnGen_Srt->setEnabled(false);
  btnexit_axix->setEnabled(false);
  int result = 0;
  {
    BusyCursorGuard hourglass;
    const QString media = CurrentMediaFile();
    const QString folder = TQZFileOpenSave::ResolveWritableFolder(media, CurrentProjectDir());
    if (!folder.isEmpty()) {
      const TMediaFileOptions *options = m_host.MediaOptions();
      const qint32 stream = options ? std::max(options->AudioStream, 0) : 0;
      const qint32 channel = options ? options->AudioChannel : 0;
      result = GenerateWaveForm(media, folder, true, true, stream, channel);
    }
  }
  BtnGen_Srt->setEnabled(true);
  btnexit_axix->setEnabled(true);
  QApplication::beep();
  // The learner asked for the timeline; the waveform was only its first step.
  if (timelineAsked && result == TWaveformJob::kDone) {
    SelectPage(kTimelinePage);
    tmrHitBtnGenSubt->start();
    return;
  }
  if (m_host.MediaHasSubtitle()) {
    close();
    return;
  }
  SelectPage(kTimelinePage);
  if (m_autoChain && result == TWaveformJob::kDone) tmrHitBtnGenSubt->start();
}

int TFmQZDxSrt_Center::GenerateWaveForm(const QString &media, const QString &folder, bool notify,
                                        bool overwrite, qint32 streamIndex, qint32 channel) {
  TWaveformJob::Settings settings = waveformSettings();
  settings.Media = media;
  settings.Folder = folder;
  settings.Notify = notify;
  settings.Overwrite = overwrite;
  settings.StreamIndex = streamIndex;
  settings.ChannelChoice = channel;
  return runWaveformJob(settings);
}

TWaveformJob::Settings TFmQZDxSrt_Center::waveformSettings() const {
  TWaveformJob::Settings settings;
  settings.BandPassOn = cbox_useBandPass->isChecked();
  settings.LowHz = BandPassHz(TBar_bpLow->value());
  settings.HighHz = BandPassHz(TBar_bpHigh->value());
  return settings;
}

int TFmQZDxSrt_Center::runWaveformJob(const TWaveformJob::Settings &settings) {
  m_runMedia = settings.Media;
  setWindowTitle(UiText(
      kRunSection, "Text_Processing",
      QStringLiteral(
          "processing......................................................................")));
  setRunning(true);
  m_job.SetGraphProgress([this](qint64 position, qint64 start, qint64 stop) {
    onGraphProgress(position, start, stop);
  });
  m_job.SetWriterProgress(
      [this](qint64 bytes, qint32 seconds) { onWriterProgress(bytes, seconds); });
  QString error;
  const TWaveformJob::Result result = m_job.Run(settings, &error);
  tmr_transT->stop();
  m_lastError = result == TWaveformJob::kError ? error : QString();
  if (result == TWaveformJob::kDone) showDone();
  setWindowTitle(UiText(kRunSection, "Text_Over", QStringLiteral("over!")));
  setRunning(false);
  if (result == TWaveformJob::kError && settings.Notify) QzMessageBox(error);
  return result;
}

QString TFmQZDxSrt_Center::waveformToCut(const QString &wform) {
  const WformEnvelope envelope = ReadWformEnvelope(wform);
  if (envelope == WformEnvelope::Current || envelope == WformEnvelope::Missing) return wform;
  TWaveformJob::Settings settings = waveformSettings();
  settings.Media = CurrentMediaFile();
  // One the learner may not replace is made where a new waveform of the lesson goes, which the
  // search finds before it.
  if (FolderWritable(wform)) {
    settings.Target = wform;
  } else {
    settings.Folder = TQZFileOpenSave::ResolveWritableFolder(settings.Media, CurrentProjectDir());
    if (settings.Folder.isEmpty()) return {};
  }
  if (const TMediaFileOptions *options = m_host.MediaOptions()) {
    settings.StreamIndex = std::max(options->AudioStream, 0);
    settings.ChannelChoice = options->AudioChannel;
  }
  // Shown on the waveform page, where the run can be cancelled.
  QWidget *const page = pageCntr->currentWidget();
  SelectPage(kWaveformPage);
  BusyCursorGuard hourglass;
  const int result = runWaveformJob(settings);
  pageCntr->setCurrentWidget(page);
  if (result != TWaveformJob::kDone) return {};
  m_generated = true;  // the view draws the new one
  return m_job.OutputPath();
}

void TFmQZDxSrt_Center::btnCancelClick() {
  setWindowTitle(UiText(kRunSection, "Text_Cancelling", QStringLiteral("cancel ..... ")));
  Cancel();
}

void TFmQZDxSrt_Center::Cancel() { m_job.Cancel(); }

void TFmQZDxSrt_Center::onGraphProgress(qint64 position, qint64 start, qint64 stop) {
  if (position == TDxConverterBase::kNoPosition) return;
  if (position == start) {
    const qint64 totalMs = stop / 10000;
    gauge1->setMaximum(int(std::max<qint64>(totalMs, 1)));
    gauge1->setValue(0);
    m_estimate.Start(totalMs, m_clock());
    showTimes(m_estimate.OnTimer(m_clock()));
    m_lastWriterMs = m_lastBarMs = 0;
    tmr_transT->start();
  } else if (position == stop) {
    setWindowTitle(UiText(kRunSection, "Text_Finalizing", QStringLiteral("finallizing........")));
    tmr_transT->stop();
  }
  showProgress(position / 10000, position == start || position == stop);
}

void TFmQZDxSrt_Center::onWriterProgress(qint64, qint32 seconds) {
  const qint64 now = m_clock();
  if (now - m_lastWriterMs < 200) return;
  m_lastWriterMs = now;
  showProgress(qint64(seconds) * 1000, false);
}

// The graph reports how far it read, the writers how far they analysed: the media time done is
// the further of the two, and the bar and the status text both show that one time, so they
// never tell the learner two stories (refreshed at most every 200 ms but at the start and end).
void TFmQZDxSrt_Center::showProgress(qint64 processedMs, bool now) {
  const qint64 done = std::max(processedMs, m_estimate.Processed());
  m_estimate.SetProcessed(done);
  const qint64 tick = m_clock();
  if (!now && tick - m_lastBarMs < 200) return;
  m_lastBarMs = tick;
  gauge1->setValue(int(std::min<qint64>(done, gauge1->maximum())));
  SetStatusText(3, finishedMediaTime(done, m_estimate.TotalMs()));
}

void TFmQZDxSrt_Center::tmr_transTTimer() { showTimes(m_estimate.OnTimer(m_clock())); }

// The three times of one moment; before the first estimate the remaining and total times show
// as unknown, never as those of an earlier run.
void TFmQZDxSrt_Center::showTimes(const TGenerationEstimate::Tick &tick) {
  SetStatusText(0, [ms = tick.RemainingMs] { return cnts_RemainedTime + orUnknown(ms); });
  SetStatusText(1, [ms = tick.ElapsedMs] { return cnts_UsedTime + mmss(ms); });
  SetStatusText(2, [ms = tick.TotalNeededMs] { return cnts_totalNeededTime + orUnknown(ms); });
}

// A finished run: the bar full, nothing remaining, the time it took, and all the media done.
void TFmQZDxSrt_Center::showDone() {
  gauge1->setValue(gauge1->maximum());
  TGenerationEstimate::Tick tick = m_estimate.OnTimer(m_clock());
  tick.RemainingMs = 0;
  tick.TotalNeededMs = tick.ElapsedMs;
  showTimes(tick);
  SetStatusText(3, finishedMediaTime(m_estimate.TotalMs(), m_estimate.TotalMs()));
}

void TFmQZDxSrt_Center::BtnGen_SrtClick() {
  if (waveformOfMedia().isEmpty()) {
    SelectPage(kWaveformPage);
    m_timelineAsked = true;
    tmrHitBtnGenWform->start();
    return;
  }
  BusyCursorGuard hourglass;
  generateTimeline(SelectedKind());
}

bool TFmQZDxSrt_Center::GenerateAutoSrt() { return generateTimeline(TimelineKind::Srt); }
bool TFmQZDxSrt_Center::GenerateAutoLrc() { return generateTimeline(TimelineKind::Lrc); }
bool TFmQZDxSrt_Center::GenerateAutoLrcRtf() { return generateTimeline(TimelineKind::LrcRtf); }

bool TFmQZDxSrt_Center::generateTimeline(TimelineKind kind) {
  const QString wform = waveformOfMedia();
  if (wform.isEmpty()) return false;
  const QString media = CurrentMediaFile();
  const bool mediaOpen = m_player.Open().FileOpen();
  const bool hadSubtitle = m_host.MediaHasSubtitle();
  if (mediaOpen && !m_host.QueryCloseMainSubtitle()) return false;
  const QString base = kind == TimelineKind::LrcRtf && !m_host.NoteFolder().isEmpty()
                           ? m_host.NoteFolder() + QFileInfo(wform).completeBaseName()
                           : wform.chopped(QStringLiteral(".wForm").size());
  const QString proposed = base + TimelineExtension(kind);
  // The save dialog builds "<media>." + "auto" + this: ".auto.srt" here would double the "auto".
  const QString extension = TimelineFileExtension(kind);
  QString target = TQZFileOpenSave::AskSaveFileName(false, media, extension, "auto", {}, "calc",
                                                    proposed, CurrentProjectDir());
  if (!target.isEmpty() && QFileInfo::exists(target))
    target = TQZFileOpenSave::AskSaveFileName(true, media, extension, "auto", {}, "calc", target,
                                              CurrentProjectDir());
  if (target.isEmpty()) return false;
  const QString cut = waveformToCut(wform);
  if (cut.isEmpty()) return false;
  QString error;
  if (!CutTimeline(cut, CurrentTimelineSettings(), kind, target, &error)) {
    QzMessageBox(error);
    return false;
  }
  if (mediaOpen && hadSubtitle)
    m_host.OpenMainSubtitle(target);
  else if (mediaOpen)
    m_host.ReopenMedia();
  close();
  return true;
}
