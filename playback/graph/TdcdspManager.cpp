/*
 * Creates a DSP filter and hooks a band-pass stage into it as its PCM callback. The names of both
 * end in the same number, taken from a process-wide counter that starts at 1. When the filter
 * cannot be created, the manager still exists, and AddToGraph and RemoveFromGraph return
 * E_POINTER.
 */
#include "playback/graph/TdcdspManager.h"

#include "playback/graph/TdcdspBandPass.h"

#include "platform/dshow/ClassTable.h"
#include "platform/filters/FilterClasses.h"

#include <atomic>

namespace {
int nextManagerNumber() {
  static std::atomic<int> number{0};
  return ++number;
}
}  // namespace

TdcdspManager::TdcdspManager(QObject *owner) : QObject(owner) {
  const QString number = QString::number(nextManagerNumber());
  m_filterName = QStringLiteral("FDDdFtr") + number;
  setObjectName(m_filterName);
  m_bandPass =
      ComPtr<TdcdspBandPass>::adopt(new TdcdspBandPass(QStringLiteral("FBandft") + number));
  CoCreateInstance(CLSID_SnvDspFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   m_filter.putVoid());
  if (auto dsp = m_filter.as<IDspFilter>(IID_IDspFilter)) dsp->SetCallback(m_bandPass.get());
}

TdcdspManager::~TdcdspManager() {
  // A graph can hold its own reference and outlive the manager, so the filter is unhooked before
  // m_bandPass is released.
  if (auto dsp = m_filter.as<IDspFilter>(IID_IDspFilter)) dsp->SetCallback(nullptr);
}

// Answers from a constant, so it succeeds even when no filter was created.
HRESULT TdcdspManager::GetFilterClassId(CLSID *clsid) const {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_SnvDspFilter;
  return S_OK;
}

HRESULT TdcdspManager::AddToGraph(IFilterGraph *graph) {
  if (!graph || !m_filter) return E_POINTER;
  return graph->AddFilter(m_filter.get(), m_filterName.toStdU16String().c_str());
}

HRESULT TdcdspManager::RemoveFromGraph(IFilterGraph *graph) {
  if (!graph || !m_filter) return E_POINTER;
  return graph->RemoveFilter(m_filter.get());
}
