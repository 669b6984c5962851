/*
 * Pulls PCM out of an audio file through a BASS decoding stream and passes it on in blocks.
 * SetFiles and SetRangeMs store the job, OpenSource creates the stream and reads length and
 * format, and DecodeRange then loops over the range between the BeforeDecode and AfterDecode
 * hooks. One stream is held at a time, freed by the next open or the destructor.
 */
#include "playback/engines/TBassTransForm_Base.h"

#include "playback/engines/BassLoader.h"

#include <vector>

namespace {

constexpr quint32 kDecodeFlags = BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN;

}  // namespace

TBassTransForm_Base::TBassTransForm_Base() = default;

TBassTransForm_Base::~TBassTransForm_Base() { FreeStream(); }

void TBassTransForm_Base::FreeStream() {
  if (stream_ != 0 && BassLibrariesLoaded()) BASS_StreamFree(stream_);
  stream_ = 0;
}

void TBassTransForm_Base::SetFiles(const QString &source, const QString &target, qint32 option) {
  sourceFile_ = source;
  targetFile_ = target;
  option_ = option;
}

void TBassTransForm_Base::SetRangeMs(qint32 startMs, qint32 stopMs) {
  startMs_ = startMs;
  stopMs_ = stopMs;
}

qint64 TBassTransForm_Base::OpenSource() {
  stopped_ = false;
  FreeStream();
  BassStartup();
  // Without the library the result is 0, but the length and format members keep their earlier
  // values.
  if (!BassLibrariesLoaded()) return 0;
  stream_ = BASS_StreamCreateFile(sourceFile_, 0, 0, kDecodeFlags);
  // A failed open or length query gives a negative length, which counts as 0.
  lengthBytes_ = qMax<qint64>(0, BASS_ChannelGetLength(stream_, BASS_POS_BYTE));
  durationMs_ = qint32(qMax(0.0, BASS_ChannelBytes2Seconds(stream_, lengthBytes_)) * 1000);
  return ReadFormat();
}

qint64 TBassTransForm_Base::ReadFormat() {
  BASS_CHANNELINFO info;
  float rate = 0;
  // A cleared info gives 0 channels, so block align and the returned rate become 0 as well.
  if (!BassLibrariesLoaded() || !BASS_ChannelGetInfo(stream_, &info)) info = BASS_CHANNELINFO();
  if (BassLibrariesLoaded()) BASS_ChannelGetAttribute(stream_, BASS_ATTRIB_FREQ, &rate);
  channels_ = quint16(info.chans);
  bitsPerSample_ = (info.flags & BASS_SAMPLE_8BITS) != 0 ? 8 : 16;
  blockAlign_ = quint16(channels_ * bitsPerSample_ / 8);
  sampleRate_ = quint32(qRound(rate));
  // 16-bit stereo at 44100 Hz has a block align of 4 and gives 176400.
  bytesPerSecond_ = sampleRate_ * blockAlign_;
  return bytesPerSecond_;
}

qint32 TBassTransForm_Base::GetPositionMs() {
  if (stream_ == 0 || !BassLibrariesLoaded()) return 0;
  return qint32(
      BASS_ChannelBytes2Seconds(stream_, BASS_ChannelGetPosition(stream_, BASS_POS_BYTE)) * 1000);
}

bool TBassTransForm_Base::WriteBlock(const char *, qint32) { return true; }

bool TBassTransForm_Base::DeliverBlock(const char *block, qint32 length) {
  bool result = WriteBlock(block, length);
  if (blockEvent_) result = blockEvent_(block, length);
  return result;
}

bool TBassTransForm_Base::DecodeRange() {
  BeforeDecode();
  if (stream_ != 0 && BassLibrariesLoaded()) {
    if (startMs_ > 0)
      BASS_ChannelSetPosition(stream_, BASS_ChannelSeconds2Bytes(stream_, startMs_ / 1000.0),
                              BASS_POS_BYTE);
    std::vector<char> block(kBlockBytes);
    // A negative stop, or one at or past the duration, means decoding to the stream's end.
    const bool stops = stopMs_ >= 0 && stopMs_ < durationMs_;
    const qint64 stopBytes = stops ? BASS_ChannelSeconds2Bytes(stream_, stopMs_ / 1000.0) : -1;
    // Only OpenSource clears the stop flag, so after Stop a new run needs a new open.
    while (BASS_ChannelIsActive(stream_) != BASS_ACTIVE_STOPPED && !stopped_) {
      const qint64 before = BASS_ChannelGetPosition(stream_, BASS_POS_BYTE);
      qint32 got = BASS_ChannelGetData(stream_, block.data(), kBlockBytes);
      // A read error ends the decoding like the stream's end: handed on, its
      // negative count would read as a huge length, and the stream may never
      // stop being active.
      if (got < 0) break;
      // The block passing the stop is cut there: a range holds no audio after its end.
      if (stops && before >= 0 && before + got > stopBytes)
        got = qint32(qMax<qint64>(0, stopBytes - before));
      DeliverBlock(block.data(), got);
      // With a stop at 1000 ms and 176400 bytes per second, the block read at 170000 is cut to
      // 6400 bytes; the stream then stands at about 1020 ms and the loop ends.
      if (stops && GetPositionMs() > stopMs_) break;
    }
  }
  return AfterDecode();
}
