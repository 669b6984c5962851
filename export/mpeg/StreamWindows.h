#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// Windows of a random-access device for the frame walks: each window is a view
// into a block read ahead, so walking a file window by window costs one read
// per block rather than one seek and read per window. Sequential devices
// (pipes, sockets) are refused.
class StreamWindows {
 public:
  static constexpr qsizetype kBlockBytes = 256 * 1024;

  // The device must be open for reading; its position moves with the reads.
  explicit StreamWindows(QIODevice &device);

  qint64 size() const { return size_; }

  // Up to length bytes from offset: fewer at the end of the device, none past
  // it. The view lives until the next call. A failed seek or read gives an
  // empty view and sets failed().
  QByteArrayView window(qint64 offset, qsizetype length);
  bool failed() const { return failed_; }

 private:
  bool fill(qint64 offset, qsizetype length);

  QIODevice &device_;
  qint64 size_ = 0;
  QByteArray block_;
  qint64 blockStart_ = 0;
  qsizetype blockBytes_ = 0;
  bool failed_ = false;
};
