#pragma once

#include "platform/dshow/Interfaces.h"

#include <QString>

// Owns one WAV-writer transform filter under a name for the recording graph.
class TGB_WavDestFilter {
 public:
  explicit TGB_WavDestFilter(QString name = QStringLiteral("WavDest"));

  IBaseFilter *Filter() const { return m_filter.get(); }
  const QString &Name() const { return m_name; }

 private:
  ComPtr<IBaseFilter> m_filter;
  QString m_name;
};

// Adds the wrapper's filter to the graph under the wrapper's name.
HRESULT AddFilterToGraph(const TGB_WavDestFilter &wrapper, IFilterGraph *graph);
