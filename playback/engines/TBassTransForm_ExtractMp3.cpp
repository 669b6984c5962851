/*
 * Copies a byte range of an MP3 file, using the frame reader to turn the range's times into file
 * positions. SetFiles must come first, since the reader works on the file opened there; OpenSource
 * then measures it, and DecodeRange copies. total_ and done_ carry the progress that GetPositionMs
 * turns into a time.
 */
#include "playback/engines/TBassTransForm_ExtractMp3.h"

#include <vector>

namespace {

constexpr qint64 kCopyBlockBytes = 10000;

}  // namespace

TBassTransForm_ExtractMp3::TBassTransForm_ExtractMp3() = default;

void TBassTransForm_ExtractMp3::SetFiles(const QString &source, const QString &target,
                                         qint32 option) {
  TBassTransForm_Base::SetFiles(source, target, option);
  // QFile must be closed before it is given another name.
  source_.close();
  source_.setFileName(source);
  source_.open(QIODevice::ReadOnly);
  reader_.SetStream(&source_);
}

qint64 TBassTransForm_ExtractMp3::OpenSource() {
  stopped_ = false;
  total_ = 0;
  done_ = 0;
  reader_.Measure();
  return ReadFormat();
}

bool TBassTransForm_ExtractMp3::DecodeRange() {
  total_ = 0;
  done_ = 0;
  const qint64 from = reader_.FilePosOfMs(startMs_);
  qint64 to = reader_.FilePosOfMs(stopMs_);
  // The frame that holds the limit sounds past it; a copy shorter than a frame keeps its frame.
  if (limitMs_ >= 0) {
    const qint64 limit = reader_.FilePosOfMs(limitMs_);
    if (limit > from) to = qMin(to, limit);
  }
  if (!source_.isOpen() || from < 0 || to <= from) return false;
  const QByteArray lead = leadIn_ ? leadIn_(source_, from) : QByteArray();
  // The lead-in callback gets the same file and may move its position, so the seek comes after it.
  if (!source_.seek(from)) return false;
  if (!lead.isEmpty()) DeliverBlock(lead.constData(), qint32(lead.size()));
  total_ = to - from;
  qint64 remaining = total_;
  bool result = false;
  std::vector<char> block(kCopyBlockBytes);
  while (!stopped_) {
    const qint64 got =
        qMax<qint64>(0, source_.read(block.data(), qMin(remaining, kCopyBlockBytes)));
    done_ = total_ - (remaining - got);
    result = DeliverBlock(block.data(), qint32(got));
    // 25000 bytes go out as 10000, 10000 and 5000; the short read ends the loop, and an exact
    // multiple ends on the second test.
    if (got < kCopyBlockBytes || got >= remaining) break;
    remaining -= got;
  }
  return result;
}

qint32 TBassTransForm_ExtractMp3::GetPositionMs() {
  if (total_ == 0) return 0;
  return qint32(startMs_ + qint64(stopMs_ - startMs_) * done_ / total_);
}
