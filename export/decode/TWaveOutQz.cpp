/*
 * Writes an input's PCM as a WAV stream. Convert notes whether a header is wanted and calls Run,
 * which leads through Prepare, DoOutput and Finish. Prepare writes the header with the announced
 * size before any data exists, DoOutput copies buffer after buffer, and Finish then pads the data
 * or patches the sizes. headerStart_ and headerBytes_ carry the header's place from Prepare to
 * Finish.
 */
#include "export/decode/TWaveOutQz.h"

#include "audio_analysis/wave/LittleEndian.h"
#include "export/decode/TAuInputQz.h"

#include <QIODevice>

#include <algorithm>

namespace {

constexpr qint64 kReadBytes = 16384;
constexpr quint16 kExtensibleTag = 0xFFFE;
constexpr quint16 kExtensionBytes = 22;
// Offsets from the header's start: 12 bytes of RIFF and WAVE, 8 + 16 of the fmt chunk and 4 of
// "data" make 40; with a 40-byte fmt body it is 64.
constexpr int kPcmDataSizeAt = 40;
constexpr int kExtensibleDataSizeAt = 64;
// The PCM sub-format of the extensible header.
constexpr char kPcmSubFormat[16] = {0x01, 0x00, 0x00,       0x00, 0x00, 0x00,
                                    0x10, 0x00, char(0x80), 0x00, 0x00, char(0xAA),
                                    0x00, 0x38, char(0x9B), 0x71};

// One bit per speaker position, so 6 channels give 63, the six lowest bits. 0 leaves the positions
// unassigned.
quint32 channelMask(quint16 channels) {
  switch (channels) {
    case 1:
      return 1;
    case 2:
      return 3;
    case 6:
      return 63;
    case 8:
      return 255;
    default:
      return 0;
  }
}

void appendFormat(QByteArray &out, quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
  // Bytes per sample frame: 16 bits x 2 channels / 8 = 4, which at 44100 Hz makes 176400 bytes a
  // second.
  const quint16 align = quint16(bits * channels / 8);
  AppendLe<quint16>(out, tag);
  AppendLe<quint16>(out, channels);
  AppendLe<quint32>(out, rate);
  AppendLe<quint32>(out, rate * align);
  AppendLe<quint16>(out, align);
  AppendLe<quint16>(out, bits);
}

bool writeAt(QIODevice &stream, qint64 at, quint32 value) {
  QByteArray le;
  AppendLe<quint32>(le, value);
  return stream.seek(at) && stream.write(le) == le.size();
}

}  // namespace

QByteArray TWaveOutQz::MakePcmHeader(quint16 channels, quint32 rate, quint16 bits,
                                     quint32 dataBytes) {
  QByteArray out("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 on top of the data.
  AppendLe<quint32>(out, dataBytes + 36);
  out.append("WAVEfmt ");
  AppendLe<quint32>(out, 16);
  appendFormat(out, 1, channels, rate, bits);
  out.append("data");
  AppendLe<quint32>(out, dataBytes);
  return out;
}

QByteArray TWaveOutQz::MakeExtensibleHeader(quint16 channels, quint32 rate, quint16 bits,
                                            quint32 dataBytes) {
  QByteArray out("RIFF");
  AppendLe<quint32>(out, dataBytes + 60);
  out.append("WAVEfmt ");
  AppendLe<quint32>(out, 40);
  appendFormat(out, kExtensibleTag, channels, rate, bits);
  AppendLe<quint16>(out, kExtensionBytes);
  AppendLe<quint16>(out, bits);
  AppendLe<quint32>(out, channelMask(channels));
  out.append(kPcmSubFormat, sizeof kPcmSubFormat);
  out.append("data");
  AppendLe<quint32>(out, dataBytes);
  return out;
}

bool TWaveOutQz::Convert(bool writeHeader) {
  writeHeader_ = writeHeader;
  return Run();
}

void TWaveOutQz::Prepare() {
  // Reset first, because Finish also runs when Prepare throws; 0 tells it that there is no header
  // to correct.
  headerBytes_ = 0;
  OpenTarget();
  if (!input_->Init()) throw TAuException{input_->ErrorText()};
  const quint16 channels = input_->Channels();
  const quint16 bits = input_->BitsPerSample();
  // An unknown size, below 0, is announced as 0 until Finish patches it.
  const quint32 announced = quint32(std::max<qint64>(0, input_->Size()));
  wavType_ = channels > 2 || bits > 16 ? WavType::ExtensiblePcm : WavType::Pcm;
  pcmHeader_ = MakePcmHeader(channels, input_->SampleRate(), bits, announced);
  extensibleHeader_ = wavType_ == WavType::ExtensiblePcm
                          ? MakeExtensibleHeader(channels, input_->SampleRate(), bits, announced)
                          : QByteArray();
  // The target may already hold data, so header offsets count from here, not from 0.
  headerStart_ = stream_->pos();
  if (writeHeader_) {
    const QByteArray &header = wavType_ == WavType::Pcm ? pcmHeader_ : extensibleHeader_;
    if (stream_->write(header) != header.size())
      throw TAuException{QStringLiteral("Write error: ") + stream_->errorString()};
    headerBytes_ = header.size();
  }
}

bool TWaveOutQz::DoOutput() {
  if (!active_ || stopped_) return false;
  char buffer[kReadBytes];
  const qint64 got = input_->GetData(buffer, kReadBytes);
  if (got < 0) throw TAuException{input_->ErrorText()};
  if (got == 0) return false;
  // A lost buffer would leave a hole the header does not show: stop instead.
  if (stream_->write(buffer, got) != got)
    throw TAuException{QStringLiteral("Write error: ") + stream_->errorString()};
  position_ += got;
  return true;
}

void TWaveOutQz::Finish() {
  // An error raised during the run takes precedence over the input's own text.
  if (errorText_.isEmpty()) errorText_ = input_ ? input_->ErrorText() : QString();
  if (headerBytes_ > 0 && stream_) {
    if (!input_ || input_->Size() < 0 || stopped_)
      patchSizes();
    else
      padToAnnounced();
  }
  CloseTarget();
  if (input_) input_->Flush();
}

void TWaveOutQz::patchSizes() {
  // With a 44-byte header at 0 and 1000 bytes of data, end is 1044: the data size becomes 1000 and
  // the RIFF size 1036. The position then returns to the end.
  const qint64 end = stream_->pos();
  const int sizeAt = wavType_ == WavType::Pcm ? kPcmDataSizeAt : kExtensibleDataSizeAt;
  writeAt(*stream_, headerStart_ + sizeAt, quint32(end - headerStart_ - headerBytes_));
  writeAt(*stream_, headerStart_ + 4, quint32(end - headerStart_ - 8));
  stream_->seek(end);
}

void TWaveOutQz::padToAnnounced() {
  // With 400428 bytes announced and 400000 written, 428 zeros follow. Data that already reaches
  // the announced size is left alone.
  const qint64 wanted = headerStart_ + headerBytes_ + input_->Size() - stream_->pos();
  if (wanted <= 0) return;
  const QByteArray zeros(qsizetype(std::min<qint64>(wanted, kReadBytes)), '\0');
  for (qint64 left = wanted; left > 0; left -= zeros.size())
    stream_->write(zeros.constData(), std::min<qint64>(left, zeros.size()));
}
