/*
 * Serves text properties from a list fixed at construction, searched in order, so the first of two
 * equal names wins.
 */
#include "platform/dshow/PropertyBag.h"

#include "platform/dshow/BaseFilter.h"

#include <QString>

CPropertyBag::CPropertyBag(std::vector<std::pair<std::u16string, std::u16string>> properties)
    : m_properties(std::move(properties)) {}

void *CPropertyBag::getInterface(REFIID iid) {
  return iid == IID_IPropertyBag ? static_cast<IPropertyBag *>(this) : nullptr;
}

// *value is cleared before the search, so an unknown name leaves it null. A found value is a
// separate string from AllocString, not a pointer into the bag.
HRESULT CPropertyBag::Read(const char16_t *name, char16_t **value) {
  if (!name || !value) return E_POINTER;
  *value = nullptr;
  const QString wanted = QString::fromStdU16String(name);
  for (const auto &[key, text] : m_properties) {
    if (QString::fromStdU16String(key).compare(wanted, Qt::CaseInsensitive) != 0) continue;
    *value = AllocString(text);
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  return E_INVALIDARG;
}
