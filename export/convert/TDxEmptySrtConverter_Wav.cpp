/*
 * Feeds the 16-bit samples of a WAV file to the waveform analysis by one of two routes that
 * RunEngine picks. Either the file is read directly into memory the writer lends, or a second
 * thread fills a block queue that the calling thread empties through HandleBlock. Both routes
 * start at the layout's data offset and count bytes to get the position.
 */
#include "export/convert/TDxEmptySrtConverter_Wav.h"

#include "export/convert/TQzDxEmptySrtWriter.h"
#include "platform/win/RegularFile.h"

#include <QFile>

#include <thread>

namespace {

// Releases and joins the reading thread however the analysis leaves.
struct ReadingThread {
  EngineBlockQueue &blocks;
  std::thread thread;
  ~ReadingThread() {
    // Abandon has to come before join: it makes the reader's next Reserve or Commit fail, which
    // ends its loop.
    blocks.Abandon();
    thread.join();
  }
};

}  // namespace

TDxEmptySrtConverter_Wav::TDxEmptySrtConverter_Wav(const PcmWavLayout &layout)
    : layout_(layout), blocks_(kReadAheadBlocks) {}

bool TDxEmptySrtConverter_Wav::OpenEngine() {
  engineFormat_ = {layout_.channels, layout_.rate, 16, layout_.BlockAlign()};
  return true;
}

bool TDxEmptySrtConverter_Wav::readBlocks() {
  QFile file;
  if (!OpenRegularFile(file, engineSource_) || !file.seek(layout_.dataStart)) return false;
  const qint64 bytesPerSecond = qint64(layout_.rate) * layout_.BlockAlign();
  for (qint64 done = 0; done < layout_.dataBytes;) {
    // The last block is shorter: 150,000 bytes are asked for as 65,536, 65,536 and 18,928.
    const qint64 want = std::min(kBlockBytes, layout_.dataBytes - done);
    // Read straight into the queue's slot: no copy of the hour on the way.
    char *block = blocks_.Reserve(want);
    // No slot means the queue was abandoned; that is a cancel, not a read error, hence true.
    if (!block) return true;
    const qint64 got = file.read(block, want);
    if (got <= 0) return false;
    done += got;
    // The position is that of the block's end: 65,536 bytes of 44,100 Hz stereo give 371 ms. A
    // short read is fine, since done grows by what was really read.
    if (!blocks_.Commit(got, done * 1000 / bytesPerSecond)) return true;
  }
  return true;
}

bool TDxEmptySrtConverter_Wav::readInPlace(TQzDxEmptySrtWriter &writer) {
  QFile file;
  if (!OpenRegularFile(file, engineSource_) || !file.seek(layout_.dataStart)) return false;
  const qint64 bytesPerSecond = qint64(layout_.rate) * layout_.BlockAlign();
  for (qint64 done = 0; done < layout_.dataBytes;) {
    qint64 room = 0;
    char *to = writer.Room(&room);
    if (!to) return false;
    const qint64 got = file.read(to, std::min(room, layout_.dataBytes - done));
    if (got <= 0) return false;
    done += got;
    const qint64 positionMs = done * 1000 / bytesPerSecond;
    DoProgress(positionMs * 10000, start_, stop_);
    pump_.Tick();
    // A cancel during Tick leaves the bytes just read unreported to the writer.
    if (cancelled_) return true;
    writer.Wrote(got, double(positionMs / 1000));
  }
  return true;
}

bool TDxEmptySrtConverter_Wav::RunEngine() {
  // Only the main writer: nothing is filtered here.
  auto *writer = static_cast<TQzDxEmptySrtWriter *>(main_.writer.get());
  qint64 room = 0;
  // Room only serves as a test here; when it gives no memory, the sound takes the queue.
  // readInPlace asks for its room again.
  if (writer && !second_.writer && writer->Room(&room)) return readInPlace(*writer);
  blocks_.Open();
  // Set on the reading thread and read only after the scope below has joined it, so it needs no
  // lock.
  bool whole = false;
  {
    ReadingThread reading{blocks_, std::thread([this, &whole] {
                            whole = readBlocks();
                            blocks_.Finish();
                          })};
    while (const EngineBlockQueue::Block *block = blocks_.Front()) {
      HandleBlock(block->bytes.data(), qint64(block->bytes.size()), block->positionMs, false);
      // The slot is given back only now because HandleBlock works on the queue's own bytes.
      blocks_.Pop();
    }
  }
  return whole;
}
