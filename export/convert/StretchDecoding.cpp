/*
 * Splits a file's decoded length into stretches and lets several threads fill a ring of slots that
 * Next empties in order. Start opens one stream to check the sound and measure it, then launches
 * the threads; each takes the next index under lock_, decodes without holding it, and stores the
 * result in slot index % ring size. The one condition variable changed_ serves both directions:
 * stretches becoming ready and slots becoming free. Stop must run before the settings change, as
 * the threads read them without the lock.
 */
#include "export/convert/StretchDecoding.h"

#include "platform/bass/BassByteSource.h"
#include "platform/bass/BassDecodeStream.h"

#include <algorithm>
#include <system_error>

namespace {

constexpr quint32 kDecodeFlags = BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN;
// Stretches decoded ahead of the one handed over, per thread.
constexpr qint64 kAheadPerThread = 2;

std::unique_ptr<BassDecodeStream> openStream(const QString &file) {
  return BassDecodeStream::open(BassByteSource::openFile(file), kDecodeFlags);
}

}  // namespace

StretchDecoding::~StretchDecoding() { Stop(); }

int StretchDecoding::SpareThreads() {
  // hardware_concurrency may give 0, which the clamp turns into 1.
  return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 8);
}

bool StretchDecoding::Start(const QString &file, qint64 blockBytes, int threads) {
  Stop();
  std::unique_ptr<BassDecodeStream> first = openStream(file);
  if (!first || !first->seeksExactly() || blockBytes <= 0 ||
      blockBytes % first->bytesPerFrame() != 0)
    return false;
  file_ = file;
  blockBytes_ = blockBytes;
  stretchBytes_ = blockBytes * kStretchBlocks;
  bytesPerFrame_ = first->bytesPerFrame();
  lengthBytes_ = first->lengthFrames() * bytesPerFrame_;
  // Rounded up, so a short last stretch counts: 450 blocks give 3 stretches, the last of 50. Zero
  // is refused before it becomes the upper bound of the clamp below.
  count_ = (lengthBytes_ + stretchBytes_ - 1) / stretchBytes_;
  if (count_ == 0) return false;
  const int decoders = int(std::clamp<qint64>(threads, 1, count_));
  {
    std::lock_guard lock(lock_);
    // One slot for the stretch being handed over and two per thread ahead of it: 4 decoders give
    // 9.
    ring_.assign(size_t(kAheadPerThread * decoders + 1), {});
    next_ = current_ = offset_ = 0;
    abandoned_ = ended_ = whole_ = false;
    decoders_ = decoders;
  }
  for (int i = 0; i < decoders; ++i) {
    try {
      if (i == 0)
        threads_.emplace_back(
            [this, stream = std::move(first)]() mutable { decode(std::move(stream)); });
      else
        threads_.emplace_back([this] { decode(openStream(file_)); });
    } catch (const std::system_error &) {
      // The threads there are decode every stretch; without any, nothing runs.
      std::lock_guard lock(lock_);
      // Takes off the threads that never started; those running count themselves off. With 4
      // wanted and the third failing, 4 - 2 = 2 remain.
      decoders_ -= decoders - i;
      break;
    }
  }
  return !threads_.empty();
}

// Decodes the stretches it takes, in turn, until none is left; a stream that
// could not be opened takes none.
void StretchDecoding::decode(std::unique_ptr<BassDecodeStream> stream) {
  std::vector<char> bytes;
  for (;;) {
    qint64 index = -1;
    {
      std::unique_lock lock(lock_);
      const qint64 ringSize = qint64(ring_.size());
      // Stretches k and k + ringSize share a slot, so the later one can't be taken until current_
      // has passed k; otherwise it would overwrite sound not yet handed over.
      changed_.wait(lock, [&] {
        return abandoned_ || !stream || next_ >= count_ || next_ < current_ + ringSize;
      });
      if (abandoned_ || !stream || next_ >= count_) break;
      index = next_++;
      bytes.swap(ring_[size_t(index % ringSize)].bytes);  // its room, kept from stretch to stretch
    }
    const bool whole = readStretch(*stream, index, bytes);
    {
      std::lock_guard lock(lock_);
      Stretch &stretch = ring_[size_t(index % qint64(ring_.size()))];
      stretch.bytes.swap(bytes);
      stretch.whole = whole;
      stretch.ready = true;
    }
    changed_.notify_all();
  }
  {
    std::lock_guard lock(lock_);
    --decoders_;
  }
  changed_.notify_all();
}

bool StretchDecoding::readStretch(BassDecodeStream &stream, qint64 index,
                                  std::vector<char> &bytes) {
  const qint64 from = index * stretchBytes_;
  const qint64 want = std::min(stretchBytes_, lengthBytes_ - from);
  bytes.resize(size_t(want));
  std::lock_guard lock(stream.mutex());
  if (!stream.seekFrames(from / bytesPerFrame_)) {
    bytes.clear();
    return false;
  }
  qint64 got = 0;
  while (got < want) {
    const qint64 frames = stream.readFrames(reinterpret_cast<qint16 *>(bytes.data() + got),
                                            (want - got) / bytesPerFrame_);
    if (frames <= 0) break;
    got += frames * bytesPerFrame_;
  }
  bytes.resize(size_t(got));
  return got == want;
}

bool StretchDecoding::Next(Block *block) {
  std::unique_lock lock(lock_);
  const qint64 ringSize = qint64(ring_.size());
  for (;;) {
    if (abandoned_ || ended_ || current_ >= count_) return false;
    Stretch &stretch = ring_[size_t(current_ % ringSize)];
    if (!stretch.ready) {
      changed_.wait(lock, [&] { return abandoned_ || stretch.ready || decoders_ == 0; });
      if (abandoned_) return false;
      if (!stretch.ready) {
        ended_ = true;  // no thread left to decode it
        return false;
      }
    }
    const qint64 size = qint64(stretch.bytes.size());
    // The block points into the slot, which is freed on a following call, not here; that keeps the
    // data in place while the caller uses it.
    if (offset_ < size) {
      const qint64 bytes = std::min(blockBytes_, size - offset_);
      *block = {stretch.bytes.data() + offset_, bytes, current_ * stretchBytes_ + offset_ + bytes};
      offset_ += bytes;
      return true;
    }
    // The stretch was handed over: its slot is free for a later one.
    stretch.ready = false;
    // The sound decoded before the shortfall has been handed over by now; going on would leave a
    // gap, so ended_ makes later calls false too.
    if (!stretch.whole) {
      ended_ = true;
      return false;
    }
    ++current_;
    offset_ = 0;
    if (current_ == count_) whole_ = true;
    lock.unlock();
    changed_.notify_all();
    lock.lock();
  }
}

void StretchDecoding::Abandon() {
  {
    std::lock_guard lock(lock_);
    abandoned_ = true;
  }
  changed_.notify_all();
}

void StretchDecoding::Stop() {
  Abandon();
  for (std::thread &thread : threads_) thread.join();
  threads_.clear();
}
