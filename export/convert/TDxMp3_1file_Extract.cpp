/*
 * Adds a direct mode to the one-file MP3 conversion, in which the compressed frames go to the
 * writer without being decoded. InsertGrabber takes the decoder out and ties the grabber to the
 * pin that fed it, ConnectWriter prepares the callback for MPEG frames, and the writer is the
 * extracting kind. With direct_ off, the steps fall back to the base class.
 */
#include "export/convert/TDxMp3_1file_Extract.h"

#include "export/convert/TCSampleGrabberCallBack.h"
#include "export/convert/TQzDxMp3Write_1file_Extract.h"
#include "export/mpeg/MpegFrame.h"
#include "export/mpeg/MpegReservoir.h"
#include "playback/graph/FilterLoader.h"
#include "playback/graph/GraphRoutines.h"

namespace {

// How long the MPEG audio frames at the start of a buffer sound; *whole: they fill it.
double mpegSeconds(const uint8_t *buffer, LONG len, bool *whole) {
  double seconds = 0;
  LONG at = 0;
  while (at + MpegFrame::kHeaderBytes <= len && MpegFrame::IsHeader(buffer + at)) {
    const MpegFrame frame = MpegFrame::Decode(buffer + at);
    // A frame length of zero would keep the loop on the same header forever, and a sample rate of
    // zero would be a divisor below.
    if (frame.FrameLength() <= 0 || frame.SampleRate() <= 0) break;
    // Coefficient times 8 is the frame's sample count: 144 gives 1,152 samples, about 26 ms at
    // 44,100 Hz.
    seconds += double(frame.Coefficient()) * 8 / frame.SampleRate();
    // A last frame cut off by the buffer's end takes the offset past len, so *whole becomes false.
    at += frame.FrameLength();
  }
  *whole = at == len && len > 0;
  return seconds;
}

}  // namespace

void TDxMp3_1file_Extract::SetSoundLimitMs(qint32 ms) {
  // Kept for callbacks that ConnectWriter sets up later; those already there get it at once, 1,500
  // ms as 15,000,000 units.
  soundLimitMs_ = ms;
  for (TDxWriterSlot *slot : {&main_, &second_})
    if (slot->callback) slot->callback->SetSoundLimit(direct_ && ms >= 0 ? qint64(ms) * 10000 : -1);
}

std::unique_ptr<TQzDxWriter_Base> TDxMp3_1file_Extract::MakeOneFileWriter() {
  // direct_ must not change between here and SetUpMainWriter, whose unchecked cast relies on the
  // writer class chosen here.
  if (!direct_) return TDxMp3_1file_fastConverter::MakeOneFileWriter();
  return std::make_unique<TQzDxMp3Write_1file_Extract>();
}

void TDxMp3_1file_Extract::SetUpMainWriter(TQzDxWriter_Base *writer) {
  TDxMp3_1file_fastConverter::SetUpMainWriter(writer);
  if (!direct_) return;
  auto *extract = static_cast<TQzDxMp3Write_1file_Extract *>(writer);
  extract->SetDirectSave(saver_);
  extract->SetDirectMode(true);
}

bool TDxMp3_1file_Extract::InsertGrabber(IBaseFilter *renderer, IBaseFilter *dspFilter,
                                         TDxWriterSlot &slot, REFCLSID classId) {
  if (!direct_)
    return TDxMp3_1file_fastConverter::InsertGrabber(renderer, dspFilter, slot, classId);
  IGraphBuilder *graph = graph_.get();
  // The splitter's pin is found through the decoder's input connection, so this has to happen
  // before the pins are disconnected. A failure up to there leaves the connections as they were.
  const ComPtr<IBaseFilter> decoder = UpstreamFilterOf(renderer);
  ComPtr<IPin> decoderIn, splitterOut;
  if (!decoder || FAILED(FindPin(decoder.get(), PINDIR_INPUT, 0, true, &decoderIn)) ||
      FAILED(decoderIn->ConnectedTo(splitterOut.put())) || !splitterOut)
    return false;
  // Decoder and renderer leave the graph: with nothing feeding them they
  // would hold the completion back.
  DisconnectFilterPins(graph, decoder.get());
  DisconnectFilterPins(graph, renderer);
  if (FAILED(AddFilterByClsid(graph, classId, QStringLiteral("SampleGrabber"), &slot.grabber)))
    return false;
  return SUCCEEDED(ConnectPinToFilter(graph, splitterOut.get(), slot.grabber.get()));
}

bool TDxMp3_1file_Extract::ConnectWriter(IBaseFilter *grabber, TDxWriterSlot &slot, int index,
                                         const QString &name) {
  if (!TDxMp3_1file_fastConverter::ConnectWriter(grabber, slot, index, name)) return false;
  if (direct_ && slot.callback) {
    // A Layer III frame may draw data from the frames before it, which matters where a section
    // starts mid-stream. Compressed bytes also have no fixed length in time, so the callback gets
    // mpegSeconds to measure a buffer by its frames.
    slot.callback->SetLeadIn(SilencedReservoirTail);
    slot.callback->SetBufferSeconds(mpegSeconds);
    slot.callback->SetSoundLimit(soundLimitMs_ >= 0 ? qint64(soundLimitMs_) * 10000 : -1);
  }
  return true;
}
