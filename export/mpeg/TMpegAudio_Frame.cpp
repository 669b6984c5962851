/*
 * Lists frame offsets by repeating the base class's window search from the end of each frame
 * found. It relies on ReadFromStream having run on the same stream, since the first frame and the
 * audio's end come from there.
 */
#include "export/mpeg/TMpegAudio_Frame.h"

#include "export/mpeg/StreamWindows.h"

#include <algorithm>

void TMpegAudio_Frame::BuildFrameIndex(QIODevice &stream) {
  frameOffsets_.clear();
  lastFrameLength_ = -1;
  // A Xing or VBRI header is only ever read from a found frame.
  if (!frame_.found) return;
  StreamWindows windows(stream);
  if (windows.failed()) return;
  // An estimate from the first frame's length: 417000 audio bytes at 417 reserve 1001 entries. The
  // max keeps it from going negative when the end tags claim too much.
  frameOffsets_.reserve(
      qsizetype(std::max<qint64>(0, audioEnd_ - firstFrameOffset_) / frame_.size + 1));
  frameOffsets_.append(firstFrameOffset_);
  qint64 position = firstFrameOffset_ + frame_.size;
  do {
    const qint64 windowStart = position;
    const MpegFrame frame = SearchFrameWindow(windows.window(windowStart, kWindowBytes), &vbr_);
    if (!frame.found) break;
    frameOffsets_.append(windowStart + frame.position);
    position = windowStart + frame.position + frame.size;
    lastFrameLength_ = frame.size;
    if (position >= windows.size()) break;
  } while (position < audioEnd_);
}

int CountMpegFrames(QIODevice &stream) {
  TMpegAudio_Frame reader;
  if (!reader.ReadFromStream(stream)) return 0;
  reader.BuildFrameIndex(stream);
  return int(reader.FrameOffsets().size());
}
