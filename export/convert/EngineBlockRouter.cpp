/*
 * Sends each decoded block to one or two writers, on request through a channel choice and a
 * band-pass. The caller's block is never changed: the chosen channel is spread in one buffer and
 * the filter runs in another, so the second writer gets the sound before the filter and the main
 * writer the sound after it. InsertBandpass sets the channel choice and the band edges that later
 * Route calls use.
 */
#include "export/convert/EngineBlockRouter.h"

#include "export/convert/TQzDxWriter_Base.h"
#include "playback/graph/TdcdspBandPass.h"

#include <cstring>
#include <vector>

namespace {
constexpr int kNearSilentBytes = 6;
}  // namespace

EngineBlockRouter::EngineBlockRouter()
    : bandPass_(
          ComPtr<TdcdspBandPass>::adopt(new TdcdspBandPass(QStringLiteral("FBandft_engine")))) {}

EngineBlockRouter::~EngineBlockRouter() = default;

void EngineBlockRouter::ConfigureBandPass(bool enabled, int lowHz, int highHz) {
  bandPass_->SetBandPass(enabled, lowHz, highHz);
  bandPass_->Flush();
}

bool EngineBlockRouter::InsertBandpass(bool bandPassOn, int channelChoice, int lowHz, int highHz) {
  if (bandPassOn) ConfigureBandPass(true, lowHz, highHz);
  // Any choice other than 1 or 2 counts as none, which keeps the offset worked out in
  // takeChosenChannel inside a stereo frame.
  channelChoice_ = channelChoice == 1 || channelChoice == 2 ? channelChoice : 0;
  return bandPassOn || channelChoice > 0;
}

void EngineBlockRouter::ResetBandPass() { bandPass_->Flush(); }

bool EngineBlockRouter::NearSilent(const char *block, qint64 bytes, quint16 bits) {
  // The count of non-zero bytes tells nothing of 8-bit sound, whose silence is the value 128.
  if (bits != 16) return false;
  int nonZero = 0;
  // Stops at the sixth non-zero byte, so a loud block costs only a few steps.
  for (qint64 i = 0; i < bytes && nonZero < kNearSilentBytes; ++i) nonZero += block[i] != 0;
  return nonZero < kNearSilentBytes;
}

void EngineBlockRouter::filterInPlace(char *block, qint64 bytes, const EnginePcmFormat &format) {
  // Both the block align and the channel count are divisors below.
  if (format.channels == 0 || format.rate == 0) return;
  WAVEFORMATEX wave{};
  wave.wFormatTag = WAVE_FORMAT_PCM;
  wave.nChannels = format.channels;
  wave.nSamplesPerSec = format.rate;
  wave.wBitsPerSample = 16;
  wave.nBlockAlign = quint16(format.channels * 2);
  wave.nAvgBytesPerSec = format.rate * wave.nBlockAlign;
  if (format.bits == 16) {
    // The length is passed in sample frames, not bytes: 4096 bytes of 16-bit stereo are 1024
    // frames.
    bandPass_->PCMData(reinterpret_cast<int16_t *>(block), long(bytes / wave.nBlockAlign), &wave);
    return;
  }
  // 8-bit sound is filtered as 16-bit and put back.
  std::vector<int16_t> wide(static_cast<size_t>(bytes));
  // Moves unsigned samples about zero and up to 16-bit scale: 128 becomes 0, 255 becomes 32512 and
  // 0 becomes -32768. The shift back below undoes this exactly for a sample the filter leaves
  // alone.
  for (qint64 i = 0; i < bytes; ++i) wide[size_t(i)] = int16_t((quint8(block[i]) - 128) << 8);
  bandPass_->PCMData(wide.data(), long(bytes / format.channels), &wave);
  for (qint64 i = 0; i < bytes; ++i) block[i] = char((wide[size_t(i)] >> 8) + 128);
}

// A lesson whose voice is in one channel, with other sound in the other, is
// analysed in the channel the learner chose, as the player's channel stage
// plays it.
void EngineBlockRouter::takeChosenChannel(char *block, qint64 bytes,
                                          const EnginePcmFormat &format) const {
  const int width = format.bits / 8;
  if (channelChoice_ == 0 || format.channels < 2 || width < 1) return;
  const qint64 frame = qint64(format.channels) * width;
  // Byte offset of the chosen channel in a frame: choice 2 in 16-bit stereo gives 2, so bytes 2
  // and 3 are copied over bytes 0 and 1. An incomplete frame at the block's end stays as it is.
  const int source = (channelChoice_ - 1) * width;
  for (qint64 at = 0; at + frame <= bytes; at += frame)
    for (int channel = 0; channel < format.channels; ++channel)
      if (channel * width != source)
        std::memcpy(block + at + channel * width, block + at + source, size_t(width));
}

void EngineBlockRouter::Route(const char *block, qint64 bytes, double seconds, bool filtering,
                              bool skipNearSilent, const EnginePcmFormat &format,
                              TQzDxWriter_Base *main, TQzDxWriter_Base *second) {
  if (!filtering) {
    if (main) main->Write(block, bytes, seconds);
    return;
  }
  // The crossings are counted on the second writer's sound: the chosen
  // channel's, before the band-pass.
  if (channelChoice_ > 0) {
    chosen_.resize(qsizetype(bytes));
    std::memcpy(chosen_.data(), block, size_t(bytes));
    takeChosenChannel(chosen_.data(), chosen_.size(), format);
    block = chosen_.constData();
  }
  if (second) second->Write(block, bytes, seconds);
  // Must come after the second writer's call, which gets near-silent blocks too. Such a block
  // reaches the main writer unfiltered, but with the chosen channel already spread.
  if (skipNearSilent && NearSilent(block, bytes, format.bits)) {
    if (main) main->Write(block, bytes, seconds);
    return;
  }
  // A buffer apart from chosen_, because `block` may point into that one here.
  filtered_.resize(qsizetype(bytes));
  std::memcpy(filtered_.data(), block, size_t(bytes));
  filterInPlace(filtered_.data(), filtered_.size(), format);
  if (main) main->Write(filtered_.constData(), filtered_.size(), seconds);
}
