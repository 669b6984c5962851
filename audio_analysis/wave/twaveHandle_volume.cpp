// The volume part of a ".wForm" file: the wave handle's format, layout,
// levels and frame arrays.
#include "audio_analysis/wave/FrameTimbre.h"
#include "audio_analysis/wave/LittleEndian.h"
#include "audio_analysis/wave/TWformIfoMain_FileParser.h"
#include "audio_analysis/wave/twaveHandle.h"
#include "foundation/QzMessageBox.h"
#include "platform/win/RegularFile.h"

#include <QBuffer>
#include <QFile>

namespace {

// Version, channels, rate, bits, block align, duration and sample count: 17 bytes, with the
// duration stored before the sample count, unlike the order in TwaveVolumeData.
constexpr qint64 kVolumeHeadBytes = 4 + 1 + 2 + 1 + 1 + 4 + 4;
constexpr qint64 kLayoutBytes = 4 * 4;
constexpr qint64 kLevelBytes = 6 * 4;
// 17 + 16 + 24 = 57 bytes stand before the first array, so no valid part is smaller.
constexpr qint64 kFixedBytes = kVolumeHeadBytes + kLayoutBytes + kLevelBytes;

const char kBadFile[] = "Bad *.Wform file! Try recreating it!";

// `values` must hold at least `count` entries; VolumePart makes sure of it before each call.
void appendArray(QByteArray &out, const std::vector<qint32> &values, qint32 count) {
  for (qint32 i = 0; i < count; ++i) AppendLe(out, values[i]);
}

// The byte count is worked out in 64 bits, since four times a large frame count would overflow 32.
// A short read leaves `values` as it was.
bool readArray(QIODevice &in, qint32 count, std::vector<qint32> &values) {
  const QByteArray bytes = in.read(qint64(count) * 4);
  if (bytes.size() != qint64(count) * 4) return false;
  const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
  values.resize(count);
  for (qint32 i = 0; i < count; ++i) values[i] = qFromLittleEndian<qint32>(p + 4 * i);
  return true;
}

// Reads the part into `h`, checking every field that sizes
// or divides something against the part.
bool readVolumePart(QIODevice &in, qint64 partSize, TwaveVolumeData &h) {
  LeReader le(in);
  // The four bytes must exist before the reader writes into them.
  h.Version.resize(4);
  le.bytes(h.Version.data(), 4);
  h.Channels = le.value<quint8>();
  h.SampleRate = le.value<quint16>();
  h.BitsPerSample = le.value<quint8>();
  h.BlockAlign = le.value<quint8>();
  h.DurationMs = le.value<quint32>();
  h.SampleCount = le.value<quint32>();
  h.FrameSize = le.value<qint32>();
  h.Overlap = le.value<qint32>();
  h.Step = le.value<qint32>();
  h.FrameCount = le.value<qint32>();
  for (qint32 *level : {&h.MaxEnergy, &h.MaxZcr, &h.Ceiling, &h.P90x130, &h.P90, &h.SilenceLevel})
    *level = le.value<qint32>();
  // The fields are judged together once all are read. Later arithmetic divides by the rate and
  // takes frames of 1024 samples without overlap for granted. Energy and Zcr need 8 bytes a frame,
  // so 1000 frames call for 8000 bytes past the fixed 57; checking this before the arrays are read
  // keeps a false count from asking for huge memory.
  if (!le.ok() || h.SampleRate == 0 || h.FrameSize != TwaveVolumeData::kFrameSize ||
      h.Overlap != 0 || h.Step != TwaveVolumeData::kFrameSize || h.FrameCount < 0 ||
      qint64(h.FrameCount) * 8 > partSize - kFixedBytes)
    return false;
  if (!readArray(in, h.FrameCount, h.Energy) || !readArray(in, h.FrameCount, h.Zcr)) return false;
  h.Steadiness.clear();
  h.Timbre.clear();
  // A part of the first layout ends here, and one of the second after the
  // steadiness.
  const qint64 arrays = partSize - kFixedBytes;
  // With the steadiness a frame takes 12 bytes: for 1000 frames, 8000 bytes of arrays end the part
  // here and 12000 go on. Once the size has room for an optional array, failing to read it refuses
  // the part.
  if (qint64(h.FrameCount) * 12 > arrays) return true;
  if (!readArray(in, h.FrameCount, h.Steadiness)) return false;
  if (qint64(h.FrameCount) * (12 + 4 * FrameTimbre::kWords) > arrays) return true;
  return readArray(in, h.FrameCount * FrameTimbre::kWords, h.Timbre);
}

}  // namespace

// A write that stores fewer bytes than the part has counts as a failure.
bool twaveHandle::SaveVolFile(QIODevice &stream) const {
  const QByteArray out = VolumePart();
  return stream.seek(0) && stream.write(out) == out.size();
}

QByteArray twaveHandle::VolumePart() const {
  // The count that both main arrays can fill is written in place of FrameCount, so the size check
  // on loading agrees with what was stored.
  const qint32 frames = Frames();
  QByteArray out;
  const bool steadiness = qint64(Steadiness.size()) >= frames;
  // Timbre is written only behind a steadiness array, because the reader tells the arrays apart by
  // size and order alone; timbre directly after Zcr would be read as steadiness.
  const bool timbre = steadiness && qint64(Timbre.size()) >= qint64(frames) * FrameTimbre::kWords;
  out.reserve(kFixedBytes +
              qint64(frames) * (8 + (steadiness ? 4 : 0) + (timbre ? 4 * FrameTimbre::kWords : 0)));
  // Padded with zeros or cut to exactly four bytes, so that every later field keeps its place.
  out.append(Version.leftJustified(4, '\0', true));
  AppendLe(out, Channels);
  AppendLe(out, SampleRate);
  AppendLe(out, BitsPerSample);
  AppendLe(out, BlockAlign);
  AppendLe(out, DurationMs);
  AppendLe(out, SampleCount);
  for (qint32 v : {FrameSize, Overlap, Step, frames}) AppendLe(out, v);
  for (qint32 v : {MaxEnergy, MaxZcr, Ceiling, P90x130, P90, SilenceLevel}) AppendLe(out, v);
  appendArray(out, Energy, frames);
  appendArray(out, Zcr, frames);
  if (steadiness) appendArray(out, Steadiness, frames);
  if (timbre) appendArray(out, Timbre, frames * FrameTimbre::kWords);
  return out;
}

bool twaveHandle::LoadVolFile(const QString &fileName) {
  QFile file;
  if (!OpenRegularFile(file, fileName)) {
    QzMessageBox(kBadFile);
    return false;
  }
  return LoadVolFrom(file);
}

bool twaveHandle::LoadVolFrom(QIODevice &file) {
  TWformIfoMain_FileParser parser;
  quint32 offset = 0;
  quint32 size = 0;
  // Only the parser's verdict counts here, as ReadVolFrom works out the offset and size for
  // itself. A refusal at this step returns without showing kBadFile.
  if (!parser.LocateVolumePart(file, offset, size)) return false;
  if (ReadVolFrom(file)) return true;
  QzMessageBox(kBadFile);
  return false;
}

bool twaveHandle::ReadVolFrom(QIODevice &file) {
  TWformIfoMain_FileParser parser;
  // The entries of Parts are used only after the head has been read and its version accepted.
  if (!parser.ReadHeadBytes(file) || !parser.IsCurrentVersion()) return false;
  const quint32 offset = parser.Parts[TWformIfoMain_FileParser::kVolumePart].Offset;
  const quint32 size = parser.Parts[TWformIfoMain_FileParser::kVolumePart].Size;
  TwaveVolumeData loaded;
  // The sum is made in 64 bits, as two large 32-bit values could wrap and seem to fit the file.
  // The seek comes after the range checks and puts the stream where readVolumePart starts.
  if (!parser.IsValid() || parser.IsUnfinished() ||
      offset < TWformIfoMain_FileParser::kPictureOffset || qint64(offset) + size > file.size() ||
      size < kFixedBytes || !file.seek(offset) || !readVolumePart(file, size, loaded))
    return false;
  // The data is replaced only after a complete read, so a refused file leaves the handle as it
  // was. Pauses, the finder's settings and VolumeFrame lie outside this base and are not touched.
  static_cast<TwaveVolumeData &>(*this) = std::move(loaded);
  return true;
}
