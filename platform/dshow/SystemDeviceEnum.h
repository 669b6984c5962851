#pragma once

#include "platform/dshow/DeviceMoniker.h"

#include <vector>

// The system device enumerator: the monikers of a category. The legacy filter
// category lists every class of the system class table; other categories
// (audio renderers, audio inputs) list what a registered lister finds now,
// so devices plugged in later appear at the next enumeration.
class CSystemDeviceEnum final : public CUnknown, public ICreateDevEnum {
 public:
  using DeviceLister = std::vector<DeviceEntry> (*)();

  // Main thread, at start-up; replaces the category's lister.
  static void RegisterCategory(REFCLSID category, DeviceLister lister);
  // The category's monikers, empty for an unknown category. Main thread.
  static std::vector<ComPtr<IMoniker>> Monikers(REFCLSID category);

  SNV_DECLARE_IUNKNOWN(ICreateDevEnum)

  HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker **monikers,
                                uint32_t flags) override;

 protected:
  void *getInterface(REFIID iid) override;
};
