#pragma once

#include "platform/dshow/Interfaces.h"
#include "support/EventPump.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <vector>

// Collects what a sample grabber sees: the PCM bytes and each sample's media times.
class PcmCollector final : public CUnknown, public ISampleGrabberCB {
 public:
  SNV_DECLARE_IUNKNOWN(ISampleGrabberCB)
  struct Span {
    REFERENCE_TIME start, stop;
    long bytes;
  };
  HRESULT SampleCB(double, IMediaSample *sample) override;
  HRESULT BufferCB(double, uint8_t *, LONG) override { return S_OK; }

  QByteArray pcm() const;
  std::vector<Span> spans() const;
  void clear();

 protected:
  void *getInterface(REFIID iid) override;

 private:
  mutable std::mutex m_lock;
  QByteArray m_pcm;
  std::vector<Span> m_spans;
};

// file source -> (decoder chosen by the graph) -> sample grabber taking PCM -> null renderer.
struct TapGraph {
  ComPtr<IFilterGraph2> graph;
  ComPtr<IBaseFilter> source;
  ComPtr<IBaseFilter> grabber;
  ComPtr<IBaseFilter> sink;
  ComPtr<PcmCollector> collector;
  ComPtr<IMediaControl> control;
  ComPtr<IMediaSeeking> seeking;
  // The graph runs without a clock unless withClock; middle (a PCM filter) goes
  // between the decoder and the grabber when given.
  HRESULT build(const QString &path, bool withClock = false, IBaseFilter *middle = nullptr);
};

ComPtr<IFilterGraph2> NewGraph();
// First output pin (or input when dir says so) of a filter.
ComPtr<IPin> FindPinByDirection(IBaseFilter *filter, PIN_DIRECTION dir);
// The filter's pin of that name, or empty.
ComPtr<IPin> FindPinByName(IBaseFilter *filter, const char16_t *name);
// Pumps the event loop until the graph's notify callback sees code; false on time-out.
bool WaitForGraphEvent(IFilterGraph2 *graph, long code, int timeoutMs);
