#pragma once

#include "playback/graph/FilterLoader.h"

#include "platform/dshow/ClassTable.h"

#include <QStringList>

// Small views of a real graph for the graph tests.
namespace GraphProbe {

// The program folder the build fills, and the filter library in it.
inline const QString kProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR);
inline const QString kFilterFile = kProgramDir + "/system/buildin filters/sonvera-filters.so";

inline ComPtr<IFilterGraph2> newGraph() {
  ComPtr<IFilterGraph2> graph;
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                   graph.putVoid());
  return graph;
}

// The graph's filter names in its order, a source's file-name suffix cut off.
inline QStringList filterNames(IFilterGraph *graph) {
  QStringList names;
  ComPtr<IEnumFilters> e;
  graph->EnumFilters(e.put());
  ComPtr<IBaseFilter> f;
  while (e->Next(1, f.put(), nullptr) == S_OK)
    names << QueryFilterName(f.get()).section(" , ", 0, 0);
  return names;
}

inline ComPtr<IBaseFilter> filterNamed(IFilterGraph *graph, const QString &name) {
  ComPtr<IBaseFilter> filter;
  graph->FindFilterByName(name.toStdU16String().c_str(), filter.put());
  return filter;
}

// "owner.pin" of the pin's peer, or "-" when unconnected.
inline QString peerOf(IPin *pin) {
  ComPtr<IPin> peer;
  if (!pin || FAILED(pin->ConnectedTo(peer.put())) || !peer) return QStringLiteral("-");
  return QueryFilterName(OwnerFilterOfPin(peer.get()).get()) + '.' + QueryPinName(peer.get());
}

// Every pin of the filter as "pin>peer", in the filter's order.
inline QStringList pinLinks(IBaseFilter *filter) {
  QStringList links;
  ComPtr<IEnumPins> e;
  if (!filter || FAILED(filter->EnumPins(e.put()))) return links;
  ComPtr<IPin> pin;
  while (e->Next(1, pin.put(), nullptr) == S_OK)
    links << QueryPinName(pin.get()) + '>' + peerOf(pin.get());
  return links;
}

}  // namespace GraphProbe
