#pragma once

#include <QtGlobal>

class StreamWindows;

// The tags at the end of an MP3 stream: an ID3v1 tag (the last 128 bytes,
// starting "TAG") and a Lyrics3 v2 block before it (or at the very end). The
// frame reader needs only how many bytes they take from the end; their text
// fields are not decoded.
class TID3v1 {
 public:
  static constexpr int kTagBytes = 128;

  // False only when a read failed.
  bool ReadFromStream(StreamWindows &stream);
  void ResetData() { *this = TID3v1(); }

  bool Exists() const { return exists_; }
  // Bytes of the Lyrics3 v2 block, its 15-byte trailer not counted; 0 without one.
  qint64 Lyrics3Size() const { return lyrics3Size_; }
  // Bytes both tags take at the end of the stream.
  qint64 GetTagSize() const;

 private:
  void readLyrics3(StreamWindows &stream, qint64 end);

  bool exists_ = false;
  qint64 lyrics3Size_ = 0;
};
