/*
 * Declares the playback graph as one object that answers several DirectShow interfaces from one
 * set of fields. Callers add filters, connect or render their pins, then run, pause, seek and set
 * the volume, while events from the filters come back through a queue. The data falls into two
 * groups: graph state used from the main thread, and the event fields at the end, which streaming
 * threads also reach through Notify. Completion ties the two together, because the renderers in
 * the graph are counted against the completions that arrive.
 */
#pragma once

#include "platform/dshow/Interfaces.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QObject;
class CMediaClock;

// The filter graph: membership, connection (direct and intelligent, over the
// system class table), state, seeking in 100 ns units, events and basic audio.
// Owned by the main thread; only IMediaEventSink::Notify is called from
// streaming threads. Events reach the notify callback on the thread that
// created the graph, through its Qt event loop.
class CFilterGraph final : public CUnknown,
                           public IFilterGraph2,
                           public IMediaControl,
                           public IMediaSeeking,
                           public IMediaEventEx,
                           public IMediaEventSink,
                           public IMediaFilter,
                           public IBasicAudio,
                           public IGraphConfig,
                           public IDecodeOnlyGraph {
 public:
  CFilterGraph();
  // Defined out of line because m_notifier deletes a QObject, which is an incomplete type here;
  // the source file must see the full class where the destructor is compiled.
  ~CFilterGraph() override;
  SNV_DECLARE_IUNKNOWN(IFilterGraph2)

  // IFilterGraph
  HRESULT AddFilter(IBaseFilter *filter, const char16_t *name) override;
  HRESULT RemoveFilter(IBaseFilter *filter) override;
  HRESULT EnumFilters(IEnumFilters **filters) override;
  HRESULT FindFilterByName(const char16_t *name, IBaseFilter **filter) override;
  HRESULT ConnectDirect(IPin *out, IPin *in, const AM_MEDIA_TYPE *mt) override;
  HRESULT Reconnect(IPin *pin) override;
  HRESULT Disconnect(IPin *pin) override;
  HRESULT SetDefaultSyncSource() override;
  // IGraphBuilder
  HRESULT Connect(IPin *out, IPin *in) override;
  HRESULT Render(IPin *out) override;
  HRESULT RenderFile(const char16_t *file, const char16_t *playList) override;
  HRESULT AddSourceFilter(const char16_t *file, const char16_t *name,
                          IBaseFilter **filter) override;
  HRESULT SetLogFile(uintptr_t file) override;
  HRESULT Abort() override;
  HRESULT ShouldOperationContinue() override;
  // IFilterGraph2
  HRESULT AddSourceFilterForMoniker(IUnknown *moniker, IUnknown *ctx, const char16_t *name,
                                    IBaseFilter **filter) override;
  HRESULT ReconnectEx(IPin *pin, const AM_MEDIA_TYPE *mt) override;
  HRESULT RenderEx(IPin *out, uint32_t flags, uint32_t *context) override;
  // IMediaControl (Stop and Pause serve IMediaFilter too)
  HRESULT Run() override;
  HRESULT Pause() override;
  HRESULT Stop() override;
  // Differs from the IMediaFilter overload in the timeout's type, so a call made on CFilterGraph
  // itself is resolved by that argument; pass a LONG or a uint32_t on purpose.
  HRESULT GetState(LONG timeoutMs, FILTER_STATE *state) override;
  HRESULT RenderFile(const char16_t *file) override;
  HRESULT StopWhenReady() override;
  // IDecodeOnlyGraph
  void SetDecodeOnly(bool on) override { m_decodeOnly = on; }
  bool DecodeOnly() override { return m_decodeOnly; }
  // IMediaFilter
  HRESULT GetClassID(CLSID *clsid) override;
  // By DirectShow's rule, start is the clock time at which stream time is zero: with start
  // 50,000,000, a sample stamped 10,000,000 is due when the clock reads 60,000,000.
  HRESULT Run(REFERENCE_TIME start) override;
  HRESULT GetState(uint32_t timeoutMs, FILTER_STATE *state) override;
  // Null means: no clock, every renderer presents as fast as data comes.
  HRESULT SetSyncSource(IReferenceClock *clock) override;
  HRESULT GetSyncSource(IReferenceClock **clock) override;
  // IMediaSeeking
  HRESULT GetCapabilities(uint32_t *caps) override;
  HRESULT CheckCapabilities(uint32_t *caps) override;
  HRESULT IsFormatSupported(const GUID *format) override;
  HRESULT QueryPreferredFormat(GUID *format) override;
  HRESULT GetTimeFormat(GUID *format) override;
  HRESULT IsUsingTimeFormat(const GUID *format) override;
  HRESULT SetTimeFormat(const GUID *format) override;
  HRESULT GetDuration(int64_t *duration) override;
  HRESULT GetStopPosition(int64_t *stop) override;
  HRESULT GetCurrentPosition(int64_t *current) override;
  HRESULT ConvertTimeFormat(int64_t *target, const GUID *targetFormat, int64_t source,
                            const GUID *sourceFormat) override;
  // Each position has its own flags, which decide how its value is read: under a relative flag,
  // 20,000,000 in *current means two seconds further on, not the two-second mark.
  HRESULT SetPositions(int64_t *current, uint32_t currentFlags, int64_t *stop,
                       uint32_t stopFlags) override;
  HRESULT GetPositions(int64_t *current, int64_t *stop) override;
  HRESULT GetAvailable(int64_t *earliest, int64_t *latest) override;
  HRESULT SetRate(double rate) override;
  HRESULT GetRate(double *rate) override;
  HRESULT GetPreroll(int64_t *preroll) override;
  // IMediaEventEx
  HRESULT GetEventHandle(intptr_t *handle) override;
  HRESULT GetEvent(long *code, intptr_t *param1, intptr_t *param2, LONG timeoutMs) override;
  HRESULT WaitForCompletion(LONG timeoutMs, long *code) override;
  HRESULT CancelDefaultHandling(long code) override;
  HRESULT RestoreDefaultHandling(long code) override;
  HRESULT FreeEventParams(long code, intptr_t param1, intptr_t param2) override;
  HRESULT SetNotifyCallback(GraphNotifyFn fn, void *context) override;
  HRESULT SetNotifyFlags(LONG noNotifyFlags) override;
  HRESULT GetNotifyFlags(LONG *noNotifyFlags) override;
  // IMediaEventSink (any thread)
  HRESULT Notify(long code, intptr_t param1, intptr_t param2) override;
  // IBasicAudio: passed to every audio renderer in the graph.
  HRESULT put_Volume(long volume) override;
  HRESULT get_Volume(long *volume) override;
  HRESULT put_Balance(long balance) override;
  HRESULT get_Balance(long *balance) override;
  // IGraphConfig
  HRESULT AddFilterToCache(IBaseFilter *filter) override;
  HRESULT EnumCacheFilter(IEnumFilters **filters) override;
  HRESULT RemoveFilterFromCache(IBaseFilter *filter) override;

 protected:
  // Each interface base has its own address inside the object, so the pointer must be cast to the
  // requested interface before it becomes void *; a plain this would hand out the wrong vtable.
  void *getInterface(REFIID iid) override;

 private:
  // The ComPtr holds a reference, so a filter stays alive at least as long as its entry.
  struct Member {
    ComPtr<IBaseFilter> filter;
    std::u16string name;
  };
  struct Event {
    long code;
    intptr_t param1;
    intptr_t param2;
  };

  std::u16string uniqueName(const std::u16string &wanted) const;
  bool inGraph(IBaseFilter *filter) const;
  bool inGraph(IPin *pin) const;
  // Returns references of its own, so a caller can walk the list even if m_members changes
  // meanwhile.
  std::vector<ComPtr<IBaseFilter>> downstreamFirst() const;
  std::vector<ComPtr<IMediaSeeking>> seekers() const;
  int countRenderers() const;
  HRESULT changeState(FILTER_STATE target);
  // The depth is passed by value through connectVia, renderPin and tryRenderThrough, so each trial
  // branch keeps its own count and a failed one leaves its siblings' unchanged.
  HRESULT connectVia(IPin *out, IPin *in, int depth);
  HRESULT renderPin(IPin *out, int depth);
  HRESULT tryRenderThrough(IPin *out, IBaseFilter *filter, int depth);
  bool upstreamOf(IBaseFilter *candidate, IBaseFilter *from) const;
  void queueEvent(const Event &event);
  // Counts the renderers' completions afresh; after a seek (seeked) a completion
  // still queued is dropped too.
  void forgetCompletion(bool seeked);
  void deliverEvents();
  void removeFilterAt(size_t index);

  std::vector<Member> m_members;
  std::vector<ComPtr<IBaseFilter>> m_cache;
  FILTER_STATE m_state = State_Stopped;
  ComPtr<IReferenceClock> m_clock;
  // Separates the two meanings of a null m_clock: undecided while this is false, deliberately
  // without a clock when it is true.
  bool m_clockChosen = false;  // false: pick a default at the next run
  std::atomic<bool> m_decodeOnly{false};
  // Qt runs a call queued to a QObject in the thread the object lives in, and drops calls still
  // posted to it when it is destroyed.
  std::unique_ptr<QObject> m_notifier;
  ComPtr<CMediaClock> m_mediaClock;
  REFERENCE_TIME m_position = 0;  // seek target until a renderer presents
  // Test for -1 before comparing or subtracting, since any position from 0 up would already count
  // as past it.
  REFERENCE_TIME m_stop = -1;     // -1: the end of the media
  double m_rate = 1.0;
  // In hundredths of a decibel, as IBasicAudio defines it: 0 is full volume and -600 is 6 dB
  // quieter.
  long m_volume = 0;
  long m_balance = 0;
  GUID m_timeFormat;

  // Release this before calling m_notifyFn: the callback may ask for events, and one thread cannot
  // lock a std::mutex twice.
  std::mutex m_eventLock;
  // Can wake without a notification, so a waiter has to check its condition again under
  // m_eventLock.
  std::condition_variable m_eventArrived;
  std::deque<Event> m_events;
  GraphNotifyFn m_notifyFn = nullptr;
  void *m_notifyContext = nullptr;
  // With a video and an audio renderer this is 2, so one completion leaves the media unfinished
  // and the second ends it.
  int m_renderers = 0;
  int m_completes = 0;
  bool m_completed = false;
};
