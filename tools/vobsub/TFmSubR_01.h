#pragma once

#include "tools/vobsub/VobSubTime.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class IVobSubPrompts;
class QIODevice;

// The state of one VobSub time-code extraction and the reading of the ".sub"
// file: an MPEG-2 program stream of 2048-byte packs whose private stream 1
// packets carry the subpictures of substreams 32-63. Only display times are
// taken; the pixel data is never decoded. Main thread only.
class TFmSubR_01 : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPackSize = 2048;
  static constexpr int kBufferSize = 65536;

  // `prompts` (not owned) asks about bad packs; without it a bad pack is processed.
  explicit TFmSubR_01(IVobSubPrompts *prompts = nullptr, QObject *parent = nullptr);

  // Fresh state for a run over `substream` (32 + the stream index).
  void Reset(int substream);
  int Substream() const { return substream_; }

  // Fills the time pairs from the file. A missing file reads nothing; false (and
  // *error) when the file cannot be opened.
  bool ReadVobSubFile(const QString &path, QString *error = nullptr);
  // The same over any readable device, pack by pack.
  void ReadVobSubStream(QIODevice &device);

  void AddTimePair(qint32 startMs, qint32 stopMs);
  const QList<VobSubTimePair> &TimePairs() const { return pairs_; }

 private:
  bool acceptPack(const uchar *pack, int lba);
  void processPack(const uchar *pack);
  void updateClock(quint32 scr);
  void gatherPacket(const uchar *pack, int packetLength, int headerLength);
  void finishSubpicture();

  IVobSubPrompts *prompts_;
  int substream_ = 32;
  quint32 baseMs_ = 0;
  quint32 previousScr_ = 0;
  quint16 lastStep_ = 0;
  QByteArray buffer_;
  int gathered_ = 0;
  int expected_ = 0;
  qint32 startMs_ = 0;
  bool yesToAll_ = false;
  QList<VobSubTimePair> pairs_;
};
