#pragma once

#include "playback/graph/CFGFilter.h"

#include <memory>
#include <vector>

// Candidates for one decision, with a view sorted by group, merit, exactness
// and insertion order. Entries added as owned are freed by the list.
class CFGFilterList {
 public:
  CFGFilterList() = default;
  CFGFilterList(const CFGFilterList &) = delete;
  CFGFilterList &operator=(const CFGFilterList &) = delete;

  // Skips a descriptor already in the list (any group) and a system-class
  // descriptor whose class id a system-class entry of the same group has; a
  // skipped owned descriptor is freed. Returns whether it was added.
  bool AddFilter(CFGFilter *filter, int group, bool owned, bool exact);
  bool AddFilter(std::unique_ptr<CFGFilter> filter, int group, bool exact);
  void Clear();
  // The usable candidates (merit at least the lowest usable) in rank order.
  const std::vector<CFGFilter *> &SortByMerit();
  bool IsEmpty() const { return m_entries.empty(); }

 private:
  struct Entry {
    int index;
    CFGFilter *filter;
    int group;
    bool exact;
    std::unique_ptr<CFGFilter> owner;
  };
  bool duplicates(const CFGFilter *filter, int group) const;

  std::vector<Entry> m_entries;
  std::vector<CFGFilter *> m_sortedfilters;
};
