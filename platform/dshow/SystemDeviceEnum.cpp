/*
 * Builds monikers on demand, either from the system class table or from the lister that
 * RegisterCategory stored for the category. CreateClassEnumerator wraps the list from Monikers for
 * COM callers. No result is cached, and a category has to be registered before it is asked for, or
 * it comes back empty.
 */
#include "platform/dshow/SystemDeviceEnum.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/EnumList.h"

#include <map>
#include <mutex>

namespace {
using CEnumMonikers = CEnumList<IEnumMoniker, IMoniker, IID_IEnumMoniker>;

struct Listers {
  std::mutex lock;
  std::map<GUID, CSystemDeviceEnum::DeviceLister> byCategory;
};

// Created at first use, so registering a category does not depend on the order in which globals
// are initialised.
Listers &listers() {
  static Listers l;
  return l;
}
}  // namespace

void CSystemDeviceEnum::RegisterCategory(REFCLSID category, DeviceLister lister) {
  Listers &l = listers();
  std::lock_guard lock(l.lock);
  l.byCategory[category] = lister;
}

std::vector<ComPtr<IMoniker>> CSystemDeviceEnum::Monikers(REFCLSID category) {
  std::vector<ComPtr<IMoniker>> out;
  if (category == CLSID_LegacyAmFilterCategory) {
    for (const SystemClass &entry : SystemClasses()) {
      if (entry.create) out.push_back(CDeviceMoniker::ForClass(entry));
    }
    return out;
  }
  DeviceLister lister = nullptr;
  {
    Listers &l = listers();
    // The lock covers just the lookup. The lister runs after its release, so a slow one blocks
    // nobody and may itself call into this class.
    std::lock_guard lock(l.lock);
    auto it = l.byCategory.find(category);
    if (it != l.byCategory.end()) lister = it->second;
  }
  if (!lister) return out;
  for (DeviceEntry &device : lister()) {
    out.push_back(CDeviceMoniker::ForDevice(category, std::move(device)));
  }
  return out;
}

void *CSystemDeviceEnum::getInterface(REFIID iid) {
  return iid == IID_ICreateDevEnum ? static_cast<ICreateDevEnum *>(this) : nullptr;
}

HRESULT CSystemDeviceEnum::CreateClassEnumerator(REFCLSID category, IEnumMoniker **monikers,
                                                 uint32_t) {
  if (!monikers) return E_POINTER;
  *monikers = nullptr;
  std::vector<ComPtr<IMoniker>> found = Monikers(category);
  // S_FALSE is a success code, so a caller that tests with SUCCEEDED must also check for the null
  // enumerator.
  if (found.empty()) return S_FALSE;
  *monikers = new CEnumMonikers(std::move(found));
  return S_OK;
}
