#pragma once

#include "audio_analysis/waveview/TWavSrtPt.h"

// Where things lie on the mark layer and how far a dragged boundary may go.
namespace MarkGeometry {

constexpr int kSideMargin = 10;
constexpr int kWaveBandHeight = 64;
constexpr int kMarkRowY = 64;
constexpr int kGlyphSize = 10;
constexpr int kBandTop = kMarkRowY - kGlyphSize - 9;  // 45
constexpr int kBandBottom = kMarkRowY + 14;           // 78
constexpr int kTopStripY = 9;                         // above it: the play strip
constexpr int kSelectionGrip = 5;

enum Zone {
  kZonePageBack = 0,
  kZonePageForward = 1,
  kZoneMark = 2,
  kZoneBelowBand = 3,
  kZoneSelect = 4,
  kZoneTopStrip = 5,
  kZoneSelectionEdge = 6,
};

// The mouse zone at (x, y) of a view `width` px wide. `selectionOn` with the
// selection's two edges lets zone 6 be found; `hit` is the mark under x.
Zone ZoneAt(int x, int y, int width, bool selectionOn, int selA, int selB, TWavSrtPt::Hit hit);

// What limits a dragged boundary.
struct DragBounds {
  int Left = 0;   // the page's left drawable bound
  int Right = 0;  // its right drawable bound
  bool Ctrl = false;
  bool Lrc = false;
  const TWavSrtPoint *Previous = nullptr;  // the row before, when it is on the page
  const TWavSrtPoint *Next = nullptr;      // the row after, when it is on the page
};

// The x a boundary of `point` may take for a mouse at `x`: the lower limit
// first, then the upper one.
int LimitDragX(int x, const TWavSrtPoint &point, bool end, const DragBounds &bounds);

}  // namespace MarkGeometry
