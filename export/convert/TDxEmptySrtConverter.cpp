#include "export/convert/TDxEmptySrtConverter.h"

#include "audio_analysis/wave/EnergyLevels.h"
#include "audio_analysis/wave/TWformIfoMain_FileParser.h"
#include "export/convert/TQzDxEmptySrtWriter.h"
#include "platform/dshow/MediaType.h"
#include "playback/graph/GraphRoutines.h"

#include <QDebug>

#include <optional>

namespace {

// The most channels the filters of the analysis branch take (7.1).
constexpr int kMostAnalysedChannels = 8;

// Of the 16-bit PCM types `pin` offers, the one with the most channels above
// two and up to kMostAnalysedChannels; none when it offers no such type.
std::optional<CMediaType> widestPcm(IPin *pin) {
  ComPtr<IEnumMediaTypes> types;
  if (FAILED(pin->EnumMediaTypes(types.put())) || !types) return std::nullopt;
  std::optional<CMediaType> widest;
  AM_MEDIA_TYPE *mt = nullptr;
  ULONG fetched = 0;
  while (types->Next(1, &mt, &fetched) == S_OK && fetched == 1) {
    const CMediaType type(*mt);
    DeleteMediaType(mt);
    const WAVEFORMATEX *wf = type.subtype == MEDIASUBTYPE_PCM ? type.waveFormat() : nullptr;
    if (wf && wf->wBitsPerSample == 16 && wf->nChannels > 2 &&
        wf->nChannels <= kMostAnalysedChannels &&
        (!widest || wf->nChannels > widest->waveFormat()->nChannels))
      widest = type;
  }
  return widest;
}

}  // namespace

std::unique_ptr<TQzDxWriter_Base> TDxEmptySrtConverter::CreateWriter(int index) {
  auto writer = std::make_unique<TQzDxEmptySrtWriter>();
  SetUpAnalysisWriter(writer.get(), index);
  return writer;
}

// The unfiltered branch leaves the graph before its channel stage: it reads the chosen channel
// itself, so the crossings are the chosen channel's, as the envelope is.
bool TDxEmptySrtConverter::BuildGraph() {
  chosenChannel_ = ChannelChoice;
  return TDxAudioConverter::BuildGraph();
}

HRESULT TDxEmptySrtConverter::ConnectDecoded(IPin *decoded, IBaseFilter *to) {
  if (chosenChannel_ == 0) {
    const std::optional<CMediaType> all = widestPcm(decoded);
    ComPtr<IPin> in;
    if (all && SUCCEEDED(FindPin(to, PINDIR_INPUT, 0, false, &in)) &&
        SUCCEEDED(graph_->ConnectDirect(decoded, in.get(), &*all)))
      return S_OK;
  }
  return TDxAudioConverter::ConnectDecoded(decoded, to);
}

void TDxEmptySrtConverter::SetUpAnalysisWriter(TQzDxEmptySrtWriter *writer, int index) {
  if (index == 2) writer->SetChannel(chosenChannel_);
  writer->SetProgressCallback(writerProgress_);
  writer->SetIndex(index);
  writer->SetDuration100ns(GetDuration());
  writer->SetDurationSource([this] { return GetDuration(); });
  writer->SetThreshold(MaxSentenceGap);
}

TQzDxEmptySrtWriter *TDxEmptySrtConverter::AnalysisWriter(const TDxWriterSlot &slot) const {
  return dynamic_cast<TQzDxEmptySrtWriter *>(slot.writer.get());
}

void TDxEmptySrtConverter::AfterRun() {
  writeError_.clear();
  waveformFile_.reset();
  TQzDxEmptySrtWriter *main = AnalysisWriter(main_);
  if (!main) return;
  writeError_ = main->Picture().WriteError();
  // Kept past the writers, which the run frees next.
  waveformFile_ = main->Picture().TakeOutput();
  // A stream that gave not one sample (a header a recorder never followed with its sound) has
  // no waveform: the caller tells that no sound could be read, and an older one stays.
  if (main->TotalBytes() == 0 && !cancelled_ && writeError_.isEmpty()) {
    waveformFile_.reset();
    return;
  }
  twaveHandle &handle = main->Handle();
  // The crossings of the chosen channel before the band-pass; a channel stage alone leaves the
  // main branch that sound.
  TQzDxEmptySrtWriter *second = BandPassOn ? AnalysisWriter(second_) : nullptr;
  if (second) {
    handle.Zcr = second->Handle().Zcr;
    handle.MaxZcr = second->Handle().MaxZcr;
  }
  handle.SilenceLevel = FindSilenceLevel(handle);
  if (main->BlockAlign() > 0) handle.SampleCount = quint32(main->TotalBytes() / main->BlockAlign());
  if (VersionText != "1.00") return;
  QFile &file = waveformFile_->File();
  if (!file.isOpen()) return;
  const QByteArray volume = handle.VolumePart();
  TWformIfoMain_FileParser head;
  head.SetFileName(file.fileName());
  head.SetValid(HeadValid);
  head.SetUnfinished(cancelled_);
  if (writeError_.isEmpty() &&
      !(file.seek(file.size()) && head.AppendVolumePart(file, volume) && file.flush())) {
    writeError_ = file.error() != QFileDevice::NoError
                      ? file.errorString()
                      : QStringLiteral("The volume part could not be appended.");
  }
  if (!writeError_.isEmpty()) qWarning() << "Waveform file:" << file.fileName() << writeError_;
}
