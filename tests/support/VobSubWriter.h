#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// VobSub ".idx"/".sub" pairs for tests and benchmarks, written byte by byte: 2048-byte
// MPEG-2 packs whose private stream 1 packets carry small DVD subpictures (an 8×4
// bitmap, a start sequence and a stop sequence), with the ".idx" timestamp line of
// each subpicture matching its pack.
namespace VobSubWriter {

struct Subpicture {
  int stream = 0;            // 0-31, substream 32 + stream
  quint32 ptsTicks = 90000;  // 90 kHz presentation time stamp, a multiple of 90
  quint16 startDelay = 0;    // delay of the start sequence (units of 1024/90 ms)
  int stopDelay = 100;       // delay of the stop sequence; -1: a single sequence
  int fillerBytes = 0;       // unused bytes in the unit, so that it spans packs
};

// One subpicture unit. `declaredSize` overrides the size field (0: the real size).
QByteArray SpuUnit(const Subpicture &sp, int declaredSize = 0);

// One pack: the header with clock `scrTicks`, then `packets`, then a padding
// packet (or zero bytes when fewer than 6 remain) up to 2048 bytes.
QByteArray Pack(quint32 scrTicks, const QByteArray &packets);

// A private stream 1 packet of `substream`; with a time stamp when `pts` is set.
QByteArray PesPacket(int substream, const QByteArray &payload, const quint32 *pts);

// The packs of one unit: as much as fits in each, the time stamp in the first,
// a padding packet in the last when room remains.
QByteArray UnitPacks(int substream, quint32 ptsTicks, const QByteArray &unit);

struct Files {
  QByteArray idx;
  QByteArray sub;
};

// The pair for streams named by `languages` (index i has code languages[i]) and
// the subpictures in file order.
Files Build(const QStringList &languages, const QList<Subpicture> &subpictures);

// Writes the pair as <base>.idx and <base>.sub; false when a file cannot be written.
bool Write(const QString &base, const Files &files);

}  // namespace VobSubWriter
