/*
 * Drives a libmp3lame stream from 16-bit PCM to MP3 bytes appended to the caller's array.
 * beInitStream must succeed first; beEncodeChunk and beFlushSection may then alternate until
 * beDeinitStream does the final flush and sets flushed_, after which all three refuse.
 * beCloseStream frees the handle and clears that flag, and both the destructor and a new
 * beInitStream go through it. output_ is scratch room shared by the encoding calls, resized before
 * LAME writes into it.
 */
#include "platform/lame/LameEncoder.h"

#include <lame/lame.h>

#include <algorithm>

namespace {

// LAME's own advice for the output room of one call, widened by the
// resampling ratio: upsampling makes more frames from the same input.
int outputRoom(int samplesPerChannel, int inputRate, int outputRate) {
  // 1152 samples at equal rates give 1440 + 7200 = 8640 bytes; going from 22050 to 44100 Hz
  // doubles the first part, giving 10080. The max keeps downsampling from shrinking the room.
  const double scaled = 1.25 * samplesPerChannel * std::max(1.0, double(outputRate) / inputRate);
  return int(scaled) + 7200;
}

MPEG_mode lameMode(LameMode mode) {
  switch (mode) {
    case LameMode::Stereo:
      return STEREO;
    case LameMode::JointStereo:
      return JOINT_STEREO;
    case LameMode::Mono:
      return MONO;
    case LameMode::Auto:
      break;
  }
  return NOT_SET;
}

void setError(QString *error, const QString &text) {
  if (error) *error = text;
}

void applyConfig(lame_global_flags *lame, const LameConfig &config) {
  lame_set_in_samplerate(lame, config.inputRate);
  lame_set_out_samplerate(lame, config.outputRate > 0 ? config.outputRate : config.inputRate);
  lame_set_num_channels(lame, config.channels);
  lame_set_mode(lame, lameMode(config.mode));
  lame_set_quality(lame, config.quality);
  lame_set_error_protection(lame, config.crc ? 1 : 0);
  lame_set_bWriteVbrTag(lame, config.writeVbrHeader ? 1 : 0);
  lame_set_write_id3tag_automatic(lame, 0);
  if (config.vbr) {
    lame_set_VBR(lame, vbr_default);
    lame_set_VBR_q(lame, config.vbrQuality);
    lame_set_VBR_min_bitrate_kbps(lame, config.bitrateKbps);
    lame_set_VBR_max_bitrate_kbps(lame, config.maxBitrateKbps);
  } else {
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, config.bitrateKbps);
  }
}

}  // namespace

LameEncoder::LameEncoder() = default;

LameEncoder::~LameEncoder() { beCloseStream(); }

bool LameEncoder::beInitStream(const LameConfig &config, QString *error) {
  beCloseStream();
  // Later code divides by channels_ and picks the LAME entry point by it, so no other count may
  // get through.
  if (config.channels != 1 && config.channels != 2) {
    setError(error, QStringLiteral("LAME takes 1 or 2 channels, not %1").arg(config.channels));
    return false;
  }
  lame_ = lame_init();
  if (!lame_) {
    setError(error, QStringLiteral("LAME could not start an encoder"));
    return false;
  }
  applyConfig(lame_, config);
  const int outputRate = config.outputRate > 0 ? config.outputRate : config.inputRate;
  // LAME moves a rate MPEG lacks to a near one; the caller asked for this one.
  if (lame_init_params(lame_) < 0 || lame_get_out_samplerate(lame_) != outputRate) {
    setError(error, QStringLiteral("LAME refused the settings (%1 Hz in, %2 Hz out, %3 kbit/s)")
                        .arg(config.inputRate)
                        .arg(outputRate)
                        .arg(config.bitrateKbps));
    // Closing sets lame_ back to null, so isOpen is false after a refusal.
    beCloseStream();
    return false;
  }
  channels_ = config.channels;
  writeVbrHeader_ = config.writeVbrHeader;
  return true;
}

int LameEncoder::samplesPerChunk() const {
  // A stereo stream with 1152-sample frames gives 2304.
  return lame_ ? lame_get_framesize(lame_) * channels_ : 0;
}

bool LameEncoder::beEncodeChunk(const qint16 *samples, int sampleCount, QByteArray *mp3) {
  // A remainder would split a stereo pair: 5 samples on two channels are refused, while 0 samples
  // succeed and append nothing.
  if (!lame_ || flushed_ || sampleCount < 0 || sampleCount % channels_ != 0) return false;
  const int perChannel = sampleCount / channels_;
  if (perChannel == 0) return true;
  output_.resize(
      outputRoom(perChannel, lame_get_in_samplerate(lame_), lame_get_out_samplerate(lame_)));
  int written;
  if (channels_ == 2) {
    input_.assign(samples, samples + sampleCount);
    written = lame_encode_buffer_interleaved(lame_, input_.data(), perChannel, output_.data(),
                                             int(output_.size()));
  } else {
    // This entry point wants a left and a right buffer, so the mono PCM is passed as both.
    written = lame_encode_buffer(lame_, samples, samples, perChannel, output_.data(),
                                 int(output_.size()));
  }
  // LAME reports errors as negative values; nothing is appended then.
  if (written < 0) return false;
  mp3->append(reinterpret_cast<const char *>(output_.data()), written);
  return true;
}

bool LameEncoder::beDeinitStream(QByteArray *mp3) {
  if (!lame_ || flushed_) return false;
  output_.resize(7200);
  const int written = lame_encode_flush(lame_, output_.data(), int(output_.size()));
  if (written < 0) return false;
  mp3->append(reinterpret_cast<const char *>(output_.data()), written);
  flushed_ = true;
  if (writeVbrHeader_) {
    // The tag frame is as long as the first frame LAME wrote: at most one
    // frame of the largest size.
    vbrHeaderFrame_.resize(2880);
    const size_t size = lame_get_lametag_frame(
        lame_, reinterpret_cast<unsigned char *>(vbrHeaderFrame_.data()), vbrHeaderFrame_.size());
    // When the buffer is too small LAME returns the size it needs instead of filling it, so a
    // result above 2880 leaves the frame empty, as 0 does.
    vbrHeaderFrame_.resize(size <= size_t(vbrHeaderFrame_.size()) ? qsizetype(size) : 0);
  }
  return true;
}

int LameEncoder::pendingSamples() const {
  // LAME counts its look-ahead among the samples it holds; its flush leaves it out and counts
  // 16 for its resampler.
  constexpr int kLookAhead = 1152;
  // A count of 1728, for example, gives 1728 - 1152 + 16 = 592.
  return lame_ ? lame_get_mf_samples_to_encode(lame_) - kLookAhead + 16 : 0;
}

int LameEncoder::flushPadding(int pending) const {
  const int frame = frameSize();
  if (frame <= 0) return 0;
  // With 1152-sample frames, 592 pending leave 560 to the frame's end; that is under 576, so a
  // whole frame is added, making 1712. With 100 pending the 1052 stands. An exact multiple gets a
  // full frame of padding, never 0.
  const int padding = frame - pending % frame;
  return padding < 576 ? padding + frame : padding;
}

int LameEncoder::frameSize() const { return lame_ ? lame_get_framesize(lame_) : 0; }

int LameEncoder::inputRate() const { return lame_ ? lame_get_in_samplerate(lame_) : 0; }

int LameEncoder::outputRate() const { return lame_ ? lame_get_out_samplerate(lame_) : 0; }

bool LameEncoder::beFlushSection(QByteArray *mp3) {
  if (!lame_ || flushed_) return false;
  // The frames LAME's own final flush would still write: the samples held, padded to whole
  // frames with at least 576 zeros.
  const int frame = frameSize();
  const int held = pendingSamples();
  // With 592 held and 1712 of padding this is 2304 / 1152 = 2 frames.
  const int framesWanted = std::max(0, (held + flushPadding(held)) / frame);
  // Small steps, so that few zeros are left over to open the next section.
  const std::vector<qint16> zeros(size_t(64) * channels_, 0);
  // Progress is measured by LAME's frame counter, not by zeros fed, because resampling changes how
  // many input samples make a frame. The start value is read on each call so that only frames made
  // here count.
  const int firstFrame = lame_get_frameNum(lame_);
  while (lame_get_frameNum(lame_) - firstFrame < framesWanted) {
    if (!beEncodeChunk(zeros.data(), int(zeros.size()), mp3)) return false;
  }
  output_.resize(7200);
  // The nogap flush empties the bit reservoir but leaves the encoder usable, unlike the final
  // flush in beDeinitStream; flushed_ therefore stays false.
  const int written = lame_encode_flush_nogap(lame_, output_.data(), int(output_.size()));
  if (written < 0) return false;
  mp3->append(reinterpret_cast<const char *>(output_.data()), written);
  return lame_init_bitstream(lame_) >= 0;
}

void LameEncoder::beCloseStream() {
  if (lame_) lame_close(lame_);
  lame_ = nullptr;
  // Without this reset a reopened stream would refuse all PCM.
  flushed_ = false;
  vbrHeaderFrame_.clear();
}

QString LameEncoder::beVersion() { return QString::fromLatin1(get_lame_version()); }
