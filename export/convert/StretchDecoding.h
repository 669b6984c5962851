#pragma once

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BassDecodeStream;

// The sound of an MPEG audio file decoded in stretches on several threads at
// once, and handed over in order, in the blocks of one decoder reading it from
// its start, byte for byte the same: each stretch is decoded by a stream of
// its own that seeks to it (decoding a few frames ahead of it, as a frame
// takes part of its data from the frames before it and its sound overlaps
// theirs). Decoding an MP3 takes most of the time of its analysis, which
// keeps up with several decoders. Other sound is refused (Start), to be
// decoded from its start.
class StretchDecoding {
 public:
  // A stretch's blocks (some 20 s of CD sound in one channel).
  static constexpr qint64 kStretchBlocks = 200;

  struct Block {
    const char *data = nullptr;
    qint64 bytes = 0;
    qint64 endByte = 0;  // where it ends in the sound
  };

  StretchDecoding() = default;
  StretchDecoding(const StretchDecoding &) = delete;
  StretchDecoding &operator=(const StretchDecoding &) = delete;
  // Abandons the decoding and joins its threads.
  ~StretchDecoding();

  // Starts decoding `file` in blocks of `blockBytes` on up to `threads`
  // threads; false (nothing started) when its sound is not MPEG audio or
  // holds no whole block of any frame, or the file can't be decoded.
  bool Start(const QString &file, qint64 blockBytes, int threads);
  // Main thread: the next block in order, waiting for its stretch; false at
  // the end, after Abandon, or when a stretch came short (a damaged file
  // ends there, as reading it from its start ends there). The block stays
  // valid until the next call.
  bool Next(Block *block);
  // Any thread: the threads stop after their stretch and Next gives no more.
  void Abandon();
  // Abandons the decoding and waits for its threads to end.
  void Stop();
  // After Next gave false: whether every stretch was decoded whole.
  bool Whole() const { return whole_; }

  // The threads a machine spares for decoding beside the analysis.
  static int SpareThreads();

 private:
  struct Stretch {
    std::vector<char> bytes;
    bool ready = false;
    bool whole = false;
  };
  void decode(std::unique_ptr<BassDecodeStream> stream);
  bool readStretch(BassDecodeStream &stream, qint64 index, std::vector<char> &bytes);

  QString file_;
  qint64 blockBytes_ = 0;
  qint64 stretchBytes_ = 0;
  qint64 bytesPerFrame_ = 0;
  qint64 lengthBytes_ = 0;
  qint64 count_ = 0;

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Stretch> ring_;  // stretch k in slot k % size
  qint64 next_ = 0;            // the first stretch no thread took yet
  qint64 current_ = 0;         // the stretch Next hands over
  qint64 offset_ = 0;          // in the current stretch
  int decoders_ = 0;           // threads still decoding
  bool abandoned_ = false;
  bool ended_ = false;
  bool whole_ = false;
  std::vector<std::thread> threads_;
};
