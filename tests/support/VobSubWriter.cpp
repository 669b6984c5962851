/*
 * Builds a subtitle index and its MPEG stream in memory, then saves them as a pair. For each
 * subpicture, Build notes the stream's current length as the file position, makes the unit with
 * SpuUnit and appends the packs from UnitPacks, which cuts the unit up and wraps each piece with
 * PesPacket and Pack. The position has to be taken before the packs are appended, or the index
 * would point past them.
 */
#include "support/VobSubWriter.h"

#include <QFile>

#include <algorithm>

namespace VobSubWriter {

namespace {

constexpr int kPackSize = 2048;
constexpr int kPackHeaderSize = 14;

void putBe16(QByteArray &out, int value) {
  out.append(char(value >> 8));
  out.append(char(value & 0xff));
}

// The 5 bytes of a 33-bit time stamp with the '0010' prefix of a PTS-only header.
QByteArray ptsBytes(quint32 pts) {
  // The time is split into 3, 15 and 15 bits with a 1 bit after each part; 90000 becomes 21 00 05
  // bf 21.
  QByteArray b(5, '\0');
  b[0] = char(0x21 | ((pts >> 29) & 0x0e));
  b[1] = char(pts >> 22);
  b[2] = char(((pts >> 14) & 0xfe) | 1);
  b[3] = char(pts >> 7);
  b[4] = char(((pts << 1) & 0xfe) | 1);
  return b;
}

// Marker bits set to 1 split the clock, and its finer extension stays 0. The result must be
// kPackHeaderSize bytes long, as UnitPacks counts on that.
QByteArray packHeader(quint32 scr) {
  QByteArray h("\x00\x00\x01\xba", 4);
  h.append(char(0x44 | ((scr >> 27) & 0x38) | ((scr >> 28) & 0x03)));
  h.append(char(scr >> 20));
  h.append(char(((scr >> 12) & 0xf8) | 0x04 | ((scr >> 13) & 0x03)));
  h.append(char(scr >> 5));
  h.append(char(((scr << 3) & 0xf8) | 0x04));
  h.append(char(0x01));
  h.append("\x01\x89\xc3\xf8", 4);  // mux rate, no stuffing
  return h;
}

QString timestamp(quint32 ptsTicks) {
  const quint32 ms = ptsTicks / 90;
  return QString::asprintf("%02u:%02u:%02u:%03u", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                           ms % 1000);
}

}  // namespace

QByteArray SpuUnit(const Subpicture &sp, int declaredSize) {
  // Each line of the 8×4 bitmap is one code: colour 1 to the end of the line.
  const QByteArray field("\x00\x01\x00\x01\x00\x01\x00\x01", 8);
  QByteArray body;
  body += field;  // even lines at offset 4
  body += field;  // odd lines at offset 12
  body += QByteArray(sp.fillerBytes, char(0x55));
  const int control = 4 + int(body.size());
  // Delay and link take 4 bytes, the five commands 19 and the end code 1, so 24 in all. Without
  // filler the control part starts at 20 and the stop sequence at 44. The last sequence links to
  // itself, which ends the chain.
  const int startLength = 4 + 1 + 3 + 3 + 7 + 5 + 1;
  const int stopAt = sp.stopDelay >= 0 ? control + startLength : control;

  QByteArray unit;
  putBe16(unit, 0);
  putBe16(unit, control);
  unit += body;
  putBe16(unit, sp.startDelay);
  putBe16(unit, stopAt);
  unit += QByteArray("\x01\x03\x32\x10\x04\xff\xf0\x05\x00\x00\x07\x00\x00\x03\x06\x00\x04\x00\x0c",
                     19);
  unit += char(0xff);
  if (sp.stopDelay >= 0) {
    putBe16(unit, sp.stopDelay);
    putBe16(unit, stopAt);
    unit += "\x02\xff";
  }
  // The size is known only now, so it replaces the two zero bytes put first.
  const int size = declaredSize > 0 ? declaredSize : int(unit.size());
  unit[0] = char(size >> 8);
  unit[1] = char(size & 0xff);
  return unit;
}

QByteArray Pack(quint32 scrTicks, const QByteArray &packets) {
  QByteArray pack = packHeader(scrTicks) + packets;
  const int room = kPackSize - int(pack.size());
  if (room >= 6) {
    pack.append("\x00\x00\x01\xbe", 4);
    putBe16(pack, room - 6);
    pack += QByteArray(room - 6, char(0xff));
  } else {
    pack += QByteArray(std::max(room, 0), '\0');
  }
  return pack;
}

QByteArray PesPacket(int substream, const QByteArray &payload, const quint32 *pts) {
  QByteArray header(pts ? "\x81\x80\x05" : "\x81\x00\x00", 3);
  if (pts) header += ptsBytes(*pts);
  QByteArray packet("\x00\x00\x01\xbd", 4);
  putBe16(packet, int(header.size() + 1 + payload.size()));
  return packet + header + char(substream) + payload;
}

QByteArray UnitPacks(int substream, quint32 ptsTicks, const QByteArray &unit) {
  QByteArray out;
  qsizetype done = 0;
  while (done < unit.size()) {
    const bool first = done == 0;
    // This leaves 2019 bytes for the first piece and 2024 for later ones, which carry no time
    // stamp.
    const int overhead = kPackHeaderSize + 6 + 3 + (first ? 5 : 0) + 1;
    qsizetype take = std::min<qsizetype>(kPackSize - overhead, unit.size() - done);
    // Room of 1-5 bytes fits no padding packet: leave 6.
    const qsizetype room = kPackSize - overhead - take;
    // A 2016-byte unit would leave 3 bytes free, so 2013 go here and 3 move to a second pack.
    if (room > 0 && room < 6) take -= 6 - room;
    const QByteArray packet =
        PesPacket(substream, unit.mid(done, take), first ? &ptsTicks : nullptr);
    // The clock starts 900 ticks (10 ms) before the time stamp and gains one tick per 100 bytes. A
    // unit whose size fits 16 bits adds at most 655, so the clock stays behind the time stamp.
    out += Pack(ptsTicks - 900 + quint32(done / 100), packet);
    done += take;
  }
  return out;
}

Files Build(const QStringList &languages, const QList<Subpicture> &subpictures) {
  Files files;
  QString idx =
      "# VobSub index file, v7 (do not modify this line!)\r\n"
      "size: 720x480\r\n"
      "palette: 000000, ffffff, 808080, ff0000, 00ff00, 0000ff, ffff00, ff00ff, "
      "00ffff, 404040, c0c0c0, 800000, 008000, 000080, 808000, 800080\r\n\r\n";
  // The index groups its lines by stream while the packs follow the subpictures' order, so lines
  // are gathered per stream first. Each stream number must be below the count of languages.
  QList<QStringList> timestamps(languages.size());
  for (const Subpicture &sp : subpictures) {
    timestamps[sp.stream] << QString::asprintf("timestamp: %s, filepos: %09llx",
                                               qPrintable(timestamp(sp.ptsTicks)),
                                               static_cast<unsigned long long>(files.sub.size()));
    files.sub += UnitPacks(0x20 + sp.stream, sp.ptsTicks, SpuUnit(sp));
  }
  for (qsizetype i = 0; i < languages.size(); ++i) {
    idx += QString("id: %1, index: %2\r\n").arg(languages[i]).arg(i);
    for (const QString &line : timestamps[i]) idx += line + "\r\n";
  }
  files.idx = idx.toLatin1();
  return files;
}

bool Write(const QString &base, const Files &files) {
  for (const auto &[suffix, bytes] : {std::pair{".idx", &files.idx}, {".sub", &files.sub}}) {
    QFile file(base + suffix);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(*bytes) != bytes->size())
      return false;
  }
  return true;
}

}  // namespace VobSubWriter
