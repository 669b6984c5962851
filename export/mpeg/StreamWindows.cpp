/*
 * Serves byte ranges of a seekable device out of one reused buffer. A request that lies wholly
 * inside the buffered range costs no I/O; otherwise the buffer is refilled from the requested
 * offset on, so walking forwards is cheap while a step back before the block reads again. After a
 * failed seek or read, later requests come back empty.
 */
#include "export/mpeg/StreamWindows.h"

#include <QIODevice>

#include <algorithm>

StreamWindows::StreamWindows(QIODevice &device) : device_(device) {
  if (!device.isReadable() || device.isSequential()) {
    failed_ = true;
    return;
  }
  size_ = device.size();
}

QByteArrayView StreamWindows::window(qint64 offset, qsizetype length) {
  if (failed_ || offset < 0 || offset >= size_ || length <= 0) return {};
  const qsizetype wanted = qsizetype(std::min<qint64>(length, size_ - offset));
  const bool inBlock = offset >= blockStart_ && offset + wanted <= blockStart_ + blockBytes_;
  if (!inBlock && !fill(offset, wanted)) return {};
  const qsizetype from = qsizetype(offset - blockStart_);
  return QByteArrayView(block_.constData() + from, std::min(wanted, blockBytes_ - from));
}

bool StreamWindows::fill(qint64 offset, qsizetype length) {
  // Reads ahead to the size noted at construction at most; a request above kBlockBytes enlarges
  // the buffer instead of being cut.
  const qsizetype want = qsizetype(std::min<qint64>(std::max(kBlockBytes, length), size_ - offset));
  if (block_.size() < want) block_.resize(want);
  blockStart_ = offset;
  blockBytes_ = 0;
  if (!device_.seek(offset)) {
    failed_ = true;
    return false;
  }
  while (blockBytes_ < want) {
    const qint64 got = device_.read(block_.data() + blockBytes_, want - blockBytes_);
    if (got < 0) {
      failed_ = true;
      return false;
    }
    if (got == 0) break;  // shorter than it said: the window ends early
    blockBytes_ += qsizetype(got);
  }
  return true;
}
