/*
 * Makes a filter from its class id alone: CreateByClsid looks up the name, and CreateInstance has
 * COM create the object.
 */
#include "playback/CFGFilterRegistry.h"

#include "platform/dshow/ClassTable.h"

CFGFilterRegistry::CFGFilterRegistry(const CLSID &clsid, uint64_t merit, QString name)
    : CFGFilter(clsid, merit, std::move(name)) {}

std::unique_ptr<CFGFilterRegistry> CFGFilterRegistry::CreateByClsid(const CLSID &clsid,
                                                                    uint64_t merit) {
  SystemClass entry;
  QString name;
  // A class the table lacks still gets an entry, with an empty name.
  if (FindSystemClass(clsid, &entry)) name = QString::fromStdU16String(entry.name);
  return std::unique_ptr<CFGFilterRegistry>(new CFGFilterRegistry(clsid, merit, name));
}

HRESULT CFGFilterRegistry::CreateInstance(ComPtr<IBaseFilter> *filter) {
  filter->reset();
  if (Clsid() == GUID_NULL) return E_FAIL;
  const HRESULT hr =
      CoCreateInstance(Clsid(), nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter->putVoid());
  // Every failure code becomes E_FAIL, and other success codes become S_OK.
  return FAILED(hr) ? E_FAIL : S_OK;
}
