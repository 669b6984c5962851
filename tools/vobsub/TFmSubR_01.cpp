/*
 * Walks a program stream pack by pack and collects the display times of one substream.
 * ReadVobSubStream hands each accepted pack to processPack, which advances the clock, filters by
 * substream and passes the payload to gatherPacket. Pieces pile up in buffer_ until the subpicture
 * is whole, then finishSubpicture turns it into a time pair. Call Reset before a new run, since
 * reading by itself clears neither the clock nor the pairs.
 */
#include "tools/vobsub/TFmSubR_01.h"

#include "tools/vobsub/IVobSubPrompts.h"
#include "tools/vobsub/VobSubSpu.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>

namespace {

// Offsets in a pack.
constexpr int kScrAt = 4;
constexpr int kPacketAt = 14;
constexpr int kLengthAt = 18;
constexpr int kHeaderLengthAt = 22;
constexpr int kPtsAt = 23;
// The last place where a six-byte start code and length still fit in the pack: 2048 - 6.
constexpr int kLastPaddingAt = 2042;

int readBe16(const uchar *p) { return (p[0] << 8) | p[1]; }

bool hasStartCode(const uchar *p, uchar code) {
  return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == code;
}

// The lower 32 bits of the 33-bit clock base of an MPEG-2 pack header.
quint32 readScr(const uchar *p) {
  // The masks skip the marker bits between the pieces of the clock. Bit 32 is assembled too, then
  // lost in the cast.
  const quint64 base = (quint64(p[0] & 0x38) << 27) | (quint64(p[0] & 0x03) << 28) |
                       (quint64(p[1]) << 20) | (quint64(p[2] & 0xf8) << 12) |
                       (quint64(p[2] & 0x03) << 13) | (quint64(p[3]) << 5) | (p[4] >> 3);
  return quint32(base);
}

// The lower 32 bits of a 33-bit presentation time stamp.
quint32 readPts(const uchar *p) {
  // Bytes 21 00 05 BF 21 give 65536 + 24448 + 16 = 90000, one second at 90 kHz.
  const quint64 pts = (quint64(p[0] & 0x0e) << 29) | (quint64(p[1]) << 22) |
                      (quint64(p[2] & 0xfe) << 14) | (quint64(p[3]) << 7) | (p[4] >> 1);
  return quint32(pts);
}

}  // namespace

TFmSubR_01::TFmSubR_01(IVobSubPrompts *prompts, QObject *parent)
    : QObject(parent), prompts_(prompts), buffer_(kBufferSize, '\0') {
  setObjectName("TFmSubR_01");
}

void TFmSubR_01::Reset(int substream) {
  substream_ = substream;
  baseMs_ = 0;
  previousScr_ = 0;
  lastStep_ = 0;
  gathered_ = 0;
  expected_ = 0;
  startMs_ = 0;
  yesToAll_ = false;
  pairs_.clear();
}

bool TFmSubR_01::ReadVobSubFile(const QString &path, QString *error) {
  if (!QFileInfo::exists(path)) return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
    return false;
  }
  ReadVobSubStream(file);
  return true;
}

void TFmSubR_01::ReadVobSubStream(QIODevice &device) {
  gathered_ = 0;
  std::array<uchar, kPackSize> pack;
  for (int lba = 1;; ++lba) {
    // A short last pack is read over zeros, never over the previous pack's bytes.
    pack.fill(0);
    if (device.read(reinterpret_cast<char *>(pack.data()), kPackSize) <= 0) break;
    if (!acceptPack(pack.data(), lba)) break;
    processPack(pack.data());
  }
}

void TFmSubR_01::AddTimePair(qint32 startMs, qint32 stopMs) { pairs_.append({startMs, stopMs}); }

bool TFmSubR_01::acceptPack(const uchar *pack, int lba) {
  // Without prompts, or after Yes to All, a bad pack is processed like a good one. No ends the
  // reading but keeps the pairs found so far.
  if (hasStartCode(pack, 0xba) || yesToAll_ || !prompts_) return true;
  const IVobSubPrompts::Answer answer = prompts_->AskContinue(
      "Bad Packet Header at LBA: " + QString::number(lba) + "\rDo you want to continue?");
  if (answer == IVobSubPrompts::Answer::No) return false;
  yesToAll_ = answer == IVobSubPrompts::Answer::YesToAll;
  return true;
}

// The clock runs on packs of other streams too, so it must be updated before the filters return.
// The header length is one byte, so the substream byte lies at 23 + 255 = 278 at most, well inside
// the pack.
void TFmSubR_01::processPack(const uchar *pack) {
  updateClock(readScr(pack + kScrAt));
  if (!hasStartCode(pack + kPacketAt, 0xbd)) return;
  const int headerLength = pack[kHeaderLengthAt];
  if (pack[kPtsAt + headerLength] != substream_) return;
  gatherPacket(pack, readBe16(pack + kLengthAt), headerLength);
}

// A zero clock marks a restart, and the time run so far moves into baseMs_. With a previous value
// of 90000 and a last step of 900, the base grows by 90900 / 90 = 1010 ms.
void TFmSubR_01::updateClock(quint32 scr) {
  if (scr == 0)
    baseMs_ += quint32((quint64(previousScr_) + lastStep_) / 90);
  else if (scr >= previousScr_)
    lastStep_ = quint16(scr - previousScr_);
  previousScr_ = scr;
}

void TFmSubR_01::gatherPacket(const uchar *pack, int packetLength, int headerLength) {
  // The packet length counts two flag bytes, the header length byte, the header and the substream
  // byte, hence the 4. Length 2028 with a header of 5 gives a payload of 2019 that starts at 29
  // and ends at 2048, just filling the pack.
  const int payload = packetLength - headerLength - 4;
  const int end = kLengthAt + 2 + packetLength;
  if (payload < 0 || end > kPackSize) {
    qWarning() << "VobSub: packet length" << packetLength
               << "does not fit its pack; subpicture dropped";
    gathered_ = 0;
    return;
  }
  const uchar *data = pack + kPtsAt + headerLength + 1;
  // Nothing gathered means this packet opens a subpicture: its first two bytes give the total
  // size, and its time stamp, in 90 kHz ticks, gives the start. Later packets add data only.
  if (gathered_ == 0) {
    if (payload < 2) {
      qWarning() << "VobSub: subpicture without its size dropped";
      return;
    }
    expected_ = readBe16(data);
    startMs_ = qint32(baseMs_ + quint32(qint32(readPts(pack + kPtsAt)) / 90));
  }
  if (gathered_ + payload > kBufferSize) {
    qWarning() << "VobSub: subpicture larger than" << kBufferSize << "bytes dropped";
    gathered_ = 0;
    return;
  }
  std::memcpy(buffer_.data() + gathered_, data, size_t(payload));
  gathered_ += payload;
  // A padding packet right behind the data ends the subpicture even if fewer bytes arrived than
  // announced.
  const bool padding = end <= kLastPaddingAt && hasStartCode(pack + end, 0xbe);
  if (padding || gathered_ >= expected_) finishSubpicture();
}

void TFmSubR_01::finishSubpicture() {
  SpuTimes times;
  if (SpuDisplayTimes(reinterpret_cast<const uchar *>(buffer_.constData()), gathered_, startMs_,
                      &times))
    AddTimePair(times.startMs, times.stopMs);
  // Resetting the count is enough to start the next subpicture; old bytes are overwritten and
  // never read past gathered_.
  gathered_ = 0;
}

#include "moc_TFmSubR_01.cpp"
