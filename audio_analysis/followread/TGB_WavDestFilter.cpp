/*
 * Creates a TWavDestFilter, keeps it in a counted pointer for the wrapper's lifetime and registers
 * it with a graph under the stored name.
 */
#include "audio_analysis/followread/TGB_WavDestFilter.h"

#include "audio_analysis/followread/TWavDestFilter.h"

TGB_WavDestFilter::TGB_WavDestFilter(QString name)
    : m_filter(ComPtr<IBaseFilter>::adopt(new TWavDestFilter)), m_name(std::move(name)) {}

HRESULT AddFilterToGraph(const TGB_WavDestFilter &wrapper, IFilterGraph *graph) {
  if (!graph) return E_POINTER;
  return graph->AddFilter(wrapper.Filter(), wrapper.Name().toStdU16String().c_str());
}
