#pragma once

#include "playback/graph/CFGFilter.h"

// A filter in a filter file beside the program, made through the file's own
// class factory without any registration.
class CFGFilterFile : public CFGFilter {
 public:
  CFGFilterFile(const CLSID &clsid, uint64_t merit, QString name, QString path);

  HRESULT CreateInstance(ComPtr<IBaseFilter> *filter) override;

  const QString &Path() const { return m_path; }
  void SetPath(QString path) { m_path = std::move(path); }

 private:
  QString m_path;
};
