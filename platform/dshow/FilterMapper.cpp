/*
 * Answers filter queries from the system class table. The caller's types become pairs, each class
 * is tested by role, merit and input types, and those that pass are returned as monikers in an
 * enumerator. They keep the table's order: merit excludes classes here but does not sort them. The
 * requested output types are not looked at.
 */
#include "platform/dshow/FilterMapper.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/DeviceMoniker.h"
#include "platform/dshow/EnumList.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
using CEnumMonikers = CEnumList<IEnumMoniker, IMoniker, IID_IEnumMoniker>;
using TypePair = std::pair<GUID, GUID>;

bool hasInput(const SystemClass &c) {
  return c.role == SystemClass::Transform || c.role == SystemClass::Renderer;
}
bool hasOutput(const SystemClass &c) {
  return c.role == SystemClass::Transform || c.role == SystemClass::FileSource;
}

// The caller's GUID_NULL always matches; the class's only when not exact.
bool guidMatches(const GUID &registered, const GUID &asked, bool exact) {
  // A class registered with GUID_NULL as subtype accepts any asked subtype, but under exact it
  // matches only when GUID_NULL is asked.
  return asked == GUID_NULL || registered == asked || (!exact && registered == GUID_NULL);
}

bool takesAny(const SystemClass &c, const std::vector<TypePair> &asked, bool exact) {
  if (asked.empty()) return true;
  // One match is enough, but major type and subtype must both match within the same two pairs.
  return std::any_of(c.inputTypes.begin(), c.inputTypes.end(), [&](const TypePair &in) {
    return std::any_of(asked.begin(), asked.end(), [&](const TypePair &a) {
      return guidMatches(in.first, a.first, exact) && guidMatches(in.second, a.second, exact);
    });
  });
}
}  // namespace

void *CFilterMapper::getInterface(REFIID iid) {
  return iid == IID_IFilterMapper2 ? static_cast<IFilterMapper2 *>(this) : nullptr;
}

HRESULT CFilterMapper::EnumMatchingFilters(
    IEnumMoniker **monikers, uint32_t, bool exactMatch, uint32_t minMerit, bool inputNeeded,
    uint32_t inputTypeCount, const GUID *inputTypes, const REGPINMEDIUM *inputMedium,
    const CLSID *inputCategory, bool render, bool outputNeeded, uint32_t, const GUID *,
    const REGPINMEDIUM *outputMedium, const CLSID *outputCategory) {
  if (!monikers) return E_POINTER;
  *monikers = nullptr;
  if (inputTypeCount && !inputTypes) return E_POINTER;
  std::vector<ComPtr<IMoniker>> found;
  if (inputMedium || inputCategory || outputMedium || outputCategory) {
    *monikers = new CEnumMonikers(std::move(found));  // nothing registers any
    return S_OK;
  }
  std::vector<TypePair> asked;
  // The count is in pairs, not GUIDs: a count of 2 reads elements 0 to 3.
  for (uint32_t i = 0; i < inputTypeCount; ++i)
    asked.emplace_back(inputTypes[2 * i], inputTypes[2 * i + 1]);
  // Asking for a type or a renderer implies an input, so file sources drop out even when
  // inputNeeded is false.
  const bool needsInput = inputNeeded || render || !asked.empty();
  for (const SystemClass &c : SystemClasses()) {
    // A class whose merit equals minMerit still passes.
    if (!c.create || c.merit < minMerit || c.role == SystemClass::Other) continue;
    if (needsInput && !hasInput(c)) continue;
    if (render && c.role != SystemClass::Renderer) continue;
    if (outputNeeded && !hasOutput(c)) continue;
    if (hasInput(c) && !takesAny(c, asked, exactMatch)) continue;
    found.push_back(CDeviceMoniker::ForClass(c));
  }
  *monikers = new CEnumMonikers(std::move(found));
  return S_OK;
}
