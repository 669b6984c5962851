#pragma once

#include "export/mpeg/MpegFrame.h"
#include "export/mpeg/TID3v1.h"
#include "export/mpeg/TID3v2.h"

#include <QByteArrayView>
#include <QString>

class QIODevice;
class StreamWindows;

// Reads an MPEG audio stream (an MP3 file or the bytes of one in memory): the
// ID3v2 tag at the start, the ID3v1 tag and Lyrics3 v2 block at the end, the
// first frame with a Xing or VBRI header when it carries one, and LAME's or
// GOGO's mark. An APE tag is not recognised: its bytes count as audio.
//
// Frames are found in windows of kWindowBytes (twice the longest MPEG-1 frame);
// a header is accepted only when a second header follows it at its frame
// length inside the same window, so a lone frame, a frame followed by garbage
// and free-format frames are never accepted. The search for the first frame
// moves its window on by kCandidatePositions, so junk of any length before it
// is passed over.
//
// Every read stays inside the stream; a stream that is not MPEG audio leaves
// the reader in its reset state. Not thread-safe; any one thread.
class TMPEGaudio {
 public:
  static constexpr int kWindowBytes = 3458;
  static constexpr int kCandidatePositions = 1730;  // header offsets tried in a window
  static constexpr int kMarkLimit = 3450;

  // Reads the tags and the first frame. The device must be open for reading
  // and random access; its position is left anywhere. False only when a seek
  // or read failed (or the device is sequential); a stream without a frame
  // returns true with the reset state (IsValid() false, GetDuration() 0).
  bool ReadFromStream(QIODevice &stream);

  // A first frame was found, its bit rate lies from 8 to 448 kbit/s and the
  // stream lasts at least 0.1 s.
  bool IsValid() const;
  // kbit/s: the average from the Xing or VBRI header when it counts frames,
  // else the first frame's.
  int GetBitRate() const;
  // Seconds: from the frame count of a Xing or VBRI header when there is one,
  // else the audio bytes at the first frame's bit rate (an estimate for
  // variable bit rate without such a header); 0 without a first frame.
  double GetDuration() const;

  qint64 StreamLength() const { return streamLength_; }
  // "LAME" and four more characters of its version, "GOGO", or empty.
  QString EncoderMark() const { return encoderMark_; }
  const MpegVbrHeader &VbrHeader() const { return vbr_; }
  // The first frame, with its stream offset as position. A Xing, Info or
  // VBRI frame counts as the first frame.
  const MpegFrame &FirstFrame() const { return frame_; }
  qint64 FirstFrameOffset() const { return firstFrameOffset_; }
  // Where the audio ends: the stream length less the tags at the end.
  qint64 AudioEnd() const { return audioEnd_; }
  // What an ID3v2 size frame states, when it holds a number; else 0.
  qint64 Id3v2StatedSize() const { return id3v2StatedSize_; }
  const TID3v1 &ID3v1() const { return id3v1_; }
  const TID3v2 &ID3v2() const { return id3v2_; }

  // The first frame in a window whose header is followed by another header at
  // its frame length, from the first kCandidatePositions offsets; position is
  // its offset in the window. On a find, *vbr becomes the Xing or VBRI header
  // the frame carries (or an empty one); otherwise *vbr is untouched.
  static MpegFrame SearchFrameWindow(QByteArrayView window, MpegVbrHeader *vbr);
  // Searches backwards from 8 bytes before the window's end, over limit + 1
  // offsets, for "LAME" (returned with the next four characters) or "GOGO".
  static QString SearchEncoderMark(QByteArrayView window, int limit);

 protected:
  MpegFrame frame_;
  MpegVbrHeader vbr_;
  qint64 streamLength_ = 0;
  qint64 firstFrameOffset_ = 0;
  qint64 audioEnd_ = 0;

 private:
  void resetData();
  void readFrom(StreamWindows &stream);
  void findFirstFrame(StreamWindows &stream);
  void searchEndMark(StreamWindows &stream);

  QString encoderMark_;
  qint64 id3v2StatedSize_ = 0;
  TID3v1 id3v1_;
  TID3v2 id3v2_;
};
