// The MP3 path of the sound stream. MP3 frames can not be decoded one movie
// frame at a time without losing the decoder's state, so each run is decoded
// in chunks with a lead-in before and a run-out after, and only the PCM that
// belongs to the chunk is kept.
#include "export/flash/TSwfSndStreamH.h"

#include "export/decode/TMp3Ifo__NewAC.h"
#include "export/decode/TMp3ToWav_Stream_Main.h"

#include <QBuffer>

#include <algorithm>

namespace {

// The kept PCM of a chunk is its yield less a WAV header's worth of bytes.
constexpr qint64 kHeaderBytes = 44;
constexpr int kMaxCopies = 11;
constexpr int kFirstFrameRunBlocks = 8;

}  // namespace

QByteArray TSwfSndStreamH::decodeMp3(const QList<int> &frames) const {
  QByteArray mp3;
  for (int frame : frames) mp3.append(blockData(frame));
  if (mp3.isEmpty()) return {};
  QBuffer in(&mp3);
  in.open(QIODevice::ReadOnly);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  TMp3ToWav_Stream_Main decoder;
  decoder.SetStreams(&in, &out);
  decoder.Convert(false);
  return out.data();
}

qint64 TSwfSndStreamH::mp3Yield(const QList<int> &frames) const {
  QByteArray mp3;
  for (int frame : frames) mp3.append(blockData(frame));
  if (mp3.isEmpty()) return 0;
  const qint64 align = std::max<qint64>(1, converter_->BlockAlign());
  // Too short a stream may decode to nothing; copies of it give the decoder
  // enough to work with.
  for (int copies = 1; copies <= kMaxCopies; ++copies) {
    QByteArray input = mp3.repeated(copies);
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    TMp3Ifo__NewAC info;
    info.SetStream(&in);
    const qint64 bytes = info.Input().GetPcmSize();
    if (bytes > 0) {
      const qint64 yield = bytes / copies;
      return yield - yield % align;
    }
  }
  return 0;
}

void TSwfSndStreamH::firstSoundFrameMp3() {
  const int first = firstSoundFrame_;
  QList<int> window{first};
  if (!runs_.isEmpty()) window += runs_.first().mid(0, kFirstFrameRunBlocks);
  const QByteArray pcm = decodeMp3(window);
  const qint64 keep = std::max<qint64>(0, mp3Yield({first}) - kHeaderBytes);
  converter_->SetPcm(pcm.left(qsizetype(keep)));
  report(first);
}

void TSwfSndStreamH::runMp3(const QList<int> &run) {
  const int n = int(run.size());
  for (int begin = 0; begin < n && !stopped_; begin += chunkBlocks_) {
    const int end = std::min(begin + chunkBlocks_, n);
    const int leadIn = std::max(0, begin - leadInBlocks_);
    const int runOut = std::min(end + runOutBlocks_, n);
    const qint64 leadYield = begin > leadIn ? mp3Yield(run.mid(leadIn, begin - leadIn)) : 0;
    const qint64 chunkYield = mp3Yield(run.mid(begin, end - begin));
    const QByteArray pcm = decodeMp3(run.mid(leadIn, runOut - leadIn));
    converter_->SetPcm(pcm.mid(qsizetype(std::min<qint64>(leadYield, pcm.size())),
                               qsizetype(std::max<qint64>(0, chunkYield - kHeaderBytes))));
    report(run[end - 1]);
  }
}

void TSwfSndStreamH::convertMp3() {
  const int count = int(frames_.size());
  if (count == 0) return;
  if (firstSoundFrame_ < 0) {
    silencePiece(0, count - 1);
    return;
  }
  if (firstSoundFrame_ > 0) silencePiece(0, firstSoundFrame_ - 1);
  if (stopped_) return;
  firstSoundFrameMp3();
  int next = firstSoundFrame_ + 1;
  for (const QList<int> &run : runs_) {
    if (stopped_) return;
    if (run.first() > next) silencePiece(next, run.first() - 1);
    runMp3(run);
    next = run.last() + 1;
  }
  if (next < count && !stopped_) silencePiece(next, count - 1);
}
