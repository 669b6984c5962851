/*
 * Sets or releases a stop hold across a whole graph by asking each filter for IAudioStopHold and
 * skipping those without it.
 */
#include "platform/filters/AudioStopHold.h"

#include "platform/dshow/GraphFilters.h"

#include <functional>

namespace {

void forEachStopHold(IFilterGraph *graph, const std::function<void(IAudioStopHold *)> &apply) {
  for (const ComPtr<IBaseFilter> &filter : GraphFilters(graph)) {
    // The queried reference lives in hold, so it is released once apply returns.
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
