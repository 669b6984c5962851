#include "export/convert/TDxEmptySrtConverter_BassMp3.h"

#include "export/convert/TQzDxEmptySrtWriter.h"

#include <thread>

namespace {

// Releases and joins the decoding thread however the analysis leaves.
struct DecodingThread {
  EngineBlockQueue &blocks;
  std::thread thread;
  ~DecodingThread() {
    blocks.Abandon();
    thread.join();
  }
};

}  // namespace

TDxEmptySrtConverter_BassMp3::TDxEmptySrtConverter_BassMp3() {
  // Decoding thread: the block and the position it reaches go to the queue;
  // an abandoned queue stops the decoder from its own thread.
  decoder_.SetBlockEvent([this](const char *block, qint32 count) {
    if (!blocks_.Push(block, count, decoder_.GetPositionMs())) decoder_.Stop();
    return true;
  });
}

bool TDxEmptySrtConverter_BassMp3::OpenEngine() {
  decoder_.SetFiles(engineSource_, QString(), 1);
  const bool opened = decoder_.OpenSource() > 0;
  engineFormat_ = {decoder_.Channels(), decoder_.SampleRate(), decoder_.BitsPerSample(),
                   decoder_.BlockAlign()};
  return opened;
}

bool TDxEmptySrtConverter_BassMp3::runInStretches() {
  // Only what the engine opened is decoded.
  if (engineFormat_.rate == 0 || engineFormat_.blockAlign == 0 ||
      !stretches_.Start(engineSource_, TBassTransForm_Base::kBlockBytes,
                        StretchDecoding::SpareThreads()))
    return false;
  const qint64 bytesPerFrame = engineFormat_.blockAlign;
  StretchDecoding::Block block;
  while (stretches_.Next(&block)) {
    // Where the decoder's position stands after the block, in its own terms.
    const double seconds = double(block.endByte / bytesPerFrame) / engineFormat_.rate;
    HandleBlock(block.data, block.bytes, qint32(seconds * 1000), true);
  }
  stretches_.Stop();
  return true;
}

bool TDxEmptySrtConverter_BassMp3::RunEngine() {
  if (runInStretches()) return stretches_.Whole();
  blocks_.Open();
  bool decoded = false;
  {
    DecodingThread decoding{blocks_, std::thread([this, &decoded] {
                              decoded = decoder_.DecodeRange();
                              blocks_.Finish();
                            })};
    while (const EngineBlockQueue::Block *block = blocks_.Front()) {
      HandleBlock(block->bytes.data(), qint64(block->bytes.size()), block->positionMs, true);
      blocks_.Pop();
    }
  }
  return decoded;
}

std::unique_ptr<TQzDxWriter_Base> TDxEmptySrtConverter_BassMp3::CreateWriter(int index) {
  auto writer = std::make_unique<TQzDxEmptySrtWriter_BassMp3>();
  SetUpAnalysisWriter(writer.get(), index);
  return writer;
}
