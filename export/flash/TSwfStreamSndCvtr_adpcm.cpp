/*
 * Decodes one movie frame's ADPCM block into 16-bit little-endian PCM. SetStreamFormat fixes the
 * channel count and sample limits beforehand; Decode then reads the code size and loops over
 * packets, seeding the decoder from each packet's head, repacking its codes into bytes and
 * appending the samples to the shared piece buffer. It leaves the length as it falls out, since
 * the caller fits the piece to the frame afterwards.
 */
#include "export/flash/TSwfStreamSndCvtr_adpcm.h"

#include <QDebug>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kCodeSizeBits = 2;
constexpr int kSupportedCodeBits = 4;
constexpr int kHeadBitsPerChannel = 22;  // first sample and step index

// Reads bit fields, most significant bit first, never past the data.
class BitReader {
 public:
  BitReader(const char *data, qint64 length) : data_(data), bits_(length * 8) {}
  qint64 Left() const { return bits_ - pos_; }
  // At the end of the data the value holds only the bits that were left, so callers check Left()
  // first.
  quint32 Read(int count) {
    quint32 value = 0;
    for (int i = 0; i < count && pos_ < bits_; ++i, ++pos_)
      value = (value << 1) | ((quint8(data_[pos_ >> 3]) >> (7 - (pos_ & 7))) & 1);
    return value;
  }

 private:
  const char *data_;
  qint64 bits_;
  qint64 pos_ = 0;
};

}  // namespace

TSwfStreamSndCvtr_adpcm::TSwfStreamSndCvtr_adpcm(const QByteArray &wavHeader, int frameCount,
                                                 quint8 rateInteger, quint8 rateFraction, int bits)
    : TSwfStreamSndCvtr_Base(wavHeader, frameCount, rateInteger, rateFraction, bits) {}

void TSwfStreamSndCvtr_adpcm::SetStreamFormat(int channels, int samplesPerFrame,
                                              int packetSamples) {
  // The clamp matters to Decode, which uses the channel count to index a two-element array of
  // decoder states.
  channels_ = std::clamp(channels, 1, 2);
  samplesPerFrame_ = std::max(0, samplesPerFrame);
  packetSamples_ = std::max(1, packetSamples);
}

void TSwfStreamSndCvtr_adpcm::Decode(const char *data, qint64 length) {
  pcm_.clear();
  BitReader bits(data, length);
  if (bits.Left() < kCodeSizeBits) return;
  const int codeBits = int(bits.Read(kCodeSizeBits)) + 2;
  if (codeBits != kSupportedCodeBits) {
    if (!reportedCodeSize_)
      qWarning() << "Flash sound: ADPCM with" << codeBits
                 << "bit codes is not decoded; the stream is silent";
    reportedCodeSize_ = true;
    return;
  }
  // With no sample count given, the data alone ends the loop.
  qint64 left = samplesPerFrame_ > 0 ? samplesPerFrame_ : std::numeric_limits<qint64>::max();
  std::vector<quint8> codes;
  std::vector<qint16> samples;
  while (left > 0 && bits.Left() >= qint64(kHeadBitsPerChannel) * channels_) {
    TDVIADPCMCvtr::Channel *state[] = {&decoder_.Left, &decoder_.Right};
    for (int c = 0; c < channels_; ++c) {
      state[c]->Predictor = qint16(quint16(bits.Read(16)));
      state[c]->StepIndex = quint8(bits.Read(6));
    }
    // Samples of this packet per channel, the first included; cut to the data there is.
    const qint64 fit = 1 + bits.Left() / (qint64(kSupportedCodeBits) * channels_);
    // The smallest of three limits wins. In mono with 40 bits after the head, fit is 1 + 40 / 4 =
    // 11 samples: the one in the head and ten from codes.
    const qint64 count = std::min({left, qint64(packetSamples_), fit});
    // Stereo packs one left and one right code per byte, hence count - 1 bytes. Mono needs count /
    // 2: 11 samples have 10 codes in 5 bytes, while 10 samples have 9 codes in 5 bytes with a zero
    // low nibble at the end.
    codes.assign(size_t(channels_ == 2 ? count - 1 : count / 2), 0);
    for (qint64 i = 0; i < (count - 1) * channels_; ++i) {
      const quint8 code = quint8(bits.Read(kSupportedCodeBits));
      // Mono: two codes a byte, high nibble first; stereo: left high, right low.
      codes[size_t(i / 2)] |= (i % 2 == 0) ? quint8(code << 4) : code;
    }
    samples.assign(size_t(count * channels_ + 2), 0);
    qint32 made = qint32(codes.size());
    if (channels_ == 2)
      decoder_.DecodeStereo(codes.data(), samples.data(), made);
    else
      decoder_.DecodeMono(codes.data(), samples.data(), made);
    // Copying stops at count, so a sample made from the padding nibble is not output.
    for (qint64 i = 0; i < count * channels_; ++i) {
      uchar le[2];
      qToLittleEndian<qint16>(samples[size_t(i)], le);
      pcm_.append(reinterpret_cast<const char *>(le), 2);
    }
    left -= count;
  }
}
