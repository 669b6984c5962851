/*
 * Lists a graph's filters by asking its enumerator for one at a time until Next returns something
 * other than S_OK.
 */
#include "platform/dshow/GraphFilters.h"

std::vector<ComPtr<IBaseFilter>> GraphFilters(IFilterGraph *graph) {
  std::vector<ComPtr<IBaseFilter>> members;
  ComPtr<IEnumFilters> filters;
  if (!graph || FAILED(graph->EnumFilters(filters.put())) || !filters) return members;
  IBaseFilter *filter = nullptr;
  // Next hands over a reference, so adopt takes it without adding another.
  while (filters->Next(1, &filter, nullptr) == S_OK)
    members.push_back(ComPtr<IBaseFilter>::adopt(filter));
  return members;
}
