// Writing the picture part while PCM arrives.
#include "audio_analysis/wave/TwaveformPicInfo.h"

#include "audio_analysis/wave/LittleEndian.h"
#include "audio_analysis/wave/TWformIfoMain_FileParser.h"
#include "audio_analysis/wave/WformVersion.h"
#include "platform/win/WholeWrite.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr qint64 kFlushBytes = 1 << 16;
constexpr int kExtremesChunk = 8;

}  // namespace

void TwaveformPicInfo::SetFormat(quint16 channels, quint32 sampleRate, const QString &fileName,
                                 quint8 blockAlign, quint8 bits) {
  channels_ = channels;
  sampleRate_ = sampleRate;
  fileName_ = fileName;
  blockAlign_ = blockAlign;
  alignShift_ = -1;
  for (int shift = 0; shift < 8; ++shift)
    if (blockAlign == 1 << shift) alignShift_ = shift;
  bits_ = bits;
  byteIndex_ = bits / 8 - 1;
  offset_ = bits == 16 ? 128 : 0;
}

bool TwaveformPicInfo::BeginWrite() {
  writeError_.clear();
  if (blockAlign_ == 0 || sampleRate_ == 0 || byteIndex_ < 0 || byteIndex_ >= blockAlign_)
    return false;
  // Opened unbuffered: a write that fails says so at once, with the system's reason.
  output_->SetName(fileName_, kWorkSuffix);
  if (!output_->Open(TSafeSaveFile::ReadOnly::Replaced)) {
    writeError_ = output_->ErrorString();
    return false;
  }
  PointsPerSecond = kPointsPerSecond;
  SamplesPerPoint = sampleRate_ / kPointsPerSecond;
  PairCount = 0;
  pointIndex_ = -1;
  alignSkip_ = 0;
  totalBytes_ = 0;
  block_.clear();
  pending_.clear();
  pending_.reserve(kFlushBytes);
  largestCounts_.fill(0);
  return noteWrite(WriteHead() && WritePictureHead());
}

std::unique_ptr<TSafeSaveFile> TwaveformPicInfo::TakeOutput() {
  return std::exchange(output_, std::make_unique<TSafeSaveFile>());
}

// Version "1.00", no flags, the initial part table.
bool TwaveformPicInfo::WriteHead() { return TWformIfoMain_FileParser().WriteHead(OutputFile()); }

// The statistics are placeholders until FinishWrite; the pair count is 0.
bool TwaveformPicInfo::WritePictureHead() {
  QByteArray picture(kWformVersion, 4);
  AppendLe(picture, PointsPerSecond);
  AppendLe(picture, SamplesPerPoint);
  picture.append(5, '\0');
  pairCountPos_ = TWformIfoMain_FileParser::kPictureOffset + picture.size();
  AppendLe(picture, quint32(0));
  return WriteWhole(OutputFile(), picture);
}

// Bytes of the point after `index`: the difference of the truncated
// cumulative positions, so the boundaries never drift from the exact ones.
qint64 TwaveformPicInfo::pointBytes(qint64 index) const {
  const qint64 perSecond = qint64(blockAlign_) * sampleRate_;
  return (index + 1) * perSecond / kPointsPerSecond - index * perSecond / kPointsPerSecond;
}

// A point that lies whole inside the call is read where it is; only one that
// a call boundary splits is gathered in the block buffer.
int TwaveformPicInfo::AddPcm(const char *data, qint64 size) {
  if (!OutputFile().isOpen() || blockAlign_ == 0 || sampleRate_ == 0) return 0;
  qint64 consumed = 0;
  for (;;) {
    const qint64 need = pointBytes(pointIndex_);
    if (block_.isEmpty() && size - consumed >= need) {
      consumed += need;
      totalBytes_ += need;
      emitPoint(reinterpret_cast<const uchar *>(data + consumed - need), need);
      continue;
    }
    const qint64 take = std::min(need - block_.size(), size - consumed);
    block_.append(data + consumed, take);
    consumed += take;
    totalBytes_ += take;
    if (block_.size() < need) break;
    emitPoint(reinterpret_cast<const uchar *>(block_.constData()), block_.size());
    block_.resize(0);  // keeps its room for the next split point
  }
  if (qint64(pending_.size()) >= kFlushBytes) flushPairs();
  return 0;
}

// Largest and smallest sampled byte of 16-bit samples, from the samples
// themselves; a Step of 0 takes the block align.
template <int Step>
void TwaveformPicInfo::wideExtremes(const uchar *low, qint64 samples, uchar &largest,
                                    uchar &smallest) const {
  const qint64 stride = Step > 0 ? Step : blockAlign_;
  const auto at = [&](qint64 i) { return qFromLittleEndian<qint16>(low + i * stride); };
  qint64 i = 0;
  // A fixed count in the inner loop lets the compiler take several samples at
  // once, each lane keeping its own extremes until the point's end.
  std::array<qint16, kExtremesChunk> highs, deeps;
  highs.fill(-32768);
  deeps.fill(32767);
  for (; i + kExtremesChunk <= samples; i += kExtremesChunk)
    for (int k = 0; k < kExtremesChunk; ++k) {
      highs[k] = std::max(highs[k], at(i + k));
      deeps[k] = std::min(deeps[k], at(i + k));
    }
  qint16 high = *std::max_element(highs.begin(), highs.end());
  qint16 deep = *std::min_element(deeps.begin(), deeps.end());
  for (; i < samples; ++i) {
    high = std::max(high, at(i));
    deep = std::min(deep, at(i));
  }
  largest = static_cast<uchar>((high >> 8) + 128);
  smallest = static_cast<uchar>((deep >> 8) + 128);
}

// The point's bytes become one pair over their whole samples; a sample split
// by the point boundary is skipped at the start of the next point. The split
// is taken from all bytes received, not from those of the call: the same for
// calls of whole samples, and still aligned when a call ends inside one.
void TwaveformPicInfo::emitPoint(const uchar *bytes, qint64 size) {
  const qint64 samples = wholeSamples(std::max<qint64>(size - alignSkip_, 0));
  uchar largest = 0;
  uchar smallest = 255;
  if (bits_ == 16) {
    // The sampled byte plus 128 rises with the whole sample: the extremes of
    // the samples give those of the bytes, with no byte taken apart.
    const uchar *low = bytes + alignSkip_;
    if (blockAlign_ == 2)
      wideExtremes<2>(low, samples, largest, smallest);
    else if (blockAlign_ == 4)
      wideExtremes<4>(low, samples, largest, smallest);
    else
      wideExtremes<0>(low, samples, largest, smallest);
  } else {
    const uchar *at = bytes + byteIndex_ + alignSkip_;
    for (qint64 i = 0; i < samples; ++i, at += blockAlign_) {
      const auto v = static_cast<uchar>(*at + offset_);
      largest = std::max(largest, v);
      smallest = std::min(smallest, v);
    }
  }
  pending_.push_back(static_cast<char>(largest));
  pending_.push_back(static_cast<char>(smallest));
  ++largestCounts_[largest];
  ++PairCount;
  ++pointIndex_;
  const qint64 split = totalBytes_ - wholeSamples(totalBytes_) * blockAlign_;
  alignSkip_ = split == 0 ? 0 : blockAlign_ - split;
}

bool TwaveformPicInfo::flushPairs() {
  const bool ok = writeError_.isEmpty() &&
                  WriteWhole(OutputFile(),
                             QByteArray::fromRawData(pending_.data(), qsizetype(pending_.size())));
  pending_.clear();  // keeps its room
  return noteWrite(ok);
}

// A failed write is kept: the pairs after it would land at the wrong place.
bool TwaveformPicInfo::noteWrite(bool ok) {
  if (!ok && writeError_.isEmpty()) {
    writeError_ = OutputFile().error() != QFileDevice::NoError
                      ? OutputFile().errorString()
                      : QStringLiteral("The file could not be written.");
  }
  return ok;
}

// Over the largest byte of every pair; all 0 without pairs.
void TwaveformPicInfo::ComputeStats() {
  Peak = Mean = P90 = Cap = Clip = 0;
  if (PairCount == 0) return;
  quint64 sum = 0;
  const quint64 p90Index = quint64(PairCount) * 90 / 100;
  quint64 seen = 0;
  bool p90Found = false;
  for (int v = 0; v < 256; ++v) {
    const quint32 count = largestCounts_[v];
    if (count == 0) continue;
    Peak = static_cast<quint8>(v);
    sum += quint64(v) * count;
    seen += count;
    if (!p90Found && seen > p90Index) {
      P90 = static_cast<quint8>(v);
      p90Found = true;
    }
  }
  Mean = static_cast<quint8>(sum / PairCount);
  Cap = static_cast<quint8>(std::min(255, P90 * 130 / 100));
  Clip = std::min(Peak, Cap);
}

bool TwaveformPicInfo::FinishWrite() {
  if (!OutputFile().isOpen()) return false;
  bool ok = flushPairs();
  ComputeStats();
  QByteArray stats;
  for (quint8 v : {Peak, Clip, P90, Cap, Mean}) stats.append(static_cast<char>(v));
  AppendLe(stats, PairCount);
  ok = ok && OutputFile().seek(pairCountPos_ - 5) && WriteWhole(OutputFile(), stats);
  ok = ok && OutputFile().flush() && OutputFile().seek(OutputFile().size());
  return noteWrite(ok) && writeError_.isEmpty();
}
