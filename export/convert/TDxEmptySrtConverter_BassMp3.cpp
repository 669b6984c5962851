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

bool TDxEmptySrtConverter_BassMp3::RunEngine() {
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
