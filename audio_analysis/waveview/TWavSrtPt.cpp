/*
 * Decides which sentence mark a mouse column belongs to. BuildHitTable fills one owner table for
 * begins and one for ends from Points, and HitAt compares the two; owners are indices into Points,
 * so changing Points calls for a rebuild.
 */
#include "audio_analysis/waveview/TWavSrtPt.h"

#include <algorithm>
#include <cstdlib>

void TWavSrtPt::Clear() {
  Points.clear();
  m_beginOwner.clear();
  m_endOwner.clear();
}

void TWavSrtPt::claim(std::vector<int> &owners, int point, int x, bool laterWinsTies) {
  const int width = int(owners.size());
  for (int c = std::max(x - kReach, 0); c <= std::min(x + kReach, width - 1); ++c) {
    const int owner = owners[c];
    if (owner >= 0) {
      const TWavSrtPoint &other = Points[owner];
      // The table passed in, told by its address, decides which edge is compared. Begins at 100
      // and 120 are both 10 away from column 110, and the earlier row keeps it.
      const int otherX = &owners == &m_beginOwner ? other.BeginX : other.EndX;
      const int mine = std::abs(c - x);
      const int theirs = std::abs(c - otherX);
      if (theirs < mine || (theirs == mine && !laterWinsTies)) continue;
    }
    owners[c] = point;
  }
}

void TWavSrtPt::BuildHitTable(int width, bool withEnds) {
  m_withEnds = withEnds;
  m_beginOwner.assign(std::max(width, 0), -1);
  m_endOwner.assign(std::max(width, 0), -1);
  for (int i = 0; i < int(Points.size()); ++i) {
    if (Points[i].BeginInside) claim(m_beginOwner, i, Points[i].BeginX, false);
    if (withEnds && Points[i].EndInside) claim(m_endOwner, i, Points[i].EndX, true);
  }
}

TWavSrtPt::Hit TWavSrtPt::HitAt(int x) const {
  if (x < 0 || x >= int(m_beginOwner.size())) return {};
  const int begin = m_beginOwner[x];
  const int end = m_withEnds ? m_endOwner[x] : -1;
  if (end < 0) return {begin, false};
  if (begin < 0) return {end, true};
  const int toBegin = std::abs(x - Points[begin].BeginX);
  const int endX = Points[end].EndX;
  const int toEnd = std::abs(x - endX);
  // At equal distance the end wins only to its left: with both marks at 100, column 95 gives the
  // end and 105 the begin.
  if (toEnd < toBegin || (toEnd == toBegin && x < endX)) return {end, true};
  return {begin, false};
}
