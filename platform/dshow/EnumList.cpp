/*
 * Walks a copied list of media types for COM callers, handing out a newly created AM_MEDIA_TYPE
 * per entry and keeping its place in m_pos.
 */
#include "platform/dshow/EnumList.h"

HRESULT CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE **out, ULONG *fetched) {
  if (!out) return E_POINTER;
  ULONG n = 0;
  while (n < count && m_pos < m_types.size()) {
    AM_MEDIA_TYPE *mt = CreateMediaType(&m_types[m_pos++]);
    // Ends the batch early: entries already written stay with the caller, counted in fetched, and
    // the result is S_FALSE.
    if (!mt) break;
    out[n++] = mt;
  }
  if (fetched) *fetched = n;
  return n == count ? S_OK : S_FALSE;
}

HRESULT CEnumMediaTypes::Skip(ULONG count) {
  m_pos = std::min<size_t>(m_types.size(), m_pos + count);
  return m_pos < m_types.size() ? S_OK : S_FALSE;
}

HRESULT CEnumMediaTypes::Reset() {
  m_pos = 0;
  return S_OK;
}

HRESULT CEnumMediaTypes::Clone(IEnumMediaTypes **out) {
  if (!out) return E_POINTER;
  auto *copy = new CEnumMediaTypes(m_types);
  copy->m_pos = m_pos;
  *out = copy;
  return S_OK;
}

void *CEnumMediaTypes::getInterface(REFIID iid) {
  return iid == IID_IEnumMediaTypes ? static_cast<IEnumMediaTypes *>(this) : nullptr;
}
