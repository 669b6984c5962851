#pragma once

#include "playback/graph/CFGFilterList.h"
#include "playback/graph/FilterTables.h"
#include "playback/graph/TGnF_appsettings.h"

#include <functional>

// Builds a filter graph for a media file without relying on the system's own
// choice of filters: picks a source by protocol, check bytes, extension and
// the system classes, then connects every output onward through filters
// already in the graph, the program's filter-file tables and the system
// classes, ranked by group, merit and exactness of the type match.
// Lives for one media file; main thread only.
class CFGManager {
 public:
  explicit CFGManager(const TGnF_appsettings &settings);
  virtual ~CFGManager() = default;
  CFGManager(const CFGManager &) = delete;
  CFGManager &operator=(const CFGManager &) = delete;

  // Renders the file into the caller's graph, then removes every filter left
  // without a connected pin except the one named keepName. The result of
  // RenderFile; E_INVALIDARG when graph is not a filter graph.
  HRESULT RenderFileInto(const QString &fileName, IUnknown *graph, const QString &keepName);

  // E_FAIL for a missing file; VFW_E_CANNOT_RENDER when no source was offered;
  // else the last source's failure.
  HRESULT RenderFile(const QString &fileName);
  HRESULT Connect(IPin *out, IPin *in);
  HRESULT Render(IPin *out) { return RenderEx(out, 0, nullptr); }
  HRESULT RenderEx(IPin *out, uint32_t flags, uint32_t *context);
  // Refuses loops and a second filter of the input filter's class upstream.
  HRESULT ConnectDirect(IPin *out, IPin *in, const AM_MEDIA_TYPE *mt);
  // Connects the filter's free outputs (or to the given input pin): S_OK all,
  // S_FALSE nothing to do, VFW_S_PARTIAL_RENDER some, VFW_E_CANNOT_RENDER none.
  HRESULT ConnectFilter(IBaseFilter *filter, IPin *in);
  HRESULT ConnectOutputToFilter(IPin *out, IBaseFilter *filter);
  HRESULT ConnectOutputDirect(IPin *out, IBaseFilter *filter, const AM_MEDIA_TYPE *mt);
  // Removes everything downstream of a filter or pin; E_INVALIDARG for others.
  HRESULT TearDownDownstream(IUnknown *object);
  HRESULT IsPinDirection(IPin *pin, PIN_DIRECTION dir);
  HRESULT IsPinConnected(IPin *pin);

  // Shows progress (the candidate being tried); optional.
  std::function<void(const QString &)> statusControl;

  // The candidate sources for a file, in the list given (emptied first).
  HRESULT EnumSourceFilters(const QString &fileName, CFGFilterList &list);

 protected:
  TGnF_appsettings m_settings;
  TLt_FGFtr m_source;
  TLt_FGFtr m_transform;
  TLt_FGFtr m_override;

 private:
  HRESULT AddSourceFromDescriptor(CFGFilter *filter, const QString &fileName,
                                  const QString &filterName, ComPtr<IBaseFilter> *out);
  HRESULT ConnectThroughGraph(IPin *out, IPin *in);
  HRESULT ConnectThroughCandidates(IPin *out, IPin *in);
  void RemoveUnconnectedFilters();
  void showStatus(const QString &text);

  ComPtr<IFilterGraph> m_graph;
  ComPtr<IFilterMapper2> m_mapper;  // may be missing
  QString m_keepName;
};
