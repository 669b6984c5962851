#pragma once

#include "platform/dshow/Interfaces.h"

#include <QObject>
#include <QString>

class TdcdspBandPass;

// Owns a DSP filter ("FDDdFtr<n>") whose PCM passes through a band-pass stage
// ("FBandft<n>"), n unique per manager. Used by the conversion graphs. Main
// thread. Without the DSP filter class (not registered at start-up) the
// manager holds no filter and adding it fails.
class TdcdspManager : public QObject {
 public:
  explicit TdcdspManager(QObject *owner = nullptr);
  ~TdcdspManager() override;

  HRESULT GetFilterClassId(CLSID *clsid) const;
  // The graph's AddFilter/RemoveFilter result; E_POINTER without graph or filter.
  HRESULT AddToGraph(IFilterGraph *graph);
  HRESULT RemoveFromGraph(IFilterGraph *graph);

  const QString &FilterName() const { return m_filterName; }
  TdcdspBandPass *BandPass() const { return m_bandPass.get(); }

 private:
  QString m_filterName;
  ComPtr<IBaseFilter> m_filter;
  ComPtr<TdcdspBandPass> m_bandPass;
};
