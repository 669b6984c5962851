#pragma once

#include "playback/CFGFilter.h"

// A filter the system knows by class id (the system class table), made without
// any filter file. Its name is the class table's; it carries no type pairs.
class CFGFilterRegistry : public CFGFilter {
 public:
  static std::unique_ptr<CFGFilterRegistry> CreateByClsid(const CLSID &clsid, uint64_t merit);

  // A null class id creates nothing (E_FAIL), as does a class the table lacks.
  HRESULT CreateInstance(ComPtr<IBaseFilter> *filter) override;

 private:
  CFGFilterRegistry(const CLSID &clsid, uint64_t merit, QString name);
};
