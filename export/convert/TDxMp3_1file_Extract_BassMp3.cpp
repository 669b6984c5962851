/*
 * Gives the section extractor a BASS decoder as its engine and swaps that decoder when the output
 * mode is set. The current decoder sends its blocks through HandleBlock to the writers. A new
 * decoder starts from the stored range and, when it copies MP3 bytes, from the stored sound limit,
 * so these settings outlive a change of mode.
 */
#include "export/convert/TDxMp3_1file_Extract_BassMp3.h"

#include "export/convert/TBassTransForm_Wform.h"
#include "export/mpeg/MpegReservoir.h"
#include "playback/engines/TBassTransForm_ExtractMp3.h"

namespace {
// The mark -1 must pass unchanged, because dividing it would give 0, a real time; 25,000,000 units
// become 2500 ms.
qint32 toMs(qint64 time100ns) { return time100ns == -1 ? -1 : qint32(time100ns / 10000); }
}  // namespace

TDxMp3_1file_Extract_BassMp3::TDxMp3_1file_Extract_BassMp3() { SetOutEngineMode(false); }

TDxMp3_1file_Extract_BassMp3::~TDxMp3_1file_Extract_BassMp3() = default;

void TDxMp3_1file_Extract_BassMp3::SetOutEngineMode(bool on) {
  TDxMp3_1file_Extract_OutEngine::SetOutEngineMode(on);
  // This plain pointer looks into the object decoder_ owns, so it is cleared before that object is
  // replaced.
  copier_ = nullptr;
  if (on) {
    auto copier = std::make_unique<TBassTransForm_ExtractMp3>();
    copier->SetLeadIn(ReservoirLeadIn);
    copier->SetLimitMs(soundLimitMs_);
    copier_ = copier.get();
    decoder_ = std::move(copier);
  } else {
    decoder_ = std::make_unique<TBassTransForm_Wform>();
  }
  decoder_->SetBlockEvent([this](const char *block, qint32 count) {
    return HandleBlock(block, count, decoder_->GetPositionMs());
  });
  decoder_->SetRangeMs(toMs(start_), toMs(stop_));
}

void TDxMp3_1file_Extract_BassMp3::SetSoundLimitMs(qint32 ms) {
  TDxMp3_1file_Extract_OutEngine::SetSoundLimitMs(ms);
  if (copier_) copier_->SetLimitMs(ms);
}

void TDxMp3_1file_Extract_BassMp3::SetRange(qint64 start, qint64 stop) {
  TDxMp3_1file_Extract_OutEngine::SetRange(start, stop);
  decoder_->SetRangeMs(toMs(start), toMs(stop));
}

bool TDxMp3_1file_Extract_BassMp3::OpenEngine() {
  decoder_->SetFiles(engineSource_, QString(), 1);
  decoder_->OpenSource();
  // Read only after OpenSource; CreateSectionWriter passes this format to the writers.
  engineFormat_ = {decoder_->Channels(), decoder_->SampleRate(), decoder_->BitsPerSample(),
                   decoder_->BlockAlign()};
  return true;
}

bool TDxMp3_1file_Extract_BassMp3::RunEngine() { return decoder_->DecodeRange(); }

qint64 TDxMp3_1file_Extract_BassMp3::GetEngineDurationMs() { return decoder_->GetDurationMs(); }

void TDxMp3_1file_Extract_BassMp3::StopEngine() { decoder_->Stop(); }
