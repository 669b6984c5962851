/*
 * Keeps one graph over many sections. Prepare builds it, RunSection seeks, runs and ends one
 * section at a time, and Finish lets the writers complete their output before the graph and then
 * the writers are released.
 */
#include "export/convert/TDxMp3_1file_fastConverter.h"

#include "export/convert/TQzDxMp3Writer_1File_Fast.h"

namespace {
TQzDxMp3Writer_1File_Fast *fastWriter(const TDxWriterSlot &slot) {
  // The unchecked cast relies on MakeOneFileWriter, here and in derived classes, making this type
  // or one derived from it.
  return static_cast<TQzDxMp3Writer_1File_Fast *>(slot.writer.get());
}
}  // namespace

std::unique_ptr<TQzDxWriter_Base> TDxMp3_1file_fastConverter::MakeOneFileWriter() {
  return std::make_unique<TQzDxMp3Writer_1File_Fast>();
}

HRESULT TDxMp3_1file_fastConverter::RunGraph() { return RunGraphLoop(true); }

bool TDxMp3_1file_fastConverter::Prepare() {
  if (!graph_) return false;
  BeginRun();
  hasAudio_ = BuildGraph();
  AdjustRangeToDuration();
  return !runFailed_;
}

void TDxMp3_1file_fastConverter::EndSections() {
  for (const TDxWriterSlot *slot : {&main_, &second_})
    if (slot->writer) fastWriter(*slot)->EndSection();
}

void TDxMp3_1file_fastConverter::FinishWriters() {
  for (const TDxWriterSlot *slot : {&main_, &second_})
    if (slot->writer) fastWriter(*slot)->FinishAll();
}

void TDxMp3_1file_fastConverter::RunSection() {
  SetSeekRange(start_, stop_);
  if (hasAudio_ && graph_) RunGraph();
  EndSections();
}

void TDxMp3_1file_fastConverter::Finish() {
  FinishWriters();
  AfterRun();
  TearDownGraph();
  FreeWriters();
  endTickMs_ = NowMs();
  AfterExecute();
}
