#pragma once

#include <QByteArray>

#include <functional>

// The whole sample frames of a sound that arrives in blocks cut anywhere: a
// frame that a block cuts waits here for the rest of it from the next block,
// so no later sample is read a byte off.
class SampleFrameCarry {
 public:
  using Take = std::function<void(const char *data, qint64 bytes)>;

  // Hands `take` the frame completed from the carried start, if any, then the
  // block's whole frames of `align` bytes, and keeps what is left.
  void Feed(const char *data, qint64 bytes, qint64 align, const Take &take);
  bool IsEmpty() const { return carried_.isEmpty(); }
  // The start of the cut frame, for a sound's end.
  const QByteArray &Carried() const { return carried_; }
  void Clear() { carried_.clear(); }

 private:
  QByteArray carried_;
};
