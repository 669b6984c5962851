/*
 * Negotiates connections between pins and passes streaming calls along them. An output pin's
 * Connect picks candidate media types and hands each to tryConnect, which records the peer, calls
 * its ReceiveConnection and then lets the filter complete the link. Calls arriving at an input pin
 * are checked for direction, and samples also for flushing and state, before they reach the
 * filter's hooks; the deliver methods send the filter's output to the peer. m_lock guards the peer
 * pointers and the media type, which change only while connecting or disconnecting.
 */
#include "platform/dshow/BasePin.h"

#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/EnumList.h"

#include <cstdlib>

bool MediaTypeMatchesPartial(const AM_MEDIA_TYPE &mt, const AM_MEDIA_TYPE *pattern) {
  if (!pattern) return true;
  // Only the pattern's GUID_NULL is a wildcard, and the format block is not compared. A pattern
  // with a video major type and two GUID_NULL fields takes any video type but no audio type.
  if (!(pattern->majortype == GUID_NULL) && !(pattern->majortype == mt.majortype)) return false;
  if (!(pattern->subtype == GUID_NULL) && !(pattern->subtype == mt.subtype)) return false;
  if (!(pattern->formattype == GUID_NULL) && !(pattern->formattype == mt.formattype)) return false;
  return true;
}

namespace {
// A null type counts as not fully specified, which sends Connect into the search through both
// pins' types.
bool fullySpecified(const AM_MEDIA_TYPE *mt) {
  return mt && !(mt->majortype == GUID_NULL) && !(mt->subtype == GUID_NULL) &&
         !(mt->formattype == GUID_NULL);
}
}  // namespace

CBasePin::CBasePin(CBaseFilter *filter, std::u16string name, PIN_DIRECTION dir)
    : m_filter(filter), m_name(std::move(name)), m_dir(dir) {}

CBasePin::~CBasePin() = default;

HRESULT CBasePin::QueryInterface(REFIID iid, void **object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown is answered through the IPin base each time, so comparing two IUnknown pointers tells
  // whether they are the same pin.
  if (iid == IID_IUnknown || iid == IID_IPin) {
    *object = static_cast<IPin *>(this);
  } else if (iid == IID_IMemInputPin && m_dir == PINDIR_INPUT) {
    *object = static_cast<IMemInputPin *>(this);
  } else {
    *object = m_filter->pinInterface(this, iid);
  }
  if (!*object) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG CBasePin::AddRef() { return m_filter->AddRef(); }

ULONG CBasePin::Release() { return m_filter->Release(); }

HRESULT CBasePin::Connect(IPin *receivePin, const AM_MEDIA_TYPE *mt) {
  if (!receivePin) return E_POINTER;
  if (m_dir != PINDIR_OUTPUT) return VFW_E_INVALID_DIRECTION;
  if (isConnected()) return VFW_E_ALREADY_CONNECTED;
  if (m_filter->state() != State_Stopped) return VFW_E_NOT_STOPPED;
  PIN_DIRECTION peerDir;
  if (FAILED(receivePin->QueryDirection(&peerDir)) || peerDir != PINDIR_INPUT)
    return VFW_E_INVALID_DIRECTION;
  // A complete type gets a single attempt and its own error code. Otherwise this pin's types are
  // tried before the receiver's, and all failures end up as VFW_E_CANNOT_CONNECT.
  if (fullySpecified(mt)) return tryConnect(receivePin, *mt);
  if (SUCCEEDED(tryTypesOf(this, receivePin, mt))) return S_OK;
  if (SUCCEEDED(tryTypesOf(receivePin, receivePin, mt))) return S_OK;
  return VFW_E_CANNOT_CONNECT;
}

// source only supplies the candidate types; the connection itself runs from this pin to receivePin
// either way. The first type that connects ends the search.
HRESULT CBasePin::tryTypesOf(IPin *source, IPin *receivePin, const AM_MEDIA_TYPE *partial) {
  ComPtr<IEnumMediaTypes> types;
  if (FAILED(source->EnumMediaTypes(types.put())) || !types) return E_FAIL;
  AM_MEDIA_TYPE *mt = nullptr;
  ULONG fetched = 0;
  while (types->Next(1, &mt, &fetched) == S_OK && fetched == 1) {
    const bool fits = MediaTypeMatchesPartial(*mt, partial);
    const HRESULT hr = fits ? tryConnect(receivePin, *mt) : E_FAIL;
    // The enumerator hands over each type, so it is freed here on every pass, after tryConnect has
    // read it and before the early return.
    DeleteMediaType(mt);
    if (SUCCEEDED(hr)) return hr;
  }
  return E_FAIL;
}

HRESULT CBasePin::tryConnect(IPin *receivePin, const AM_MEDIA_TYPE &mt) {
  const CMediaType type(mt);
  if (m_filter->checkMediaType(this, type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
  {
    // The lock covers only the assignment. The mutex is not recursive, so a receiver that asks
    // this pin for ConnectedTo or ConnectionMediaType during ReceiveConnection would deadlock if
    // it were still held.
    std::lock_guard lock(m_lock);
    m_connected = receivePin;
    m_mt = type;
  }
  HRESULT hr = receivePin->ReceiveConnection(this, &type);
  if (SUCCEEDED(hr)) {
    std::lock_guard lock(m_lock);
    // Samples travel through IMemInputPin, so a peer that accepts the connection but lacks that
    // interface still fails it.
    m_connectedInput = m_connected.as<IMemInputPin>(IID_IMemInputPin);
    if (!m_connectedInput) hr = E_NOINTERFACE;
  }
  if (SUCCEEDED(hr)) hr = m_filter->completeConnect(this, receivePin);
  if (FAILED(hr)) {
    receivePin->Disconnect();
    clearConnection();
    return hr;
  }
  return S_OK;
}

// The input side's half of tryConnect. A null type is an error here, because the connecting pin
// has to have chosen one by now.
HRESULT CBasePin::ReceiveConnection(IPin *connector, const AM_MEDIA_TYPE *mt) {
  if (!connector || !mt) return E_POINTER;
  if (m_dir != PINDIR_INPUT) return VFW_E_INVALID_DIRECTION;
  if (isConnected()) return VFW_E_ALREADY_CONNECTED;
  if (m_filter->state() != State_Stopped) return VFW_E_NOT_STOPPED;
  const CMediaType type(*mt);
  if (m_filter->checkMediaType(this, type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
  {
    std::lock_guard lock(m_lock);
    m_connected = connector;
    m_mt = type;
  }
  // The hook runs once peer and type are recorded, so it can read both from the pin; if it fails,
  // the pin goes back to unconnected.
  const HRESULT hr = m_filter->completeConnect(this, connector);
  if (FAILED(hr)) clearConnection();
  return hr;
}

// Clears this side only; the peer keeps its pointer until its own Disconnect is called. An
// unconnected pin gives S_FALSE, which still counts as success.
HRESULT CBasePin::Disconnect() {
  if (m_filter->state() != State_Stopped) return VFW_E_NOT_STOPPED;
  if (!isConnected()) return S_FALSE;
  // Must come before clearConnection, so that the hook can still see the peer and the media type.
  m_filter->breakConnect(this);
  clearConnection();
  return S_OK;
}

void CBasePin::clearConnection() {
  std::lock_guard lock(m_lock);
  m_connected.reset();
  m_connectedInput.reset();
  m_mt = CMediaType();
}

HRESULT CBasePin::ConnectedTo(IPin **pin) {
  if (!pin) return E_POINTER;
  // The lock stays held until the caller's reference is taken; otherwise another thread could
  // disconnect and release the peer in between.
  std::lock_guard lock(m_lock);
  *pin = m_connected.get();
  if (!*pin) return VFW_E_NOT_CONNECTED;
  (*pin)->AddRef();
  return S_OK;
}

HRESULT CBasePin::ConnectionMediaType(AM_MEDIA_TYPE *mt) {
  if (!mt) return E_POINTER;
  std::lock_guard lock(m_lock);
  if (!m_connected) {
    *mt = AM_MEDIA_TYPE();
    return VFW_E_NOT_CONNECTED;
  }
  // The caller owns the copy and has to free its format block.
  return CopyMediaType(mt, &m_mt) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBasePin::QueryPinInfo(PIN_INFO *info) {
  if (!info) return E_POINTER;
  info->pFilter = m_filter;
  m_filter->AddRef();
  info->dir = m_dir;
  CopyName(info->achName, MAX_PIN_NAME, m_name);
  return S_OK;
}

HRESULT CBasePin::QueryDirection(PIN_DIRECTION *dir) {
  if (!dir) return E_POINTER;
  *dir = m_dir;
  return S_OK;
}

HRESULT CBasePin::QueryId(char16_t **id) {
  if (!id) return E_POINTER;
  *id = AllocString(m_name);
  return *id ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBasePin::QueryAccept(const AM_MEDIA_TYPE *mt) {
  if (!mt) return E_POINTER;
  // Any answer but S_OK, failures included, becomes S_FALSE.
  return m_filter->checkMediaType(this, CMediaType(*mt)) == S_OK ? S_OK : S_FALSE;
}

HRESULT CBasePin::EnumMediaTypes(IEnumMediaTypes **types) {
  if (!types) return E_POINTER;
  std::vector<CMediaType> list;
  CMediaType mt;
  // Asks for index 0, 1, 2 and so on until the filter stops answering S_OK; the limit of 256 ends
  // the loop for a filter that never does. The enumerator works on this list, not on the live
  // filter.
  for (int i = 0; i < 256 && m_filter->getMediaType(this, i, &mt) == S_OK; ++i) list.push_back(mt);
  *types = new CEnumMediaTypes(std::move(list));
  return S_OK;
}

HRESULT CBasePin::QueryInternalConnections(IPin **, ULONG *count) {
  if (m_dir == PINDIR_INPUT && m_filter->isRenderer()) {
    // Zero pins with S_OK says the input leads to no output, while E_NOTIMPL means by convention
    // that each input feeds all outputs.
    if (count) *count = 0;
    return S_OK;
  }
  return E_NOTIMPL;
}

HRESULT CBasePin::EndOfStream() {
  if (m_dir != PINDIR_INPUT) return E_UNEXPECTED;
  if (m_flushing) return S_FALSE;
  return m_filter->endOfStream(this);
}

HRESULT CBasePin::BeginFlush() {
  if (m_dir != PINDIR_INPUT) return E_UNEXPECTED;
  // Set before the hook runs, so the streaming thread's new samples are turned away while the
  // filter drops its data.
  m_flushing = true;
  return m_filter->beginFlush(this);
}

HRESULT CBasePin::EndFlush() {
  if (m_dir != PINDIR_INPUT) return E_UNEXPECTED;
  // The filter finishes its flush first; clearing the flag earlier would let samples in while it
  // is still resetting.
  const HRESULT hr = m_filter->endFlush(this);
  m_flushing = false;
  return hr;
}

HRESULT CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  if (m_dir != PINDIR_INPUT) return E_UNEXPECTED;
  return m_filter->newSegment(this, start, stop, rate);
}

HRESULT CBasePin::Receive(IMediaSample *sample) {
  if (!sample) return E_POINTER;
  // Tested before the state, so a flushing pin answers S_FALSE even when the filter is stopped.
  if (m_flushing) return S_FALSE;
  if (m_filter->state() == State_Stopped) return VFW_E_WRONG_STATE;
  return m_filter->receive(this, sample);
}

HRESULT CBasePin::ReceiveCanBlock() { return S_OK; }

bool CBasePin::isConnected() const {
  std::lock_guard lock(m_lock);
  return bool(m_connected);
}

ComPtr<IPin> CBasePin::connectedPin() const {
  std::lock_guard lock(m_lock);
  // The returned copy takes its reference before the lock is released.
  return m_connected;
}

CMediaType CBasePin::mediaType() const {
  std::lock_guard lock(m_lock);
  return m_mt;
}

HRESULT CBasePin::deliver(IMediaSample *sample) {
  ComPtr<IMemInputPin> input;
  {
    std::lock_guard lock(m_lock);
    // The copy keeps the peer alive during the call, which runs without the lock because a paused
    // renderer can block in Receive for a long time.
    input = m_connectedInput;
  }
  return input ? input->Receive(sample) : S_OK;
}

HRESULT CBasePin::deliverEndOfStream() {
  const ComPtr<IPin> peer = connectedPin();
  return peer ? peer->EndOfStream() : S_OK;
}

HRESULT CBasePin::deliverBeginFlush() {
  const ComPtr<IPin> peer = connectedPin();
  return peer ? peer->BeginFlush() : S_OK;
}

HRESULT CBasePin::deliverEndFlush() {
  const ComPtr<IPin> peer = connectedPin();
  return peer ? peer->EndFlush() : S_OK;
}

HRESULT CBasePin::deliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  const ComPtr<IPin> peer = connectedPin();
  return peer ? peer->NewSegment(start, stop, rate) : S_OK;
}
