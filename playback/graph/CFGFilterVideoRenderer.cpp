/*
 * Creates a video renderer by class id through COM, unless the class is on a short refusal list,
 * and registers the one type pair the renderer is offered for.
 */
#include "playback/graph/CFGFilterVideoRenderer.h"

#include "platform/dshow/ClassTable.h"

namespace {
const char *const kRefused[] = {
    "{495CF191-810D-44C7-92C5-E7D46AE00F44}",
    "{4E4834FA-22C2-40E2-9446-F77DD05D245E}",
    "{B72EBDD4-831D-440F-A656-B48F5486CD82}",
};
}  // namespace

CFGFilterVideoRenderer::CFGFilterVideoRenderer(uint64_t merit, QString name, const CLSID &clsid)
    : CFGFilter(clsid, merit, std::move(name)) {
  // GUID_NULL leaves the subtype open.
  AppendType(MEDIATYPE_Video, GUID_NULL);
}

HRESULT CFGFilterVideoRenderer::CreateInstance(ComPtr<IBaseFilter> *filter) {
  // Emptied first, so a refusal or failure leaves no older filter in the caller's pointer.
  filter->reset();
  for (const char *text : kRefused) {
    GUID refused;
    if (GuidFromString(QLatin1String(text), &refused) && refused == Clsid()) return E_FAIL;
  }
  const HRESULT hr =
      CoCreateInstance(Clsid(), nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter->putVoid());
  return FAILED(hr) ? E_FAIL : S_OK;
}
