#pragma once

#include "platform/dshow/Interfaces.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A 32-bit filter merit on the 64-bit scale the graph builder ranks by.
constexpr uint64_t MeritToMerit64(uint64_t merit) { return merit << 16; }

// Candidates below this merit never take part in a decision.
inline constexpr uint64_t kLowestUsableMerit = MeritToMerit64(0x200001);
// Where the player's video and audio merits start.
inline constexpr uint64_t kPreferredMerit = MeritToMerit64(0x800000);
// Enabled built-in splitters and decoders: above anything the system offers.
inline constexpr uint64_t kAboveSystemMerit = MeritToMerit64(0x100000000);

// How to make one filter and when it is worth trying: class id, merit, name and
// the (major, subtype) pairs it takes, held as a flat list major, subtype, ...
class CFGFilter {
 public:
  CFGFilter(const CLSID &clsid, uint64_t merit, QString name);
  virtual ~CFGFilter() = default;
  CFGFilter(const CFGFilter &) = delete;
  CFGFilter &operator=(const CFGFilter &) = delete;

  // Makes the filter object. A failure, or success without an object (the
  // factory existed but could not make it), leaves *filter empty.
  virtual HRESULT CreateInstance(ComPtr<IBaseFilter> *filter) = 0;

  // Drops the owned pairs; a shared list is only let go.
  void ClearTypes();
  // Uses a list that outlives the descriptor, without copying or owning it.
  void UseTypeList(const std::vector<GUID> *types);
  void AppendType(const GUID &major, const GUID &subtype);
  void CopyTypes(const std::vector<GUID> &types);
  const std::vector<GUID> &Types() const { return *m_types; }

  const CLSID &Clsid() const { return m_clsid; }
  uint64_t Merit() const { return m_merit; }
  void ChangeMerit(uint64_t merit) { m_merit = merit; }
  const QString &FilterName() const { return m_name; }

  // Whether any pair of the descriptor matches any media type the enumerator
  // offers: exactly (both GUIDs given and equal) or loosely (a null GUID on either
  // side, or the majors or the subtypes equal). No pairs accept nothing.
  bool AcceptsTypes(IEnumMediaTypes *types, bool exact) const;
  bool AcceptsPairs(const std::vector<std::pair<GUID, GUID>> &pinTypes, bool exact) const;

 protected:
  void setClsid(const CLSID &clsid) { m_clsid = clsid; }
  void setName(QString name) { m_name = std::move(name); }

 private:
  CLSID m_clsid;
  QString m_name;
  std::vector<GUID> m_ownTypes;
  const std::vector<GUID> *m_types = &m_ownTypes;
  uint64_t m_merit;
};
