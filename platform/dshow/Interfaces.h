#pragma once

#include "platform/dshow/Com.h"
#include "platform/dshow/MediaType.h"
#include "platform/dshow/Uuids.h"

#include <cstdint>

// The filter-graph interfaces, in the shape the player and the filter files use.
// Unless a comment says otherwise, methods are called on the thread that owns the
// graph (the main thread); IMemInputPin::Receive, EndOfStream, NewSegment and the
// flush pair run on a streaming thread.

struct IBaseFilter;
struct IFilterGraph;
struct IEnumMediaTypes;
struct IEnumPins;
struct IEnumFilters;

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };
enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

constexpr int MAX_FILTER_NAME = 128;
constexpr int MAX_PIN_NAME = 128;

struct PIN_INFO {
  IBaseFilter *pFilter;  // AddRef'ed: the caller releases it
  PIN_DIRECTION dir;
  char16_t achName[MAX_PIN_NAME];
};

struct FILTER_INFO {
  char16_t achName[MAX_FILTER_NAME];
  IFilterGraph *pGraph;  // AddRef'ed when not null
};

struct IReferenceClock : IUnknown {
  virtual HRESULT GetTime(REFERENCE_TIME *time) = 0;
};

struct IMediaSample : IUnknown {
  virtual HRESULT GetPointer(uint8_t **buffer) = 0;
  virtual LONG GetSize() = 0;
  virtual HRESULT GetTime(REFERENCE_TIME *start, REFERENCE_TIME *stop) = 0;
  virtual HRESULT SetTime(const REFERENCE_TIME *start, const REFERENCE_TIME *stop) = 0;
  virtual HRESULT IsSyncPoint() = 0;
  virtual HRESULT SetSyncPoint(bool sync) = 0;
  virtual HRESULT IsPreroll() = 0;
  virtual HRESULT SetPreroll(bool preroll) = 0;
  virtual LONG GetActualDataLength() = 0;
  virtual HRESULT SetActualDataLength(LONG len) = 0;
  // A new media type travelling with the sample, or S_FALSE and nullptr.
  virtual HRESULT GetMediaType(AM_MEDIA_TYPE **type) = 0;
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE *type) = 0;
  virtual HRESULT IsDiscontinuity() = 0;
  virtual HRESULT SetDiscontinuity(bool discontinuity) = 0;
};

struct IPin : IUnknown {
  virtual HRESULT Connect(IPin *receivePin, const AM_MEDIA_TYPE *mt) = 0;
  virtual HRESULT ReceiveConnection(IPin *connector, const AM_MEDIA_TYPE *mt) = 0;
  virtual HRESULT Disconnect() = 0;
  virtual HRESULT ConnectedTo(IPin **pin) = 0;
  virtual HRESULT ConnectionMediaType(AM_MEDIA_TYPE *mt) = 0;
  virtual HRESULT QueryPinInfo(PIN_INFO *info) = 0;
  virtual HRESULT QueryDirection(PIN_DIRECTION *dir) = 0;
  virtual HRESULT QueryId(char16_t **id) = 0;  // malloc'ed; the caller frees
  virtual HRESULT QueryAccept(const AM_MEDIA_TYPE *mt) = 0;
  virtual HRESULT EnumMediaTypes(IEnumMediaTypes **types) = 0;
  // A renderer answers S_OK with *count 0; pins without the knowledge E_NOTIMPL.
  virtual HRESULT QueryInternalConnections(IPin **pins, ULONG *count) = 0;
  virtual HRESULT EndOfStream() = 0;
  virtual HRESULT BeginFlush() = 0;
  virtual HRESULT EndFlush() = 0;
  virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) = 0;
};

struct IMemInputPin : IUnknown {
  // Streaming thread. May block while a renderer is paused or its buffer is full;
  // returns at once (S_FALSE) once a flush or stop begins.
  virtual HRESULT Receive(IMediaSample *sample) = 0;
  virtual HRESULT ReceiveCanBlock() = 0;
};

struct IEnumPins : IUnknown {
  virtual HRESULT Next(ULONG count, IPin **pins, ULONG *fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumPins **out) = 0;
};

struct IEnumMediaTypes : IUnknown {
  // Each returned type comes from CreateMediaType: free it with DeleteMediaType.
  virtual HRESULT Next(ULONG count, AM_MEDIA_TYPE **types, ULONG *fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMediaTypes **out) = 0;
};

struct IEnumFilters : IUnknown {
  virtual HRESULT Next(ULONG count, IBaseFilter **filters, ULONG *fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFilters **out) = 0;
};

struct IMediaFilter : IUnknown {
  virtual HRESULT GetClassID(CLSID *clsid) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Run(REFERENCE_TIME start) = 0;
  // VFW_S_STATE_INTERMEDIATE while a renderer still waits for its first sample.
  virtual HRESULT GetState(uint32_t timeoutMs, FILTER_STATE *state) = 0;
  virtual HRESULT SetSyncSource(IReferenceClock *clock) = 0;
  virtual HRESULT GetSyncSource(IReferenceClock **clock) = 0;
};

struct IBaseFilter : IMediaFilter {
  virtual HRESULT EnumPins(IEnumPins **pins) = 0;
  virtual HRESULT FindPin(const char16_t *id, IPin **pin) = 0;
  virtual HRESULT QueryFilterInfo(FILTER_INFO *info) = 0;
  virtual HRESULT JoinFilterGraph(IFilterGraph *graph, const char16_t *name) = 0;
  virtual HRESULT QueryVendorInfo(char16_t **info) = 0;
};

// Event codes a filter reports to its graph.
constexpr long EC_COMPLETE = 0x01;
constexpr long EC_USERABORT = 0x02;
constexpr long EC_ERRORABORT = 0x03;
constexpr long EC_STREAM_ERROR_STOPPED = 0x06;

struct IMediaEventSink : IUnknown {
  // Any thread.
  virtual HRESULT Notify(long code, intptr_t param1, intptr_t param2) = 0;
};

struct IFilterGraph : IUnknown {
  virtual HRESULT AddFilter(IBaseFilter *filter, const char16_t *name) = 0;
  virtual HRESULT RemoveFilter(IBaseFilter *filter) = 0;
  virtual HRESULT EnumFilters(IEnumFilters **filters) = 0;
  virtual HRESULT FindFilterByName(const char16_t *name, IBaseFilter **filter) = 0;
  virtual HRESULT ConnectDirect(IPin *out, IPin *in, const AM_MEDIA_TYPE *mt) = 0;
  virtual HRESULT Reconnect(IPin *pin) = 0;
  virtual HRESULT Disconnect(IPin *pin) = 0;
  virtual HRESULT SetDefaultSyncSource() = 0;
};

struct IGraphBuilder : IFilterGraph {
  virtual HRESULT Connect(IPin *out, IPin *in) = 0;
  virtual HRESULT Render(IPin *out) = 0;
  virtual HRESULT RenderFile(const char16_t *file, const char16_t *playList) = 0;
  virtual HRESULT AddSourceFilter(const char16_t *file, const char16_t *name,
                                  IBaseFilter **filter) = 0;
  virtual HRESULT SetLogFile(uintptr_t file) = 0;
  virtual HRESULT Abort() = 0;
  virtual HRESULT ShouldOperationContinue() = 0;
};

struct IFilterGraph2 : IGraphBuilder {
  virtual HRESULT AddSourceFilterForMoniker(IUnknown *moniker, IUnknown *ctx, const char16_t *name,
                                            IBaseFilter **filter) = 0;
  virtual HRESULT ReconnectEx(IPin *pin, const AM_MEDIA_TYPE *mt) = 0;
  virtual HRESULT RenderEx(IPin *out, uint32_t flags, uint32_t *context) = 0;
};

struct IMediaControl : IUnknown {
  virtual HRESULT Run() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT GetState(LONG timeoutMs, FILTER_STATE *state) = 0;
  virtual HRESULT RenderFile(const char16_t *file) = 0;
  virtual HRESULT StopWhenReady() = 0;
};

// Seeking flags of SetPositions.
constexpr uint32_t AM_SEEKING_NoPositioning = 0x0;
constexpr uint32_t AM_SEEKING_AbsolutePositioning = 0x1;
constexpr uint32_t AM_SEEKING_RelativePositioning = 0x2;
constexpr uint32_t AM_SEEKING_IncrementalPositioning = 0x3;
constexpr uint32_t AM_SEEKING_PositioningBitsMask = 0x3;
constexpr uint32_t AM_SEEKING_NoFlush = 0x20;

constexpr uint32_t AM_SEEKING_CanSeekAbsolute = 0x1;
constexpr uint32_t AM_SEEKING_CanSeekForwards = 0x2;
constexpr uint32_t AM_SEEKING_CanSeekBackwards = 0x4;
constexpr uint32_t AM_SEEKING_CanGetCurrentPos = 0x8;
constexpr uint32_t AM_SEEKING_CanGetStopPos = 0x10;
constexpr uint32_t AM_SEEKING_CanGetDuration = 0x20;

struct IMediaSeeking : IUnknown {
  virtual HRESULT GetCapabilities(uint32_t *caps) = 0;
  virtual HRESULT CheckCapabilities(uint32_t *caps) = 0;
  virtual HRESULT IsFormatSupported(const GUID *format) = 0;
  virtual HRESULT QueryPreferredFormat(GUID *format) = 0;
  virtual HRESULT GetTimeFormat(GUID *format) = 0;
  virtual HRESULT IsUsingTimeFormat(const GUID *format) = 0;
  virtual HRESULT SetTimeFormat(const GUID *format) = 0;
  virtual HRESULT GetDuration(int64_t *duration) = 0;
  virtual HRESULT GetStopPosition(int64_t *stop) = 0;
  virtual HRESULT GetCurrentPosition(int64_t *current) = 0;
  virtual HRESULT ConvertTimeFormat(int64_t *target, const GUID *targetFormat, int64_t source,
                                    const GUID *sourceFormat) = 0;
  // Either pointer may be null; flags as above. Positions in the current time format.
  virtual HRESULT SetPositions(int64_t *current, uint32_t currentFlags, int64_t *stop,
                               uint32_t stopFlags) = 0;
  virtual HRESULT GetPositions(int64_t *current, int64_t *stop) = 0;
  virtual HRESULT GetAvailable(int64_t *earliest, int64_t *latest) = 0;
  virtual HRESULT SetRate(double rate) = 0;
  virtual HRESULT GetRate(double *rate) = 0;
  virtual HRESULT GetPreroll(int64_t *preroll) = 0;
};

// Main thread: called for every event the graph queues, after it was queued.
using GraphNotifyFn = void (*)(void *context, long code, intptr_t param1, intptr_t param2);

struct IMediaEvent : IUnknown {
  virtual HRESULT GetEventHandle(intptr_t *handle) = 0;
  // E_ABORT when no event arrives within timeoutMs.
  virtual HRESULT GetEvent(long *code, intptr_t *param1, intptr_t *param2, LONG timeoutMs) = 0;
  virtual HRESULT WaitForCompletion(LONG timeoutMs, long *code) = 0;
  virtual HRESULT CancelDefaultHandling(long code) = 0;
  virtual HRESULT RestoreDefaultHandling(long code) = 0;
  virtual HRESULT FreeEventParams(long code, intptr_t param1, intptr_t param2) = 0;
};

struct IMediaEventEx : IMediaEvent {
  // Instead of a window message: a function called on the graph's thread for
  // every event; the event stays queued for GetEvent. Null switches it off.
  virtual HRESULT SetNotifyCallback(GraphNotifyFn fn, void *context) = 0;
  virtual HRESULT SetNotifyFlags(LONG noNotifyFlags) = 0;
  virtual HRESULT GetNotifyFlags(LONG *noNotifyFlags) = 0;
};

struct IBasicAudio : IUnknown {
  // Volume in hundredths of a decibel, 0 = full, -10000 = silence.
  virtual HRESULT put_Volume(long volume) = 0;
  virtual HRESULT get_Volume(long *volume) = 0;
  // Balance -10000 (left only) .. 10000 (right only).
  virtual HRESULT put_Balance(long balance) = 0;
  virtual HRESULT get_Balance(long *balance) = 0;
};

struct IFileSourceFilter : IUnknown {
  virtual HRESULT Load(const char16_t *fileName, const AM_MEDIA_TYPE *mt) = 0;
  // *fileName is malloc'ed; the caller frees it.
  virtual HRESULT GetCurFile(char16_t **fileName, AM_MEDIA_TYPE *mt) = 0;
};

struct IFileSinkFilter : IUnknown {
  virtual HRESULT SetFileName(const char16_t *fileName, const AM_MEDIA_TYPE *mt) = 0;
  virtual HRESULT GetCurFile(char16_t **fileName, AM_MEDIA_TYPE *mt) = 0;
};

constexpr uint32_t STREAM_SEEK_SET = 0;
constexpr uint32_t STREAM_SEEK_CUR = 1;
constexpr uint32_t STREAM_SEEK_END = 2;

// Writing into the file behind a writer's input pin, for a filter upstream that
// fixes up a header once its stream has ended (after the graph stopped).
struct IStream : IUnknown {
  virtual HRESULT Write(const void *data, ULONG length, ULONG *written) = 0;
  // origin: STREAM_SEEK_*; *newPosition may be null.
  virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t *newPosition) = 0;
};

// Random access to a byte stream; the reading half of the async reader's pin.
struct IAsyncReader : IUnknown {
  // Any thread. S_FALSE when fewer bytes than asked were read (end of file).
  virtual HRESULT SyncRead(int64_t position, LONG length, uint8_t *buffer, LONG *read) = 0;
  virtual HRESULT Length(int64_t *total, int64_t *available) = 0;
  virtual HRESULT BeginFlush() = 0;
  virtual HRESULT EndFlush() = 0;
};

constexpr uint32_t AMSTREAMSELECTINFO_ENABLED = 0x1;
constexpr uint32_t AMSTREAMSELECTINFO_EXCLUSIVE = 0x2;
constexpr uint32_t AMSTREAMSELECTENABLE_ENABLE = 0x1;

struct IAMStreamSelect : IUnknown {
  virtual HRESULT Count(uint32_t *streams) = 0;
  // Any out-pointer may be null; *mt from CreateMediaType, *name malloc'ed.
  virtual HRESULT Info(LONG index, AM_MEDIA_TYPE **mt, uint32_t *flags, uint32_t *lcid,
                       uint32_t *group, char16_t **name, IUnknown **object, IUnknown **unk) = 0;
  virtual HRESULT Enable(LONG index, uint32_t flags) = 0;
};

constexpr uint32_t AM_FILTER_MISC_FLAGS_IS_RENDERER = 0x1;
constexpr uint32_t AM_FILTER_MISC_FLAGS_IS_SOURCE = 0x2;

struct IAMFilterMiscFlags : IUnknown {
  virtual uint32_t GetMiscFlags() = 0;
};

struct ISampleGrabberCB : IUnknown {
  // Streaming thread; times are media times in seconds.
  virtual HRESULT SampleCB(double sampleTime, IMediaSample *sample) = 0;
  virtual HRESULT BufferCB(double sampleTime, uint8_t *buffer, LONG len) = 0;
};

struct ISampleGrabber : IUnknown {
  virtual HRESULT SetOneShot(bool oneShot) = 0;
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE *mt) = 0;
  virtual HRESULT GetConnectedMediaType(AM_MEDIA_TYPE *mt) = 0;
  virtual HRESULT SetBufferSamples(bool buffer) = 0;
  virtual HRESULT GetCurrentBuffer(LONG *size, LONG *buffer) = 0;
  virtual HRESULT GetCurrentSample(IMediaSample **sample) = 0;
  // which: 0 = SampleCB, 1 = BufferCB.
  virtual HRESULT SetCallback(ISampleGrabberCB *callback, LONG which) = 0;
};

struct IGraphConfig : IUnknown {
  virtual HRESULT AddFilterToCache(IBaseFilter *filter) = 0;
  virtual HRESULT EnumCacheFilter(IEnumFilters **filters) = 0;
  virtual HRESULT RemoveFilterFromCache(IBaseFilter *filter) = 0;
};

// Our own: samples the decoder drops from the end of a compressed sample's
// output, as the container asks (an encoder's padding after the last sound).
struct IMediaSampleTrim : IUnknown {
  virtual HRESULT SetEndTrim(uint32_t samples) = 0;
  virtual uint32_t GetEndTrim() = 0;
};

// Our own: a graph built only to decode a file (a conversion, a measure), never
// to be heard. Its audio renderers stand where a device would be without opening
// one, so decoding never takes the sound device a lesson holds, nor opens another.
// Set before the graph is rendered.
struct IDecodeOnlyGraph : IUnknown {
  virtual void SetDecodeOnly(bool on) = 0;
  virtual bool DecodeOnly() = 0;
};

// Our own: a renderer's presented media time, so the graph's position follows
// what the learner hears or sees (tempo changes included).
struct IStreamPosition : IUnknown {
  // S_FALSE while nothing of the current segment has been presented yet.
  virtual HRESULT GetPresentedTime(REFERENCE_TIME *mediaTime) = 0;
};

// ---- registration side: monikers, the device enumerator, the filter mapper ----

struct IMoniker;

// A bind context. Nothing is kept in it; it exists so callers can pass one.
struct IBindCtx : IUnknown {};

struct IPropertyBag : IUnknown {
  // The named property as text in *value (malloc'ed; the caller frees it).
  // E_INVALIDARG for a property the object does not have.
  virtual HRESULT Read(const char16_t *name, char16_t **value) = 0;
};

struct IMoniker : IUnknown {
  // Creates the object the moniker names and returns its iid interface.
  virtual HRESULT BindToObject(IBindCtx *ctx, IMoniker *left, REFIID iid, void **object) = 0;
  // IID_IPropertyBag: the object's "FriendlyName" and "CLSID" (braced text).
  virtual HRESULT BindToStorage(IBindCtx *ctx, IMoniker *left, REFIID iid, void **object) = 0;
  // "@device:sw:{category}\{class id}" for a filter class,
  // "@device:cm:{category}\<device name>" for a device; malloc'ed.
  virtual HRESULT GetDisplayName(IBindCtx *ctx, IMoniker *left, char16_t **name) = 0;
  // S_OK when other names the same object (equal display names), else S_FALSE.
  virtual HRESULT IsEqual(IMoniker *other) = 0;
};

struct IEnumMoniker : IUnknown {
  virtual HRESULT Next(ULONG count, IMoniker **monikers, ULONG *fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMoniker **out) = 0;
};

struct ICreateDevEnum : IUnknown {
  // The monikers of a category, in a stable order. An unknown or empty
  // category gives S_FALSE and *monikers null, as the platform does.
  virtual HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker **monikers,
                                        uint32_t flags) = 0;
};

// A pin medium; our filters register none.
struct REGPINMEDIUM {
  CLSID clsMedium;
  uint32_t dw1;
  uint32_t dw2;
};

struct IFilterMapper2 : IUnknown {
  // The system classes that match, highest merit first, as monikers.
  // inputTypes holds inputTypeCount (major, subtype) pairs, 2 GUIDs each; GUID_NULL
  // on either side matches anything unless exactMatch, when only the caller's
  // GUID_NULL does. minMerit is on the 0x200000 scale. inputNeeded/outputNeeded ask
  // for a filter with an input / output pin; render asks for renderers only.
  // Our filters register no mediums, pin categories or output types: asking for
  // a medium or a category matches nothing, output types are not compared.
  virtual HRESULT EnumMatchingFilters(IEnumMoniker **monikers, uint32_t flags, bool exactMatch,
                                      uint32_t minMerit, bool inputNeeded, uint32_t inputTypeCount,
                                      const GUID *inputTypes, const REGPINMEDIUM *inputMedium,
                                      const CLSID *inputCategory, bool render, bool outputNeeded,
                                      uint32_t outputTypeCount, const GUID *outputTypes,
                                      const REGPINMEDIUM *outputMedium,
                                      const CLSID *outputCategory) = 0;
};

// ---- capture: stream format, buffer size and input lines of a capture pin ----

struct AUDIO_STREAM_CONFIG_CAPS {
  GUID guid;  // MEDIATYPE_Audio
  ULONG MinimumChannels, MaximumChannels, ChannelsGranularity;
  ULONG MinimumBitsPerSample, MaximumBitsPerSample, BitsPerSampleGranularity;
  ULONG MinimumSampleFrequency, MaximumSampleFrequency, SampleFrequencyGranularity;
};

struct IAMStreamConfig : IUnknown {
  // The format the pin delivers from now on; only while the pin is not connected.
  virtual HRESULT SetFormat(const AM_MEDIA_TYPE *mt) = 0;
  // *mt from CreateMediaType.
  virtual HRESULT GetFormat(AM_MEDIA_TYPE **mt) = 0;
  // *size is the size of the capability record GetStreamCaps fills.
  virtual HRESULT GetNumberOfCapabilities(int *count, int *size) = 0;
  // caps points to an AUDIO_STREAM_CONFIG_CAPS; *mt from CreateMediaType.
  virtual HRESULT GetStreamCaps(int index, AM_MEDIA_TYPE **mt, uint8_t *caps) = 0;
};

struct ALLOCATOR_PROPERTIES {
  LONG cBuffers;
  LONG cbBuffer;  // bytes per delivered sample
  LONG cbAlign;
  LONG cbPrefix;
};

struct IAMBufferNegotiation : IUnknown {
  // Values <= 0 keep the pin's own choice. Before the graph runs.
  virtual HRESULT SuggestAllocatorProperties(const ALLOCATOR_PROPERTIES *props) = 0;
  virtual HRESULT GetAllocatorProperties(ALLOCATOR_PROPERTIES *props) = 0;
};

struct IAMAudioInputMixer : IUnknown {
  virtual HRESULT put_Enable(bool enable) = 0;
  virtual HRESULT get_Enable(bool *enable) = 0;
  // 0.0 (silent) .. 1.0 (full).
  virtual HRESULT put_MixLevel(double level) = 0;
  virtual HRESULT get_MixLevel(double *level) = 0;
};

constexpr ULONG AMPROPERTY_PIN_CATEGORY = 0;
constexpr HRESULT E_PROP_ID_UNSUPPORTED = HRESULT(0x80070490);

// Properties of a pin; ours answer only the pin category (a GUID).
struct IKsPropertySet : IUnknown {
  virtual HRESULT Get(REFGUID set, ULONG id, void *instance, ULONG instanceLength, void *data,
                      ULONG dataLength, ULONG *returned) = 0;
};

struct ICaptureGraphBuilder2 : IUnknown {
  virtual HRESULT SetFiltergraph(IGraphBuilder *graph) = 0;
  virtual HRESULT GetFiltergraph(IGraphBuilder **graph) = 0;
  // From the source's first free output pin of that category (null: any) and
  // major type (null: any): through intermediate (may be null) to sink; with
  // neither, the pin is rendered by the graph. All filters must be in the graph.
  virtual HRESULT RenderStream(const GUID *category, const GUID *mediaType, IUnknown *source,
                               IBaseFilter *intermediate, IBaseFilter *sink) = 0;
};
