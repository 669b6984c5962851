/*
 * Turns display name text back into a moniker. MkParseDisplayName cuts the category out of the
 * text, asks CSystemDeviceEnum for that category's present monikers and returns the first whose
 * own display name matches. The bind context plays no part in the search, and CBindCtx holds no
 * state.
 */
#include "platform/dshow/Monikers.h"

#include "platform/dshow/SystemDeviceEnum.h"

#include <QString>

#include <cstdlib>

namespace {
class CBindCtx final : public CUnknown, public IBindCtx {
 public:
  SNV_DECLARE_IUNKNOWN(IBindCtx)

 protected:
  void *getInterface(REFIID iid) override {
    return iid == IID_IBindCtx ? static_cast<IBindCtx *>(this) : nullptr;
  }
};

// The category of "@device:xx:{category}\instance", or false.
bool categoryOf(const QString &text, GUID *category) {
  constexpr int kPrefix = 11;  // "@device:sw:"
  constexpr int kGuid = 38;
  if (!text.startsWith(QLatin1String("@device:"), Qt::CaseInsensitive)) return false;
  const QString kind = text.mid(8, 3).toLower();
  if (kind != QLatin1String("sw:") && kind != QLatin1String("cm:")) return false;
  // The braced id fills indexes 11 to 48, so the backslash is at 49 and at least one instance
  // character must follow, 51 in all. The length is tested first to keep the index in range.
  if (text.size() < kPrefix + kGuid + 2 || text[kPrefix + kGuid] != QLatin1Char('\\')) return false;
  return GuidFromString(text.mid(kPrefix, kGuid), category);
}

// Compares the whole name, prefix included, so a "cm:" name does not find a "sw:" moniker. A
// moniker that cannot give its name counts as no match.
bool sameName(IMoniker *moniker, const QString &name) {
  char16_t *own = nullptr;
  if (FAILED(moniker->GetDisplayName(nullptr, nullptr, &own)) || !own) return false;
  const bool same = QString::fromStdU16String(own).compare(name, Qt::CaseInsensitive) == 0;
  std::free(own);
  return same;
}
}  // namespace

HRESULT CreateBindCtx(uint32_t, IBindCtx **ctx) {
  if (!ctx) return E_POINTER;
  *ctx = new CBindCtx;
  return S_OK;
}

HRESULT MkParseDisplayName(IBindCtx *, const char16_t *name, ULONG *eaten, IMoniker **moniker) {
  if (!name || !moniker) return E_POINTER;
  *moniker = nullptr;
  if (eaten) *eaten = 0;
  const QString text = QString::fromStdU16String(name);
  GUID category;
  if (!categoryOf(text, &category)) return MK_E_SYNTAX;
  for (ComPtr<IMoniker> &m : CSystemDeviceEnum::Monikers(category)) {
    if (!sameName(m.get(), text)) continue;
    *moniker = m.detach();
    if (eaten) *eaten = ULONG(text.size());
    return S_OK;
  }
  return MK_E_NOOBJECT;
}
