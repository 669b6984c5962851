/*
 * Collects candidate filters and ranks them on demand. AddFilter turns away duplicates and drops
 * the sorted view, which SortByMerit rebuilds and then keeps. The view holds plain pointers into
 * the entries, so it is valid only until the list next changes.
 */
#include "playback/graph/CFGFilterList.h"

#include "playback/graph/CFGFilterRegistry.h"

#include <algorithm>
#include <tuple>

namespace {
// Two system descriptors in one group name the same filter: the same moniker,
// or the same (known) class id.
bool sameSystemFilter(const CFGFilterRegistry *added, const CFGFilterRegistry *listed) {
  // Compared with S_OK because IsEqual answers S_FALSE for different monikers, which SUCCEEDED
  // would accept.
  if (added->Moniker() && listed->Moniker() && added->Moniker()->IsEqual(listed->Moniker()) == S_OK)
    return true;
  return added->Clsid() != GUID_NULL && added->Clsid() == listed->Clsid();
}
}  // namespace

bool CFGFilterList::duplicates(const CFGFilter *filter, int group) const {
  const auto *registry = dynamic_cast<const CFGFilterRegistry *>(filter);
  for (const Entry &e : m_entries) {
    if (e.filter == filter) return true;
    const auto *listed = dynamic_cast<const CFGFilterRegistry *>(e.filter);
    if (registry && listed && e.group == group && sameSystemFilter(registry, listed)) return true;
  }
  return false;
}

bool CFGFilterList::AddFilter(CFGFilter *filter, int group, bool owned, bool exact) {
  std::unique_ptr<CFGFilter> owner(owned ? filter : nullptr);
  if (!filter || duplicates(filter, group)) return false;
  m_entries.push_back({int(m_entries.size()), filter, group, exact, std::move(owner)});
  m_sortedfilters.clear();
  return true;
}

bool CFGFilterList::AddFilter(std::unique_ptr<CFGFilter> filter, int group, bool exact) {
  return AddFilter(filter.release(), group, true, exact);
}

void CFGFilterList::Clear() {
  m_sortedfilters.clear();
  m_entries.clear();
}

const std::vector<CFGFilter *> &CFGFilterList::SortByMerit() {
  // A filled view is returned as it stands, so a merit changed after sorting counts only once an
  // add or Clear has emptied it.
  if (!m_sortedfilters.empty()) return m_sortedfilters;
  std::vector<const Entry *> order;
  for (const Entry &e : m_entries) order.push_back(&e);
  std::sort(order.begin(), order.end(), [](const Entry *a, const Entry *b) {
    // Inverting the merit puts the highest first in an ascending sort, and !exact puts exact
    // matches ahead of loose ones. The unique index settles remaining ties, as std::sort does not
    // keep equal items in order.
    return std::make_tuple(a->group, ~a->filter->Merit(), !a->exact, a->index) <
           std::make_tuple(b->group, ~b->filter->Merit(), !b->exact, b->index);
  });
  for (const Entry *e : order) {
    // Low-merit entries stay in the list, so IsEmpty can be false while this view is empty.
    if (e->filter->Merit() >= kLowestUsableMerit) m_sortedfilters.push_back(e->filter);
  }
  return m_sortedfilters;
}
