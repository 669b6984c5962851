/*
 * Turns PCM into MP3: Write gathers bytes into chunks of the size the coder takes, and each full
 * chunk goes through encodeChunk to the output. Silence is zero PCM sent down the same path, so it
 * shares the chunk buffer with the sound. The format has to be set first, since that opens the
 * output and then starts the coder. EndOfStream encodes the partial chunk and flushes the coder
 * before the output closes.
 */
#include "export/convert/TQzDxMp3Writer.h"

#include "export/convert/TLameCoder.h"

#include <QDebug>
#include <QIODevice>

#include <algorithm>
#include <vector>

TQzDxMp3Writer::TQzDxMp3Writer() : TQzDxMp3Writer(true) {}

// A virtual call made here runs this class's CreateEncoder, not a derived override. With false,
// coder_ stays null until a derived class sets it.
TQzDxMp3Writer::TQzDxMp3Writer(bool createEncoder) {
  if (createEncoder) CreateEncoder();
}

TQzDxMp3Writer::~TQzDxMp3Writer() { CloseOutput(); }

void TQzDxMp3Writer::CreateEncoder() {
  ownCoder_ = std::make_unique<TLameCoder>();
  coder_ = ownCoder_.get();
}

HRESULT TQzDxMp3Writer::SetMediaType(const AM_MEDIA_TYPE *mt) {
  HRESULT hr = TQzDxWriter_Base::SetMediaType(mt);
  if (FAILED(hr)) return hr;
  // The output comes first because the leading silence in InitEncoder can already fill chunks, and
  // AppendToOutput drops MP3 data while there is no output.
  hr = OpenOutput();
  if (FAILED(hr)) return hr;
  if (const WAVEFORMATEX *format = PcmFormatOf(mt)) {
    channels_ = format->nChannels;
    rate_ = format->nSamplesPerSec;
    bits_ = format->wBitsPerSample;
    blockAlign_ = format->nBlockAlign;
  }
  InitEncoder();
  return S_OK;
}

HRESULT TQzDxMp3Writer::SetFormat(quint16 channels, quint32 rate, quint16 bits,
                                  quint16 blockAlign) {
  channels_ = channels;
  rate_ = rate;
  bits_ = bits;
  blockAlign_ = blockAlign;
  const HRESULT hr = OpenOutput();
  if (SUCCEEDED(hr)) InitEncoder();
  return hr;
}

void TQzDxMp3Writer::InitEncoder() {
  const bool encodable = bits_ == 16 && (channels_ == 1 || channels_ == 2) && rate_ > 0;
  if (coder_ && startCoder_ && encodable) {
    coder_->SetSampleRates(int(rate_), TLameCoder::MappedMp3Rate(int(rate_)));
    QString error;
    if (!coder_->StartStream(channels_, &error)) qWarning() << "MP3 coder:" << error;
  }
  if (!encodable)
    qWarning() << "MP3 writer: no encoding of" << bits_ << "bit PCM with" << channels_
               << "channels";
  // Zero means nothing can be encoded: Write then counts the bytes, drops them and returns
  // S_FALSE. A coder taking 1152 samples per channel gives 1152 * 2 * 16 / 8 = 4608 bytes for
  // 16-bit stereo.
  chunkBytes_ = coder_ && coder_->IsOpen() && encodable
                    ? qint64(coder_->SamplesPerChunk()) * channels_ * bits_ / 8
                    : 0;
  chunk_.clear();
  // Taken while the chunk is empty and before the silence, so it holds the coder's own lead alone.
  nextLead_ = pendingOutputSamples();
  WriteLeadingSilence();
}

void TQzDxMp3Writer::AppendToOutput(const QByteArray &mp3) {
  if (output_ && !mp3.isEmpty()) output_->write(mp3);
}

void TQzDxMp3Writer::encodeChunk(const char *data, qint64 bytes) {
  if (!coder_ || bytes <= 0) return;
  // The copy gives the coder aligned samples, which a byte buffer does not promise; an odd last
  // byte is left out.
  std::vector<qint16> samples(size_t(bytes / 2));
  std::copy_n(data, samples.size() * 2, reinterpret_cast<char *>(samples.data()));
  QByteArray mp3;
  coder_->EncodeChunk(samples.data(), int(samples.size()), &mp3);
  AppendToOutput(mp3);
}

HRESULT TQzDxMp3Writer::Write(const char *buffer, qint64 bytes, double seconds) {
  if (bytes <= 0) return S_OK;
  totalBytes_ += bytes;
  if (chunkBytes_ > 0) {
    while (bytes > 0) {
      const qint64 take = std::min(bytes, chunkBytes_ - chunk_.size());
      chunk_.append(buffer, take);
      buffer += take;
      bytes -= take;
      if (chunk_.size() == chunkBytes_) {
        encodeChunk(chunk_.constData(), chunk_.size());
        chunk_.clear();
      }
    }
  }
  ReportProgress(totalBytes_, seconds);
  return chunkBytes_ > 0 ? S_OK : S_FALSE;
}

void TQzDxMp3Writer::AppendSilenceMs(qint32 ms) {
  // Rounds to the nearest sample: 10 ms at 22050 Hz is 220.5, which gives 221.
  if (ms > 0) AppendSilenceSamples((qint64(ms) * rate_ + 500) / 1000);
}

void TQzDxMp3Writer::AppendSilenceSamples(qint64 samples) {
  const QByteArray zeros(qsizetype(kSilenceBlockBytes), '\0');
  for (qint64 left = samples * bytesPerSample(); left > 0; left -= zeros.size())
    Write(zeros.constData(), std::min<qint64>(left, zeros.size()), kSilenceTime);
}

// Guards the conversions below against a null coder and a zero rate to divide by.
bool TQzDxMp3Writer::encoding() const {
  return coder_ && coder_->IsOpen() && chunkBytes_ > 0 && coder_->InputRate() > 0 &&
         coder_->OutputRate() > 0;
}

qint64 TQzDxMp3Writer::toOutputSamples(qint64 inputSamples) const {
  // Multiplying first keeps precision, and the division cuts: 1000 samples from 48000 to 44100 Hz
  // give 918.
  return inputSamples * coder_->OutputRate() / coder_->InputRate();
}

qint64 TQzDxMp3Writer::toInputSamples(qint64 outputSamples) const {
  return outputSamples * coder_->InputRate() / coder_->OutputRate();
}

qint64 TQzDxMp3Writer::pendingOutputSamples() const {
  if (!encoding()) return 0;
  return coder_->PendingSamples() + toOutputSamples(chunk_.size() / bytesPerSample());
}

void TQzDxMp3Writer::WriteLeadingSilence() {
  if (!encoding()) return AppendSilenceMs(silenceBeforeMs_);
  if (silenceBeforeMs_ <= 0) return;
  const qint64 wanted = qint64(silenceBeforeMs_) * coder_->OutputRate() / 1000;
  // With 100 ms wanted at 44100 Hz, 4410 samples, and a lead of 1634, zeros for 2776 are added. A
  // lead longer than the silence asked adds none.
  const qint64 lead = pendingOutputSamples() + LameEncoder::kDecoderDelay;
  AppendSilenceSamples(toInputSamples(std::max<qint64>(0, wanted - lead)));
}

void TQzDxMp3Writer::AppendClosingSilenceMs(qint32 ms, bool fileEnds) {
  if (!encoding()) return AppendSilenceMs(ms);
  // The flush pads to whole frames with 576 zeros at least: the silence ends that far before
  // the frame boundary nearest the length asked. A margin keeps the resampler's few samples
  // of give from pushing the padding past a frame of its own.
  constexpr qint64 kLeastPadding = 576;
  constexpr qint64 kMargin = 64;
  const qint64 frame = coder_->FrameSize();
  const qint64 pending = pendingOutputSamples();
  const qint64 follows = fileEnds ? -LameEncoder::kDecoderDelay : nextLead_;
  const qint64 wanted = qint64(std::max(ms, 0)) * coder_->OutputRate() / 1000 - follows;
  // With frames of 1152, 2000 pending and 4939 wanted, 6939 rounds to 6 frames, 6912. Unless the
  // flush alone would end later, 6912 - 576 - 64 - 2000 = 4272 samples of silence are added.
  const qint64 nearest = (pending + wanted + frame / 2) / frame * frame;
  const qint64 end = std::max(nearest, pending + coder_->FlushPadding(int(pending)));
  AppendSilenceSamples(
      toInputSamples(std::max<qint64>(0, end - kLeastPadding - kMargin - pending)));
  // All of it goes before the flush: a part left in the chunk would open the next section.
  EncodeRest();
}

void TQzDxMp3Writer::EncodeRest() {
  encodeChunk(chunk_.constData(), chunk_.size());
  chunk_.clear();
}

void TQzDxMp3Writer::FlushAndCloseCoder() {
  if (!coder_ || !coder_->IsOpen()) return;
  QByteArray mp3;
  coder_->Flush(&mp3);
  AppendToOutput(mp3);
  coder_->CloseStream();
}

HRESULT TQzDxMp3Writer::EndOfStream() {
  EncodeRest();
  TQzDxWriter_Base::EndOfStream();
  FlushAndCloseCoder();
  CloseOutput();
  return S_OK;
}
