#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// One entry of the part table of a ".wForm" file.
struct TWformPartEntry {
  char Tag[4] = {};
  quint32 Offset = 0;
  quint32 Size = 0;
};

// The head of a ".wForm" waveform data file: the version tag, the flag byte
// (bit 0 valid, bit 1 finished) and, for version "1.00", the part table of
// the picture ("pict"), the volume ("AVol") and two reserved parts.
class TWformIfoMain_FileParser {
 public:
  static constexpr int kHeadBytes = 8;
  static constexpr int kTableBytes = 48;
  static constexpr quint32 kPictureOffset = kHeadBytes + kTableBytes;
  static constexpr int kPicturePart = 0;
  static constexpr int kVolumePart = 1;

  TWformIfoMain_FileParser();

  QString FileName;
  char Version[4] = {'1', '.', '0', '0'};
  quint8 Flags = 0;
  TWformPartEntry Parts[4];

  void SetFileName(const QString &name) { FileName = name; }

  // Writes the version head at position 0, and the part table for "1.00".
  bool WriteHead(QIODevice &stream) const;
  // Reads the head and the table without looking at the version; a table cut
  // short reads as zeros. False when not even the head could be read.
  bool ReadHeadBytes(QIODevice &stream);
  // ReadHeadBytes for a "1.00" file; any other version shows " The version of
  // the file (*.Wform) is wrong!" and gives false.
  bool ReadHead(QIODevice &stream);
  // ReadHead, then the entry of the part; the picture part also seeks to it.
  bool LocatePicturePart(QIODevice &stream, quint32 &offset, quint32 &size);
  bool LocateVolumePart(QIODevice &stream, quint32 &offset, quint32 &size);
  // For "1.00": the picture runs from 56 to the end of `file`, the whole of
  // `volume` is appended after it, and the head and table are rewritten. The
  // file is left at position 0. False when a write fails or the file outgrows
  // the 32-bit offsets.
  bool AppendVolumePart(QIODevice &file, const QByteArray &volume);

  void SetValid(bool valid);
  bool IsValid() const { return Flags & kValidBit; }
  // true clears the finished bit, false sets it.
  void SetUnfinished(bool unfinished);
  bool IsUnfinished() const { return !(Flags & kFinishedBit); }
  void SetParts(quint32 pictureOffset, quint32 pictureSize, quint32 volumeOffset,
                quint32 volumeSize);

  bool IsCurrentVersion() const;

 private:
  static constexpr quint8 kValidBit = 1;
  static constexpr quint8 kFinishedBit = 2;
};
