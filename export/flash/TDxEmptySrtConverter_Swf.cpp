/*
 * Feeds a Flash movie's sound to the analysis writers. OpenEngine loads the movie and fetches its
 * sound format and frame rate; RunEngine then extracts, and the stream's callback passes each
 * block of PCM to HandleBlock. OpenEngine has to come first, since onFrame turns frame numbers
 * into times with the rate it stores.
 */
#include "export/flash/TDxEmptySrtConverter_Swf.h"

#include "audio_analysis/wave/WaveHeader.h"
#include "export/convert/TQzDxEmptySrtWriter.h"
#include "foundation/LongOperation.h"
#include "playback/engines/SwfFrames.h"

#include <QBuffer>

TDxEmptySrtConverter_Swf::TDxEmptySrtConverter_Swf() {
  extractor_.Stream().SetFrameCallback(
      [this](int frame, const char *pcm, qint64 bytes) { onFrame(frame, pcm, bytes); });
}

bool TDxEmptySrtConverter_Swf::OpenEngine() {
  extractor_.SetStatusControl(status_);
  const bool loaded = extractor_.Prepare(engineSource_, true);
  // The sound format is taken from the extractor's WAV header, so the bytes are parsed back
  // through a buffer.
  QByteArray header = extractor_.GetWavHeader();
  QBuffer buffer(&header);
  buffer.open(QIODevice::ReadOnly);
  TWavHeaderRec record;
  ReadWavHeader(buffer, record);
  engineFormat_ = {record.Channels, record.SampleRate, record.BitsPerSample, record.BlockAlign};
  extractor_.GetFrameInfo(&frameCount_, &rateInteger_, &rateFraction_);
  return loaded;
}

bool TDxEmptySrtConverter_Swf::RunEngine() {
  extractor_.Extract();
  return true;
}

qint64 TDxEmptySrtConverter_Swf::GetEngineDurationMs() {
  return SwfFramesToMs(frameCount_, rateInteger_, rateFraction_);
}

std::unique_ptr<TQzDxWriter_Base> TDxEmptySrtConverter_Swf::CreateWriter(int index) {
  auto writer = std::make_unique<TQzDxEmptySrtWriter_swf>();
  SetUpAnalysisWriter(writer.get(), index);
  return writer;
}

void TDxEmptySrtConverter_Swf::onFrame(int frameNumber, const char *pcm, qint64 bytes) {
  // The time comes from the frame number, not from the bytes delivered so far.
  const qint64 ms = SwfFramesToMs(frameNumber, rateInteger_, rateFraction_);
  PumpMessagesThrottled();
  HandleBlock(pcm, bytes, ms, false);
}
