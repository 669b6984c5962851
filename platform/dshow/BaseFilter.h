#pragma once

#include "platform/dshow/BasePin.h"
#include "platform/dshow/Interfaces.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Base of our filters: pins, state, graph membership and the clock. Derived
// filters add pins in their constructor and answer the pin hooks below.
class CBaseFilter : public CUnknown, public IBaseFilter {
 public:
  CBaseFilter(const CLSID &clsid, std::u16string name);
  ~CBaseFilter() override;
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT GetClassID(CLSID *clsid) override;
  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT Run(REFERENCE_TIME start) override;
  HRESULT GetState(uint32_t timeoutMs, FILTER_STATE *state) override;
  HRESULT SetSyncSource(IReferenceClock *clock) override;
  HRESULT GetSyncSource(IReferenceClock **clock) override;
  HRESULT EnumPins(IEnumPins **pins) override;
  HRESULT FindPin(const char16_t *id, IPin **pin) override;
  HRESULT QueryFilterInfo(FILTER_INFO *info) override;
  HRESULT JoinFilterGraph(IFilterGraph *graph, const char16_t *name) override;
  HRESULT QueryVendorInfo(char16_t **info) override;

  // Pin hooks. Type checks must be strict: they decide every connection.
  virtual HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) = 0;
  // The pin's preferred types by index; S_FALSE past the end.
  virtual HRESULT getMediaType(CBasePin *pin, int index, CMediaType *mt);
  virtual HRESULT completeConnect(CBasePin *pin, IPin *peer);
  virtual void breakConnect(CBasePin *pin);
  // Extra interfaces of a pin (IMediaSeeking, IAsyncReader...), or nullptr.
  virtual void *pinInterface(CBasePin *pin, REFIID iid);
  // Streaming thread hooks of input pins.
  virtual HRESULT receive(CBasePin *pin, IMediaSample *sample);
  virtual HRESULT endOfStream(CBasePin *pin);
  virtual HRESULT beginFlush(CBasePin *pin);
  virtual HRESULT endFlush(CBasePin *pin);
  virtual HRESULT newSegment(CBasePin *pin, REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
  // A renderer answers 0 internal connections.
  virtual bool isRenderer() const { return false; }

  FILTER_STATE state() const;
  // Reports an event to the graph (any thread); ignored outside a graph.
  void notifyEvent(long code, intptr_t param1, intptr_t param2);
  ComPtr<IReferenceClock> clock() const;
  IFilterGraph *graph() const { return m_graph; }
  int pinCount() const { return int(m_pins.size()); }
  CBasePin *pin(int index) const { return m_pins[size_t(index)].get(); }

 protected:
  void *getInterface(REFIID iid) override;
  CBasePin *addPin(std::u16string name, PIN_DIRECTION dir);

  // Guards state, clock and graph membership; derived filters may share it.
  mutable std::recursive_mutex m_lock;
  FILTER_STATE m_state = State_Stopped;
  REFERENCE_TIME m_runStart = 0;

 private:
  CLSID m_clsid;
  std::u16string m_name;
  IFilterGraph *m_graph = nullptr;    // not owned: the graph owns its filters
  IMediaEventSink *m_sink = nullptr;  // the graph's, weak like m_graph
  ComPtr<IReferenceClock> m_clock;
  std::vector<std::unique_ptr<CBasePin>> m_pins;
};

// Copies a name into a fixed buffer, truncating and terminating it.
void CopyName(char16_t *dst, size_t capacity, const std::u16string &name);
// A malloc'ed zero-terminated copy, as returned through out-parameters.
char16_t *AllocString(const std::u16string &text);
