/*
 * Reads the input as MPEG audio, queries the frame found and indexes the stream. The same buffer
 * then serves AppendSilentMp3Frame, even if no frame was found.
 */
#include "export/mpeg/TAtl_Mp3SilFrameCreater.h"
#include "export/mpeg/TMpegAudio_Frame.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  QBuffer stream;
  stream.setData(reinterpret_cast<const char *>(data), qsizetype(size));
  stream.open(QIODevice::ReadOnly);
  TMpegAudio_Frame reader;
  if (reader.ReadFromStream(stream)) {
    reader.IsValid();
    reader.GetBitRate();
    reader.EncoderMark();
    reader.BuildFrameIndex(stream);
    // Starting at -1 lets a frame at offset 0 pass the strict comparison.
    qint64 previous = -1;
    for (qint64 at : reader.FrameOffsets()) {
      if (at <= previous || at >= qint64(size)) abort();  // in stream order, inside it
      previous = at;
    }
  }
  QBuffer silence;
  silence.open(QIODevice::WriteOnly);
  AppendSilentMp3Frame(stream, silence);
  return 0;
}
