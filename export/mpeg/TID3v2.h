#pragma once

#include <QString>

class StreamWindows;

// The ID3v2 tag at the start of an MP3 stream. The frame reader needs its
// size, to find the audio after it, and its "TSIZ" ("TSI" in version 2.2)
// frame; no other frame is kept.
class TID3v2 {
 public:
  // False only when the stream holds fewer than 10 bytes (or a read failed).
  // A tag that claims more bytes than the stream holds counts as no tag.
  bool ReadFromStream(StreamWindows &stream);
  void ResetData() { *this = TID3v2(); }

  bool Exists() const { return exists_; }
  int Version() const { return version_; }
  // Bytes from the stream start to the audio: header, frames and footer; 0
  // without a tag.
  qint64 Size() const { return size_; }
  // The text of the size frame, trimmed; empty when absent.
  QString SizeFrame() const { return sizeFrame_; }

 private:
  void readFrames(StreamWindows &stream);

  bool exists_ = false;
  int version_ = 0;
  qint64 size_ = 0;
  QString sizeFrame_;
};
