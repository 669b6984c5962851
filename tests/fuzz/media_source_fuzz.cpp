/*
 * Plays the input as a byte stream through a small filter graph. A reader filter serves the bytes
 * from memory, and the splitter is connected to its output pin, where it obtains IAsyncReader and
 * reads at offsets of its own choosing. If they connect, the code lists the streams, enables the
 * second one and seeks to the middle of the reported duration. Both filters leave the graph at the
 * end, connected or not.
 */
#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/ClassTable.h"
#include "platform/filters/FfmpegSource.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The splitter over a byte stream held in memory: its whole path from the
// reader's offsets through probing, the stream list and seeking.
namespace {
constexpr CLSID kSplitter = {
    0x5B1E0C31, 0x7A2D, 0x4E5C, {0x9B, 0x61, 0x46, 0x55, 0x5A, 0x5A, 0, 1}};

class MemoryReader final : public CBaseFilter, public IAsyncReader {
 public:
  explicit MemoryReader(std::vector<uint8_t> bytes)
      : CBaseFilter(CLSID_AsyncReader, u"Memory"), m_bytes(std::move(bytes)) {
    addPin(u"Output", PINDIR_OUTPUT);
  }
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT SyncRead(int64_t position, LONG length, uint8_t *buffer, LONG *read) override {
    // Cleared first, so a call refused for bad arguments still reports no bytes.
    if (read) *read = 0;
    if (!buffer || position < 0 || length < 0) return E_INVALIDARG;
    const int64_t size = int64_t(m_bytes.size());
    // Clamps the request to what is left: with 10 bytes, position 8 and length 4 give 2 bytes and
    // S_FALSE. Position 12 gives -2, which is raised to 0, so nothing is copied.
    const LONG got = LONG(std::max<int64_t>(0, std::min<int64_t>(length, size - position)));
    if (got > 0) std::memcpy(buffer, m_bytes.data() + position, size_t(got));
    if (read) *read = got;
    return got == length ? S_OK : S_FALSE;
  }
  HRESULT Length(int64_t *total, int64_t *available) override {
    if (total) *total = int64_t(m_bytes.size());
    // Everything is in memory from the start, so the available length equals the total.
    if (available) *available = int64_t(m_bytes.size());
    return S_OK;
  }
  // SyncRead finishes before it returns, so a flush has no pending request to cancel.
  HRESULT BeginFlush() override { return S_OK; }
  HRESULT EndFlush() override { return S_OK; }

  HRESULT checkMediaType(CBasePin *, const CMediaType &mt) override {
    return mt.majortype == MEDIATYPE_Stream ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  }
  HRESULT getMediaType(CBasePin *, int index, CMediaType *mt) override {
    // One media type is offered, and S_FALSE for any other index ends the listing.
    if (index != 0) return S_FALSE;
    mt->majortype = MEDIATYPE_Stream;
    mt->subtype = GUID_NULL;
    return S_OK;
  }
  void *pinInterface(CBasePin *, REFIID iid) override {
    return iid == IID_IAsyncReader ? static_cast<IAsyncReader *>(this) : nullptr;
  }

 private:
  std::vector<uint8_t> m_bytes;
};

ComPtr<IPin> firstPin(IBaseFilter *filter) {
  ComPtr<IEnumPins> pins;
  filter->EnumPins(pins.put());
  IPin *pin = nullptr;
  // Next hands over a pin that already holds a reference, so adopt takes it without adding
  // another. A filter without pins gives an empty pointer.
  if (pins->Next(1, &pin, nullptr) != S_OK) return {};
  return ComPtr<IPin>::adopt(pin);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ComPtr<IFilterGraph2> graph;
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                   graph.putVoid());
  auto reader = ComPtr<IBaseFilter>::adopt(new MemoryReader({data, data + size}));
  auto splitter = ComPtr<IBaseFilter>::adopt(
      new CFfmpegSource(kSplitter, u"Splitter", {}, CFfmpegSource::Splitter));
  graph->AddFilter(reader.get(), u"Reader");
  graph->AddFilter(splitter.get(), u"Splitter");
  if (SUCCEEDED(graph->ConnectDirect(firstPin(reader.get()).get(), firstPin(splitter.get()).get(),
                                     nullptr))) {
    auto select = splitter.as<IAMStreamSelect>(IID_IAMStreamSelect);
    uint32_t streams = 0;
    select->Count(&streams);
    for (uint32_t i = 0; i < streams; ++i) {
      AM_MEDIA_TYPE *mt = nullptr;
      select->Info(LONG(i), &mt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      // Info allocates the media type for its caller, so each one is freed here before the next is
      // asked for.
      DeleteMediaType(mt);
    }
    // Streams count from 0, so index 1 exists only when there are at least two.
    if (streams > 1) select->Enable(1, AMSTREAMSELECTENABLE_ENABLE);
    auto seeking = splitter.as<IMediaSeeking>(IID_IMediaSeeking);
    int64_t duration = 0;
    seeking->GetDuration(&duration);
    int64_t middle = duration / 2;
    seeking->SetPositions(&middle, AM_SEEKING_AbsolutePositioning, nullptr, 0);
  }
  for (IBaseFilter *f : {splitter.get(), reader.get()}) graph->RemoveFilter(f);
  return 0;
}
