/*
 * Describes filters known to the system and creates them through COM. A descriptor starts from a
 * class id, a display name or a moniker; the last two take their friendly name and class id from
 * the moniker's property bag. CreateInstance prefers the moniker and uses the class id only when
 * there is none.
 */
#include "playback/graph/CFGFilterRegistry.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/Monikers.h"
#include "platform/dshow/SystemRegistry.h"

#include <cstdlib>

namespace {
const QString kInstances =
    QStringLiteral("CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance");

// Takes over the text: it is copied and then freed, so the caller's pointer is dead afterwards.
// Null gives an empty string.
QString takeString(char16_t *text) {
  const QString out = text ? QString::fromStdU16String(text) : QString();
  std::free(text);
  return out;
}

// The class's name: its entry's default value, else the friendly name of the
// filter-category instance that names it.
QString registryName(const CLSID &clsid) {
  const QString id = GuidToString(clsid);
  QString name;
  if (SystemRegistry::ReadString(QStringLiteral("CLSID\\") + id, QString(), &name)) return name;
  if (!SystemRegistry::KeyExists(kInstances) ||
      SystemRegistry::KeyExists(kInstances + QLatin1Char('\\') + id))
    return name;
  for (const QString &instance : SystemRegistry::SubKeys(kInstances)) {
    const QString key = kInstances + QLatin1Char('\\') + instance;
    QString value;
    if (SystemRegistry::ReadString(key, QStringLiteral("CLSID"), &value) &&
        value.compare(id, Qt::CaseInsensitive) == 0) {
      SystemRegistry::ReadString(key, QStringLiteral("FriendlyName"), &name);
      // The first instance with this class id ends the search, even if it has no friendly name.
      break;
    }
  }
  return name;
}
}  // namespace

CFGFilterRegistry::CFGFilterRegistry(const CLSID &clsid, uint64_t merit, QString name)
    : CFGFilter(clsid, merit, std::move(name)) {}

std::unique_ptr<CFGFilterRegistry> CFGFilterRegistry::CreateByClsid(const CLSID &clsid,
                                                                    uint64_t merit) {
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<CFGFilterRegistry>(
      new CFGFilterRegistry(clsid, merit, registryName(clsid)));
}

std::unique_ptr<CFGFilterRegistry> CFGFilterRegistry::CreateByName(const QString &displayName,
                                                                   uint64_t merit) {
  // Starts without a class id. If the display name cannot be parsed, the descriptor is still
  // returned, but CreateInstance then fails with E_FAIL.
  std::unique_ptr<CFGFilterRegistry> f(new CFGFilterRegistry(GUID_NULL, merit, QString()));
  f->m_displayName = displayName;
  ComPtr<IBindCtx> ctx;
  CreateBindCtx(0, ctx.put());
  ULONG eaten = 0;
  if (SUCCEEDED(MkParseDisplayName(ctx.get(), displayName.toStdU16String().c_str(), &eaten,
                                   f->m_moniker.put())))
    f->readPropertyBag();
  return f;
}

std::unique_ptr<CFGFilterRegistry> CFGFilterRegistry::CreateByMoniker(IMoniker *moniker,
                                                                      uint64_t merit) {
  std::unique_ptr<CFGFilterRegistry> f(new CFGFilterRegistry(GUID_NULL, merit, QString()));
  f->m_moniker = moniker;
  if (!moniker) return f;
  char16_t *name = nullptr;
  if (SUCCEEDED(moniker->GetDisplayName(nullptr, nullptr, &name))) {
    f->m_displayName = takeString(name);
    // The display name stands in as the filter name until readPropertyBag finds a friendly one, so
    // this has to come first.
    f->setName(f->m_displayName);
  }
  f->readPropertyBag();
  return f;
}

// Needs a moniker to be set. Whatever the bag does not supply keeps its earlier value.
void CFGFilterRegistry::readPropertyBag() {
  ComPtr<IPropertyBag> bag;
  if (FAILED(m_moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.putVoid())) || !bag)
    return;
  char16_t *text = nullptr;
  if (SUCCEEDED(bag->Read(u"FriendlyName", &text))) setName(takeString(text));
  // takeString has freed the old text, so the pointer is cleared before it is used again.
  text = nullptr;
  GUID clsid;
  // A class id that is not GUID text leaves the descriptor without one.
  if (SUCCEEDED(bag->Read(u"CLSID", &text)) && GuidFromString(takeString(text), &clsid))
    setClsid(clsid);
}

HRESULT CFGFilterRegistry::CreateInstance(ComPtr<IBaseFilter> *filter) {
  // Emptied first, so no earlier filter survives in the caller's pointer when creation fails.
  filter->reset();
  if (m_moniker) {
    if (FAILED(m_moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, filter->putVoid())) ||
        !*filter) {
      filter->reset();
      // A failed bind still returns S_OK, so callers must test the pointer as well as the result.
      return S_OK;
    }
    CLSID clsid;
    // The descriptor's class id can change here, and later duplicate checks in a filter list
    // compare the new one.
    if (SUCCEEDED((*filter)->GetClassID(&clsid))) setClsid(clsid);
    return S_OK;
  }
  if (Clsid() == GUID_NULL) return E_FAIL;
  const HRESULT hr =
      CoCreateInstance(Clsid(), nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter->putVoid());
  // Reduces every failure to E_FAIL and every success code to S_OK, so the detailed COM code does
  // not reach the caller.
  return FAILED(hr) ? E_FAIL : S_OK;
}
