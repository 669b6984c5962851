/*
 * Decides by plain pixel arithmetic which zone the mouse is in and how far a boundary can be
 * dragged, keeping no state between calls.
 */
#include "audio_analysis/waveview/MarkGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace MarkGeometry {

Zone ZoneAt(int x, int y, int width, bool selectionOn, int selA, int selB, TWavSrtPt::Hit hit) {
  // Both margins are 10 px wide: at a width of 500, x from 0 to 9 pages back and from 490 pages
  // forward.
  const int right = width - kSideMargin - 1;
  if (x < kSideMargin) return kZonePageBack;
  if (x > right) return kZonePageForward;
  // Tested before the rows, so a selection edge wins over a mark beneath it at any height.
  if (selectionOn && (std::abs(x - selA) <= kSelectionGrip || std::abs(x - selB) <= kSelectionGrip))
    return kZoneSelectionEdge;
  if (y >= kBandTop && y <= kBandBottom) return hit.Point >= 0 ? kZoneMark : kZoneSelect;
  if (y > kBandBottom) return kZoneBelowBand;
  if (y < kTopStripY) return kZoneTopStrip;
  return kZoneSelect;
}

int LimitDragX(int x, const TWavSrtPoint &point, bool end, const DragBounds &bounds) {
  int lower = bounds.Left + 1;
  int upper = bounds.Right;
  if (!end) {
    // Ctrl lifts the neighbour's limit but not the page's or the 5 px kept from the point's own
    // other end.
    if (!bounds.Ctrl && bounds.Previous)
      lower = std::max(lower, bounds.Lrc ? bounds.Previous->BeginX + 6 : bounds.Previous->EndX + 2);
    if (point.EndInside || bounds.Lrc) upper = point.EndX - 5;
  } else {
    if (point.BeginInside) lower = point.BeginX + 5;
    if (!bounds.Ctrl && bounds.Next) upper = std::min(upper, bounds.Next->BeginX - 1);
  }
  // When the limits cross, the upper one wins: 50 and 40 give 40. std::clamp would be undefined
  // there.
  return std::min(std::max(x, lower), upper);
}

}  // namespace MarkGeometry
