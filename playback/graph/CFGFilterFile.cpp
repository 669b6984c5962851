/*
 * Remembers which file a filter lives in and loads it from there only when CreateInstance is
 * called.
 */
#include "playback/graph/CFGFilterFile.h"

#include "playback/graph/FilterLoader.h"

CFGFilterFile::CFGFilterFile(const CLSID &clsid, uint64_t merit, QString name, QString path)
    : CFGFilter(clsid, merit, std::move(name)), m_path(std::move(path)) {}

HRESULT CFGFilterFile::CreateInstance(ComPtr<IBaseFilter> *filter) {
  return LoadFilterFromFile(m_path, Clsid(), filter);
}
