/*
 * Keeps the list of classes that can be created by id and creates objects from it. The built-in
 * entries are added when the table is first used, and RegisterSystemClass adds or replaces others.
 * CoCreateInstance looks up an entry, calls its create function and asks the new object for the
 * wanted interface. One mutex guards the list, and readers get copies, so no caller holds a
 * pointer into it.
 */
#include "platform/dshow/ClassTable.h"

#include "platform/dshow/AsyncReader.h"
#include "platform/dshow/CaptureGraphBuilder.h"
#include "platform/dshow/FileWriter.h"
#include "platform/dshow/FilterGraph.h"
#include "platform/dshow/FilterMapper.h"
#include "platform/dshow/InfTee.h"
#include "platform/dshow/NullRenderer.h"
#include "platform/dshow/SampleGrabber.h"
#include "platform/dshow/SystemDeviceEnum.h"

#include <algorithm>
#include <mutex>

namespace {
// The cast picks one base to convert through, because a filter with several interfaces has more
// than one IUnknown base and a direct conversion would be ambiguous. The new object's first
// reference passes to the caller.
template <class T>
IUnknown *makeFilter() {
  return static_cast<IBaseFilter *>(new T);
}

IUnknown *makeFileWriter() { return static_cast<IBaseFilter *>(new CFileWriter(CFileWriter::Raw)); }
IUnknown *makeWavWriter() { return static_cast<IBaseFilter *>(new CFileWriter(CFileWriter::Wav)); }

IUnknown *makeGraph() { return static_cast<IFilterGraph2 *>(new CFilterGraph); }
IUnknown *makeCaptureBuilder() {
  return static_cast<ICaptureGraphBuilder2 *>(new CCaptureGraphBuilder);
}
IUnknown *makeMapper() { return static_cast<IFilterMapper2 *>(new CFilterMapper); }
IUnknown *makeDeviceEnum() { return static_cast<ICreateDevEnum *>(new CSystemDeviceEnum); }

struct Table {
  std::mutex lock;
  std::vector<SystemClass> entries;

  Table() {
    entries.push_back({CLSID_FilterGraph, u"Filter Graph", SystemClass::Other, 0, {}, makeGraph});
    entries.push_back({CLSID_CaptureGraphBuilder2,
                       u"Capture Graph Builder",
                       SystemClass::Other,
                       0,
                       {},
                       makeCaptureBuilder});
    entries.push_back(
        {CLSID_FilterMapper2, u"Filter Mapper2", SystemClass::Other, 0, {}, makeMapper});
    entries.push_back(
        {CLSID_SystemDeviceEnum, u"System Device Enum", SystemClass::Other, 0, {}, makeDeviceEnum});
    // MERIT_DO_NOT_USE is 0x200000, not zero, so this entry sorts ahead of the merit 0 entries
    // such as the graph, although it is added after them.
    entries.push_back({CLSID_NullRenderer,
                       u"Null Renderer",
                       SystemClass::Other,
                       MERIT_DO_NOT_USE,
                       {{GUID_NULL, GUID_NULL}},
                       makeFilter<CNullRenderer>});
    entries.push_back({CLSID_SampleGrabber,
                       u"SampleGrabber",
                       SystemClass::Other,
                       MERIT_DO_NOT_USE,
                       {{GUID_NULL, GUID_NULL}},
                       makeFilter<CSampleGrabber>});
    entries.push_back({CLSID_AsyncReader,
                       u"File Source (Async.)",
                       SystemClass::Other,
                       0,
                       {},
                       makeFilter<CAsyncReader>});
    entries.push_back({CLSID_InfTee,
                       u"Infinite Pin Tee Filter",
                       SystemClass::Other,
                       MERIT_DO_NOT_USE,
                       {{GUID_NULL, GUID_NULL}},
                       makeFilter<CInfTee>});
    entries.push_back({CLSID_FileWriter,
                       u"File writer",
                       SystemClass::Other,
                       MERIT_DO_NOT_USE,
                       {{GUID_NULL, GUID_NULL}},
                       makeFileWriter});
    // Same class as the file writer but in its Wav mode, and it lists PCM audio as its only input.
    entries.push_back({CLSID_SnvWavWriter,
                       u"WAV Writer",
                       SystemClass::Other,
                       MERIT_DO_NOT_USE,
                       {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}},
                       makeWavWriter});
  }
};

Table &table() {
  // Built on the first call, which C++ makes thread-safe, so registering works even from another
  // file's static initialiser.
  static Table t;
  return t;
}
}  // namespace

void RegisterSystemClass(const SystemClass &entry) {
  Table &t = table();
  std::lock_guard lock(t.lock);
  auto it = std::find_if(t.entries.begin(), t.entries.end(),
                         [&](const SystemClass &e) { return e.clsid == entry.clsid; });
  // Replacing in place keeps the entry's position, and with it its rank among entries of equal
  // merit. A built-in class can be replaced this way too.
  if (it != t.entries.end()) {
    *it = entry;
  } else {
    t.entries.push_back(entry);
  }
}

std::vector<SystemClass> SystemClasses() {
  Table &t = table();
  std::vector<SystemClass> out;
  {
    // The lock covers only the copy; sorting works on the caller's own list.
    std::lock_guard lock(t.lock);
    out = t.entries;
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const SystemClass &a, const SystemClass &b) { return a.merit > b.merit; });
  return out;
}

// *entry is left untouched when the id is not found.
bool FindSystemClass(REFCLSID clsid, SystemClass *entry) {
  Table &t = table();
  std::lock_guard lock(t.lock);
  for (const SystemClass &e : t.entries) {
    if (e.clsid == clsid) {
      *entry = e;
      return true;
    }
  }
  return false;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown *outer, uint32_t context, REFIID iid,
                         void **object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  // Either in-process flag is enough: 0x1 or 0x3 passes, while 0x4 alone leaves 0 after masking
  // and is refused.
  if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
  SystemClass entry;
  // Works on a copy, so create runs without the table's lock and a constructor may look up classes
  // itself. An entry without a create function counts as not registered.
  if (!FindSystemClass(clsid, &entry) || !entry.create) return REGDB_E_CLASSNOTREG;
  IUnknown *created = entry.create();
  if (!created) return E_OUTOFMEMORY;
  const HRESULT hr = created->QueryInterface(iid, object);
  // Drops the creation reference. On success the caller's reference from QueryInterface keeps the
  // object; if the interface is missing, this frees it.
  created->Release();
  return hr;
}
