#pragma once

#include "platform/dshow/Interfaces.h"

#include <functional>
#include <string>

struct SystemClass;

// One entry of a device category: what its moniker binds to and describes.
struct DeviceEntry {
  std::u16string friendlyName;
  CLSID clsid;
  // A new object with one reference, or nullptr when the device is gone.
  std::function<IUnknown *()> create;
};

// Names one filter class or one device. Binding creates a new object each
// time; the property bag gives "FriendlyName" and "CLSID".
class CDeviceMoniker final : public CUnknown, public IMoniker {
 public:
  CDeviceMoniker(std::u16string displayName, DeviceEntry entry);
  SNV_DECLARE_IUNKNOWN(IMoniker)

  // "@device:sw:{legacy filter category}\{class id}" for a class of the system table.
  static ComPtr<IMoniker> ForClass(const SystemClass &entry);
  // "@device:cm:{category}\<friendly name>" for a device of a category.
  static ComPtr<IMoniker> ForDevice(REFCLSID category, DeviceEntry device);

  HRESULT BindToObject(IBindCtx *ctx, IMoniker *left, REFIID iid, void **object) override;
  HRESULT BindToStorage(IBindCtx *ctx, IMoniker *left, REFIID iid, void **object) override;
  HRESULT GetDisplayName(IBindCtx *ctx, IMoniker *left, char16_t **name) override;
  HRESULT IsEqual(IMoniker *other) override;

 protected:
  void *getInterface(REFIID iid) override;

 private:
  std::u16string m_displayName;
  DeviceEntry m_entry;
};
