/*
 * Provides COM enumerators over snapshots: a template for lists of interface pointers and a class
 * for media types. Both take their list by value and keep a cursor that Next and Skip move
 * forward, Reset sets back to zero and Clone copies, so a clone goes on from the same place on its
 * own.
 */
#pragma once

#include "platform/dshow/Interfaces.h"

#include <vector>

// A snapshot enumerator over a list of interface pointers (pins, filters): the
// list is copied at creation, so the owner may change while it is walked.
template <class Enum, class Item, const IID &kIid>
class CEnumList final : public CUnknown, public Enum {
 public:
  explicit CEnumList(std::vector<ComPtr<Item>> items) : m_items(std::move(items)) {}
  SNV_DECLARE_IUNKNOWN(Enum)

  HRESULT Next(ULONG count, Item **out, ULONG *fetched) override {
    if (!out) return E_POINTER;
    ULONG n = 0;
    while (n < count && m_pos < m_items.size()) {
      // The snapshot keeps its own reference, so the caller needs one more for each pointer it
      // receives.
      out[n] = m_items[m_pos++].get();
      out[n++]->AddRef();
    }
    if (fetched) *fetched = n;
    // With 3 items, Next(2) gives 2 and S_OK; a second Next(2) gives 1 and S_FALSE.
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    m_pos = std::min<size_t>(m_items.size(), m_pos + count);
    return m_pos < m_items.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_pos = 0;
    return S_OK;
  }
  HRESULT Clone(Enum **out) override {
    if (!out) return E_POINTER;
    auto *copy = new CEnumList(m_items);
    copy->m_pos = m_pos;
    *out = copy;
    return S_OK;
  }

 protected:
  void *getInterface(REFIID iid) override {
    return iid == kIid ? static_cast<Enum *>(this) : nullptr;
  }

 private:
  std::vector<ComPtr<Item>> m_items;
  size_t m_pos = 0;
};

using CEnumPins = CEnumList<IEnumPins, IPin, IID_IEnumPins>;
using CEnumFilters = CEnumList<IEnumFilters, IBaseFilter, IID_IEnumFilters>;

// Enumerator over a snapshot of media types.
class CEnumMediaTypes final : public CUnknown, public IEnumMediaTypes {
 public:
  explicit CEnumMediaTypes(std::vector<CMediaType> types) : m_types(std::move(types)) {}
  SNV_DECLARE_IUNKNOWN(IEnumMediaTypes)

  HRESULT Next(ULONG count, AM_MEDIA_TYPE **out, ULONG *fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumMediaTypes **out) override;

 protected:
  void *getInterface(REFIID iid) override;

 private:
  std::vector<CMediaType> m_types;
  size_t m_pos = 0;
};
