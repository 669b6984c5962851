#include "platform/filters/AudioStopHold.h"

#include <functional>

namespace {

void forEachStopHold(IFilterGraph *graph, const std::function<void(IAudioStopHold *)> &apply) {
  ComPtr<IEnumFilters> filters;
  if (!graph || FAILED(graph->EnumFilters(filters.put())) || !filters) return;
  ComPtr<IBaseFilter> filter;
  while (filters->Next(1, filter.put(), nullptr) == S_OK) {
    if (const auto hold = filter.as<IAudioStopHold>(IID_IAudioStopHold)) apply(hold.get());
  }
}

}  // namespace

void SetGraphStopHold(IFilterGraph *graph, REFERENCE_TIME stop) {
  forEachStopHold(graph, [stop](IAudioStopHold *hold) { hold->SetStopHold(stop); });
}

void ReleaseGraphStopHold(IFilterGraph *graph) {
  forEachStopHold(graph, [](IAudioStopHold *hold) { hold->ReleaseStopHold(); });
}
