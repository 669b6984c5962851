/*
 * Builds monikers that stand for a filter class or a device and turns them into live objects,
 * property bags or display names on request. The two factories fill a DeviceEntry and a display
 * name; BindToObject later calls the entry's create function, while BindToStorage uses only the
 * stored friendly name and class id. The display name also serves as identity, since IsEqual
 * compares those strings and nothing else.
 */
#include "platform/dshow/DeviceMoniker.h"

#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/ClassTable.h"
#include "platform/dshow/PropertyBag.h"

#include <QString>

#include <cstdlib>

namespace {
std::u16string displayName(const char *kind, REFCLSID category, const QString &instance) {
  return (QStringLiteral("@device:%1:").arg(QLatin1String(kind)) + GuidToString(category) +
          QLatin1Char('\\') + instance)
      .toStdU16String();
}
}  // namespace

CDeviceMoniker::CDeviceMoniker(std::u16string displayName, DeviceEntry entry)
    : m_displayName(std::move(displayName)), m_entry(std::move(entry)) {}

ComPtr<IMoniker> CDeviceMoniker::ForClass(const SystemClass &entry) {
  // The closure below captures this copy, so binding does not depend on the table entry staying
  // alive.
  const CLSID clsid = entry.clsid;
  // Created through the table at bind time, so a class replaced since still binds.
  DeviceEntry device{entry.name, clsid, [clsid]() -> IUnknown * {
                       IUnknown *object = nullptr;
                       CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                        reinterpret_cast<void **>(&object));
                       return object;
                     }};
  return ComPtr<IMoniker>::adopt(new CDeviceMoniker(
      displayName("sw", CLSID_LegacyAmFilterCategory, GuidToString(clsid)), std::move(device)));
}

ComPtr<IMoniker> CDeviceMoniker::ForDevice(REFCLSID category, DeviceEntry device) {
  // Taken out before the move: the order in which arguments are evaluated is not fixed, so reading
  // friendlyName beside std::move(device) could find it emptied.
  const QString instance = QString::fromStdU16String(device.friendlyName);
  return ComPtr<IMoniker>::adopt(
      new CDeviceMoniker(displayName("cm", category, instance), std::move(device)));
}

void *CDeviceMoniker::getInterface(REFIID iid) {
  return iid == IID_IMoniker ? static_cast<IMoniker *>(this) : nullptr;
}

HRESULT CDeviceMoniker::BindToObject(IBindCtx *, IMoniker *, REFIID iid, void **object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IUnknown *created = m_entry.create ? m_entry.create() : nullptr;
  if (!created) return E_FAIL;
  // A successful QueryInterface adds a reference for the caller, so the one from create() is
  // dropped either way.
  const HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

HRESULT CDeviceMoniker::BindToStorage(IBindCtx *, IMoniker *, REFIID iid, void **object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IID_IPropertyBag) return E_NOINTERFACE;
  *object = static_cast<IPropertyBag *>(
      new CPropertyBag({{u"FriendlyName", m_entry.friendlyName},
                        {u"CLSID", GuidToString(m_entry.clsid).toStdU16String()}}));
  return S_OK;
}

HRESULT CDeviceMoniker::GetDisplayName(IBindCtx *, IMoniker *, char16_t **name) {
  if (!name) return E_POINTER;
  *name = AllocString(m_displayName);
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDeviceMoniker::IsEqual(IMoniker *other) {
  if (!other) return S_FALSE;
  char16_t *name = nullptr;
  // The other moniker may be of another class, so it is asked for its name through the interface;
  // a failed or missing name counts as unequal.
  if (FAILED(other->GetDisplayName(nullptr, nullptr, &name)) || !name) return S_FALSE;
  const bool same = QString::fromStdU16String(name).compare(
                        QString::fromStdU16String(m_displayName), Qt::CaseInsensitive) == 0;
  std::free(name);
  return same ? S_OK : S_FALSE;
}
