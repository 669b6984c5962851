#pragma once

#include "platform/dshow/Interfaces.h"

#include <mutex>
#include <string>

class CBaseFilter;

// A pin of one of our filters, input or output. Its reference count is its
// filter's. Type checks, media types and streaming calls are answered by the
// filter's hooks, so a filter needs no pin classes of its own.
class CBasePin final : public IPin, public IMemInputPin {
 public:
  CBasePin(CBaseFilter *filter, std::u16string name, PIN_DIRECTION dir);
  CBasePin(const CBasePin &) = delete;
  CBasePin &operator=(const CBasePin &) = delete;
  ~CBasePin();

  HRESULT QueryInterface(REFIID iid, void **object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT Connect(IPin *receivePin, const AM_MEDIA_TYPE *mt) override;
  HRESULT ReceiveConnection(IPin *connector, const AM_MEDIA_TYPE *mt) override;
  HRESULT Disconnect() override;
  HRESULT ConnectedTo(IPin **pin) override;
  HRESULT ConnectionMediaType(AM_MEDIA_TYPE *mt) override;
  HRESULT QueryPinInfo(PIN_INFO *info) override;
  HRESULT QueryDirection(PIN_DIRECTION *dir) override;
  HRESULT QueryId(char16_t **id) override;
  HRESULT QueryAccept(const AM_MEDIA_TYPE *mt) override;
  HRESULT EnumMediaTypes(IEnumMediaTypes **types) override;
  HRESULT QueryInternalConnections(IPin **pins, ULONG *count) override;
  HRESULT EndOfStream() override;
  HRESULT BeginFlush() override;
  HRESULT EndFlush() override;
  HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
  HRESULT Receive(IMediaSample *sample) override;
  HRESULT ReceiveCanBlock() override;

  const std::u16string &name() const { return m_name; }
  PIN_DIRECTION direction() const { return m_dir; }
  bool isConnected() const;
  ComPtr<IPin> connectedPin() const;
  CMediaType mediaType() const;
  // Output side, streaming thread: pass calls to the connected input pin.
  // Without a connection they succeed and do nothing.
  HRESULT deliver(IMediaSample *sample);
  HRESULT deliverEndOfStream();
  HRESULT deliverBeginFlush();
  HRESULT deliverEndFlush();
  HRESULT deliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
  // Flushing between BeginFlush and EndFlush (input side).
  bool isFlushing() const { return m_flushing; }

 private:
  HRESULT tryConnect(IPin *receivePin, const AM_MEDIA_TYPE &mt);
  HRESULT tryTypesOf(IPin *source, IPin *receivePin, const AM_MEDIA_TYPE *partial);
  void clearConnection();

  CBaseFilter *m_filter;
  std::u16string m_name;
  PIN_DIRECTION m_dir;
  mutable std::mutex m_lock;
  ComPtr<IPin> m_connected;
  ComPtr<IMemInputPin> m_connectedInput;
  CMediaType m_mt;
  std::atomic<bool> m_flushing{false};
};

// True when mt fits the partially specified pattern (GUID_NULL fields match anything).
bool MediaTypeMatchesPartial(const AM_MEDIA_TYPE &mt, const AM_MEDIA_TYPE *pattern);
