#include "export/generator/TWaveformJob.h"

#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/wave/WformVersion.h"
#include "export/convert/TDxEmptySrtConverter.h"
#include "export/convert/TDxEmptySrtConverter_BassMp3.h"
#include "export/convert/TDxEmptySrtConverter_Wav.h"
#include "export/flash/TDxEmptySrtConverter_Swf.h"
#include "export/generator/WaveformFileNames.h"
#include "foundation/QzMessageBox.h"
#include "platform/win/TSafeSaveFile.h"

#include <QFileInfo>

namespace {

bool hasExtension(const QString &path, const char *ext) {
  return path.endsWith(QLatin1String(ext), Qt::CaseInsensitive);
}

bool isRealMedia(const QString &path) {
  for (const char *ext : {".rmvb", ".rm", ".rv", ".ra"})
    if (hasExtension(path, ext)) return true;
  return false;
}

// A link the learner made at the waveform's name is saved through (TSafeSaveFile), but only onto a
// waveform or onto nothing yet: whatever else it points to is another of the learner's files.
bool linksOntoOtherFile(const QString &path, QString *target) {
  *target = TSafeSaveFile::SaveTarget(path);
  return *target != path && QFileInfo::exists(*target) &&
         CompareWformVersion(kWformVersion, *target) == kWformNotNumber;
}

// Clears the running converter when the run leaves, however it leaves.
struct RunningMark {
  TDxEmptySrtConverter *&slot;
  ~RunningMark() { slot = nullptr; }
};

}  // namespace

std::unique_ptr<TDxEmptySrtConverter> TWaveformJob::ConverterFor(const QString &media,
                                                                 bool filtered) {
  if (hasExtension(media, ".swf")) return std::make_unique<TDxEmptySrtConverter_Swf>();
  if (hasExtension(media, ".mp3")) return std::make_unique<TDxEmptySrtConverter_BassMp3>();
  if (!filtered)
    if (const std::optional<PcmWavLayout> wav = PcmWavLayout::Of(media))
      return std::make_unique<TDxEmptySrtConverter_Wav>(*wav);
  return std::make_unique<TDxEmptySrtConverter>();
}

void TWaveformJob::setUp(TDxEmptySrtConverter &converter, const Settings &settings,
                         const QString &path) {
  if (hasExtension(settings.Media, ".ifo")) converter.IfoThroughDvdChain = false;
  converter.MaxSentenceGap = 210;
  converter.UseGrabber = true;
  // The filter stage and the unfiltered branch beside it only when they
  // change the sound: without them the one branch is the unfiltered sound,
  // its crossings the same, and the sound is not analysed twice.
  converter.DspFlag = settings.BandPassOn || settings.ChannelChoice > 0;
  converter.BandPassOn = settings.BandPassOn;
  converter.BandPassLowHz = settings.LowHz;
  converter.BandPassHighHz = settings.HighHz;
  converter.StreamIndex = settings.StreamIndex;
  converter.ChannelChoice = settings.ChannelChoice;
  converter.SetGraphProgress(m_graphProgress);
  converter.SetWriterProgress(m_writerProgress);
  converter.VersionText = "1.00";
  converter.RealMediaMode = isRealMedia(settings.Media);
  converter.SetOutputName(path);
}

TWaveformJob::Result TWaveformJob::Run(const Settings &settings, QString *error) {
  m_cancelled = false;
  m_output.clear();
  const QString path = settings.Target.isEmpty() ? WaveformPathFor(settings.Media, settings.Folder)
                                                 : settings.Target;
  QString linked;
  if (settings.Overwrite && linksOntoOtherFile(path, &linked)) {
    if (error)
      *error = QStringLiteral("%1 is a link to %2, which holds no waveform: it is left as it is.")
                   .arg(path, linked);
    return kError;
  }
  TSafeSaveFile::RemoveLeftovers(path, TwaveformPicInfo::kWorkSuffix);
  QString writeError;
  std::unique_ptr<TSafeSaveFile> work;
  {
    std::unique_ptr<TDxEmptySrtConverter> converter =
        ConverterFor(settings.Media, settings.BandPassOn || settings.ChannelChoice > 0);
    setUp(*converter, settings, path);
    if (!converter->OpenSource(settings.Media)) {
      if (error) *error = QStringLiteral("the file does not exist!");
      return kError;
    }
    converter->ClearSyncSource();
    m_running = converter.get();
    RunningMark mark{m_running};
    converter->Execute();
    writeError = converter->WriteError();
    work = converter->TakeWaveformFile();
  }
  // A cut work file never replaces anything: the old waveform stays whole.
  if (!writeError.isEmpty()) {
    if (error) *error = QStringLiteral("Can't save %1\n\n%2").arg(path, writeError);
    return m_cancelled ? kCancelled : kError;
  }
  // A file without a finished picture head holds no sound we could read.
  if (!work || !work->File().isOpen() || work->File().size() <= 0) {
    if (error) *error = QStringLiteral("No sound could be read from %1").arg(settings.Media);
    return m_cancelled ? kCancelled : kError;
  }
  if (m_cancelled && QFileInfo::exists(path)) return kCancelled;
  const QString target = placeWorkFile(settings, path, *work, error);
  if (target.isEmpty()) return kError;
  m_output = target;
  return m_cancelled ? kCancelled : kDone;
}

// The work file is renamed over the target in one step, so that a waveform
// file of that name is there, old or new, at every moment.
QString TWaveformJob::placeWorkFile(const Settings &settings, const QString &path,
                                    TSafeSaveFile &work, QString *error) {
  if (settings.Overwrite || !QFileInfo::exists(path)) {
    if (work.Commit(path)) return path;
    if (error) *error = QStringLiteral("Can't save %1\n\n%2").arg(path, work.ErrorString());
    return {};
  }
  const QString free = FreeNumberedWaveformName(path);
  if (free.isEmpty()) {
    if (error)
      *error = QStringLiteral("No free name for the new waveform beside %1 (.01 to .09 are taken)")
                   .arg(path);
    return {};
  }
  if (settings.Notify) QzMessageBox("New waveform will be saved to \r\n" + free);
  if (!work.Commit(free)) {
    if (error) *error = QStringLiteral("Can't save %1\n\n%2").arg(free, work.ErrorString());
    return {};
  }
  return free;
}

void TWaveformJob::Cancel() {
  m_cancelled = true;
  if (m_running) m_running->Cancel();
}
