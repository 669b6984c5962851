#include "export/convert/TDxEmptySrtConverter_BassMp3.h"

#include "export/convert/TQzDxEmptySrtWriter.h"

TDxEmptySrtConverter_BassMp3::TDxEmptySrtConverter_BassMp3() {
  decoder_.SetBlockEvent([this](const char *block, qint32 count) {
    return HandleBlock(block, count, decoder_.GetPositionMs(), true);
  });
}

bool TDxEmptySrtConverter_BassMp3::OpenEngine() {
  decoder_.SetFiles(engineSource_, QString(), 1);
  const bool opened = decoder_.OpenSource() > 0;
  engineFormat_ = {decoder_.Channels(), decoder_.SampleRate(), decoder_.BitsPerSample(),
                   decoder_.BlockAlign()};
  return opened;
}

std::unique_ptr<TQzDxWriter_Base> TDxEmptySrtConverter_BassMp3::CreateWriter(int index) {
  auto writer = std::make_unique<TQzDxEmptySrtWriter_BassMp3>();
  SetUpAnalysisWriter(writer.get(), index);
  return writer;
}
