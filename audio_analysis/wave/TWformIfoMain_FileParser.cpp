/*
 * Reads and writes the head of a *.Wform file: a version, a flags byte, three reserved bytes and a
 * table of four parts, each a tag, an offset and a size. The head is held in memory: the setters
 * change only that copy, and WriteHead puts it at the start of the stream. The Locate methods read
 * the head afresh before they hand out a part's place, while AppendVolumePart relies on the
 * version and flags already held.
 */
#include "audio_analysis/wave/TWformIfoMain_FileParser.h"

#include "audio_analysis/wave/LittleEndian.h"
#include "audio_analysis/wave/WformVersion.h"
#include "foundation/QzMessageBox.h"
#include "platform/win/WholeWrite.h"

#include <QFileDevice>
#include <QIODevice>

#include <cstring>
#include <limits>

namespace {

const char *const kPartTags[4] = {"pict", "AVol", "prt2", "prt3"};

// A file's write cut short is tried again, so that its error holds the reason.
bool writeAll(QIODevice &stream, const QByteArray &bytes) {
  if (auto *file = qobject_cast<QFileDevice *>(&stream)) return WriteWhole(*file, bytes);
  return stream.write(bytes) == bytes.size();
}

}  // namespace

TWformIfoMain_FileParser::TWformIfoMain_FileParser() {
  for (int i = 0; i < 4; ++i) std::memcpy(Parts[i].Tag, kPartTags[i], 4);
}

bool TWformIfoMain_FileParser::IsCurrentVersion() const {
  return std::memcmp(Version, kWformVersion, 4) == 0;
}

bool TWformIfoMain_FileParser::WriteHead(QIODevice &stream) const {
  QByteArray bytes(Version, 4);
  bytes.append(static_cast<char>(Flags));
  bytes.append(3, '\0');
  // The table follows only a head of the current version: 8 bytes and four entries of 12 make 56.
  // With another version just the first 8 bytes are written, and what lies behind them stays.
  if (IsCurrentVersion()) {
    for (const TWformPartEntry &part : Parts) {
      bytes.append(part.Tag, 4);
      AppendLe(bytes, part.Offset);
      AppendLe(bytes, part.Size);
    }
  }
  return stream.seek(0) && writeAll(stream, bytes);
}

bool TWformIfoMain_FileParser::ReadHeadBytes(QIODevice &stream) {
  stream.seek(0);
  LeReader in(stream);
  in.bytes(Version, 4);
  Flags = in.value<quint8>();
  char reserved[3];
  in.bytes(reserved, 3);
  // Taken before the table is read, so a stream that ends within the table still counts as a head
  // read.
  const bool headRead = in.ok();
  for (TWformPartEntry &part : Parts) {
    in.bytes(part.Tag, 4);
    part.Offset = in.value<quint32>();
    part.Size = in.value<quint32>();
  }
  return headRead;
}

bool TWformIfoMain_FileParser::ReadHead(QIODevice &stream) {
  if (ReadHeadBytes(stream) && IsCurrentVersion()) return true;
  QzMessageBox(" The version of the file (*.Wform) is wrong!");
  return false;
}

bool TWformIfoMain_FileParser::LocatePicturePart(QIODevice &stream, quint32 &offset,
                                                 quint32 &size) {
  if (!ReadHead(stream)) return false;
  offset = Parts[kPicturePart].Offset;
  size = Parts[kPicturePart].Size;
  // Leaves the stream at the picture's first byte; LocateVolumePart does not seek to its part.
  return stream.seek(offset);
}

bool TWformIfoMain_FileParser::LocateVolumePart(QIODevice &stream, quint32 &offset, quint32 &size) {
  if (!ReadHead(stream)) return false;
  offset = Parts[kVolumePart].Offset;
  size = Parts[kVolumePart].Size;
  return true;
}

bool TWformIfoMain_FileParser::AppendVolumePart(QIODevice &file, const QByteArray &volume) {
  if (!IsCurrentVersion()) return false;
  const qint64 fileSize = file.size();
  const qint64 volumeSize = volume.size();
  // Offsets and sizes are stored in 32 bits, so the grown file must fit in them for the casts
  // below to keep their values.
  if (fileSize < kPictureOffset || fileSize + volumeSize > std::numeric_limits<quint32>::max())
    return false;
  SetParts(kPictureOffset, static_cast<quint32>(fileSize - kPictureOffset),
           static_cast<quint32>(fileSize), static_cast<quint32>(volumeSize));
  // The volume goes in before the head, so a write that fails here leaves the table in the file as
  // it was.
  if (!file.seek(fileSize) || !writeAll(file, volume)) return false;
  return WriteHead(file) && file.seek(0);
}

void TWformIfoMain_FileParser::SetValid(bool valid) {
  Flags = valid ? (Flags | kValidBit) : (Flags & ~kValidBit);
}

void TWformIfoMain_FileParser::SetUnfinished(bool unfinished) {
  // The stored bit means finished, so unfinished clears it.
  Flags = unfinished ? (Flags & ~kFinishedBit) : (Flags | kFinishedBit);
}

void TWformIfoMain_FileParser::SetParts(quint32 pictureOffset, quint32 pictureSize,
                                        quint32 volumeOffset, quint32 volumeSize) {
  Parts[kPicturePart].Offset = pictureOffset;
  Parts[kPicturePart].Size = pictureSize;
  Parts[kVolumePart].Offset = volumeOffset;
  Parts[kVolumePart].Size = volumeSize;
  for (int i = 2; i < 4; ++i) Parts[i].Offset = Parts[i].Size = 0;
}
