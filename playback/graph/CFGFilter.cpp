/*
 * Keeps a filter descriptor's media type pairs and tests them against what a pin offers. The pairs
 * are read through one pointer, which leads either to the descriptor's own list or to a shared
 * one, and is never null. AcceptsTypes gathers the pin's types and leaves the comparing to
 * AcceptsPairs.
 */
#include "playback/graph/CFGFilter.h"

CFGFilter::CFGFilter(const CLSID &clsid, uint64_t merit, QString name)
    : m_clsid(clsid), m_name(std::move(name)), m_merit(merit) {}

void CFGFilter::ClearTypes() {
  m_ownTypes.clear();
  m_types = &m_ownTypes;
}

void CFGFilter::UseTypeList(const std::vector<GUID> *types) {
  ClearTypes();
  if (types) m_types = types;
}

void CFGFilter::AppendType(const GUID &major, const GUID &subtype) {
  // A shared list is copied before the first append, so its other users do not see the new pair.
  if (m_types != &m_ownTypes) {
    m_ownTypes = *m_types;
    m_types = &m_ownTypes;
  }
  m_ownTypes.push_back(major);
  m_ownTypes.push_back(subtype);
}

void CFGFilter::CopyTypes(const std::vector<GUID> &types) {
  ClearTypes();
  m_ownTypes = types;
}

namespace {
bool isNull(const GUID &g) { return g == GUID_NULL; }

bool matches(const GUID &fm, const GUID &fs, const GUID &pm, const GUID &ps, bool exact) {
  if (exact) return !isNull(fm) && fm == pm && !isNull(fs) && fs == ps;
  // Loose matching needs only one half to agree: the same major with different subtypes is enough.
  return isNull(fm) || isNull(pm) || isNull(fs) || isNull(ps) || fm == pm || fs == ps;
}
}  // namespace

bool CFGFilter::AcceptsPairs(const std::vector<std::pair<GUID, GUID>> &pinTypes, bool exact) const {
  const std::vector<GUID> &own = *m_types;
  // Steps by whole pairs, so a trailing GUID without a partner is ignored.
  for (size_t i = 0; i + 1 < own.size(); i += 2) {
    for (const auto &[pm, ps] : pinTypes) {
      if (matches(own[i], own[i + 1], pm, ps, exact)) return true;
    }
  }
  return false;
}

bool CFGFilter::AcceptsTypes(IEnumMediaTypes *types, bool exact) const {
  std::vector<std::pair<GUID, GUID>> pinTypes;
  if (types) {
    types->Reset();
    AM_MEDIA_TYPE *mt = nullptr;
    while (types->Next(1, &mt, nullptr) == S_OK) {
      pinTypes.emplace_back(mt->majortype, mt->subtype);
      // Next hands over each media type, so it is freed once its two GUIDs are copied.
      DeleteMediaType(mt);
    }
  }
  return AcceptsPairs(pinTypes, exact);
}
