/*
 * Holds one piece of PCM at a time and cuts or pads it to the movie's clock. A caller fills the
 * piece with Decode, MakeSilence or SetPcm and then calls FitToFrame, which measures against the
 * running total of bytes already output. Frames must therefore be fitted in ascending order.
 */
#include "export/flash/TSwfStreamSndCvtr_Base.h"

#include "audio_analysis/wave/WaveHeader.h"
#include "playback/engines/SwfFrames.h"

#include <QBuffer>

#include <algorithm>

TSwfStreamSndCvtr_Base::TSwfStreamSndCvtr_Base(const QByteArray &wavHeader, int frameCount,
                                               quint8 rateInteger, quint8 rateFraction, int bits)
    : frameCount_(frameCount),
      rateInteger_(rateInteger),
      rateFraction_(rateFraction),
      silence_(kSilenceBlockBytes, bits == 8 ? char(128) : '\0') {
  QByteArray header = wavHeader;
  QBuffer buffer(&header);
  buffer.open(QIODevice::ReadOnly);
  TWavHeaderRec record;
  ReadWavHeader(buffer, record);
  channels_ = record.Channels;
  rate_ = record.SampleRate;
  blockAlign_ = record.BlockAlign;
  bytesPerSecond_ = record.ByteRate;
}

TSwfStreamSndCvtr_Base::~TSwfStreamSndCvtr_Base() = default;

void TSwfStreamSndCvtr_Base::Decode(const char *data, qint64 length) {
  pcm_ = QByteArray(data, qsizetype(length));
}

void TSwfStreamSndCvtr_Base::MakeSilence(qint64 ms) {
  pcm_.clear();
  // 100 ms at 176400 bytes a second is 17640 bytes, appended as 8192 + 8192 + 1256.
  const qint64 bytes = std::max<qint64>(0, ms) * bytesPerSecond_ / 1000;
  while (pcm_.size() < bytes)
    pcm_.append(silence_.constData(),
                qsizetype(std::min<qint64>(bytes - pcm_.size(), silence_.size())));
}

qint64 TSwfStreamSndCvtr_Base::FrameEndBytes(int frameIndex) const {
  return SwfFramesToMs(qint64(frameIndex) + 1, rateInteger_, rateFraction_) * bytesPerSecond_ /
         1000;
}

void TSwfStreamSndCvtr_Base::FitToFrame(int frameIndex) {
  // The target comes from the frame's absolute end, so rounding never adds up over frames. An end
  // at 14641 bytes with block align 4 is cut to 14640, and the next frame makes up the rest.
  qint64 target = std::max<qint64>(0, FrameEndBytes(frameIndex) - written_);
  if (blockAlign_ > 0) target -= target % blockAlign_;
  if (pcm_.size() > target) pcm_.truncate(qsizetype(target));
  while (pcm_.size() < target)
    pcm_.append(silence_.constData(),
                qsizetype(std::min<qint64>(target - pcm_.size(), silence_.size())));
  written_ += pcm_.size();
}
