/*
 * Makes COM objects from filter files by path and answers small questions about pins and filters
 * in a graph. LoadObjectFromFile looks in a process-wide list first, loads the file when it is not
 * there, and records it once an object has come out of it. The list has no lock, so callers on
 * several threads must take turns.
 */
#include "playback/graph/FilterLoader.h"

#include "platform/dshow/FilterLibrary.h"

#include <memory>
#include <vector>

namespace {
struct TREc_ExternalObject {
  QString path;
  std::shared_ptr<FilterLibrary> library;
  CLSID clsid;
};

std::vector<TREc_ExternalObject> &cache() {
  static std::vector<TREc_ExternalObject> records;
  return records;
}

std::shared_ptr<FilterLibrary> cachedLibrary(const QString &path) {
  for (const TREc_ExternalObject &r : cache()) {
    if (r.path.compare(path, Qt::CaseInsensitive) == 0) return r.library;
  }
  return nullptr;
}

QString nameOf(const char16_t *name) {
  return QString::fromUtf16(name, int(std::char_traits<char16_t>::length(name)));
}
}  // namespace

HRESULT LoadObjectFromFile(const QString &path, const CLSID &clsid, REFIID iid, void **object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  std::shared_ptr<FilterLibrary> library = cachedLibrary(path);
  const bool loadedNow = !library;
  if (loadedNow) library = FilterLibrary::load(path);
  if (!library) return E_FAIL;
  if (FAILED(library->createInstance(clsid, iid, object))) return E_FAIL;
  // Recording waits until an object exists: a file whose factory answered but made nothing still
  // gives S_OK, yet is not in the list for the next call.
  if (loadedNow && *object) cache().push_back({path, library, clsid});
  return S_OK;
}

HRESULT LoadFilterFromFile(const QString &path, const CLSID &clsid, ComPtr<IBaseFilter> *filter) {
  return LoadObjectFromFile(path, clsid, IID_IBaseFilter, filter->putVoid());
}

void FreeFilterLibraries() {
  std::vector<TREc_ExternalObject> &records = cache();
  while (!records.empty()) records.pop_back();
  FreeUnusedFilterLibraries();
}

int CachedFilterLibraries() { return int(cache().size()); }

ComPtr<IBaseFilter> OwnerFilterOfPin(IPin *pin) {
  PIN_INFO info{};
  if (!pin || FAILED(pin->QueryPinInfo(&info))) return {};
  // QueryPinInfo returns pFilter with a reference already counted; adopt takes that one over, so
  // nothing is released here.
  return ComPtr<IBaseFilter>::adopt(info.pFilter);
}

ComPtr<IBaseFilter> UpstreamFilterOf(IBaseFilter *filter, IPin *skip) {
  ComPtr<IEnumPins> pins;
  if (!filter || FAILED(filter->EnumPins(pins.put()))) return {};
  ComPtr<IPin> pin;
  while (pins->Next(1, pin.put(), nullptr) == S_OK) {
    if (pin.get() == skip) continue;
    PIN_DIRECTION dir;
    if (FAILED(pin->QueryDirection(&dir)) || dir != PINDIR_INPUT) continue;
    ComPtr<IPin> peer;
    // The first connected input decides; later inputs are not tried even if this peer names no
    // owner.
    if (SUCCEEDED(pin->ConnectedTo(peer.put())) && peer) return OwnerFilterOfPin(peer.get());
  }
  return {};
}

QString QueryFilterName(IBaseFilter *filter) {
  FILTER_INFO info{};
  if (!filter || FAILED(filter->QueryFilterInfo(&info))) return {};
  // QueryFilterInfo adds a reference to the graph it reports, which would leak without this
  // release.
  if (info.pGraph) info.pGraph->Release();
  info.achName[MAX_FILTER_NAME - 1] = 0;
  return nameOf(info.achName);
}

QString QueryPinName(IPin *pin) {
  PIN_INFO info{};
  if (!pin || FAILED(pin->QueryPinInfo(&info))) return {};
  if (info.pFilter) info.pFilter->Release();
  info.achName[MAX_PIN_NAME - 1] = 0;
  return nameOf(info.achName);
}
