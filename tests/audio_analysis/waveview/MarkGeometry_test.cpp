/*
 * Checks the pixel arithmetic behind the sentence marks without a window or a mouse. Hand-placed
 * points go through the three decisions a mouse event needs: which mark owns a column, which zone
 * a position falls in, and how far a dragged mark may go. The expected numbers pin the exact pixel
 * where one answer turns into the next.
 */
#include "audio_analysis/waveview/MarkGeometry.h"
#include "audio_analysis/waveview/TWavSrtPt.h"

#include <gtest/gtest.h>

namespace {

using namespace MarkGeometry;

// The inside flags follow from the positions, so a test that needs a mark off the page clears its
// flag afterwards.
TWavSrtPoint point(int row, int beginX, int endX) {
  TWavSrtPoint p;
  p.Row = row;
  p.BeginX = beginX;
  p.EndX = endX;
  p.BeginInside = beginX >= kSideMargin;
  p.EndInside = endX <= 500;
  return p;
}

// A mark is found less than 20 px away: the begin at 40 answers from 21 to 59, and 60 finds
// nothing. Between two marks the nearer wins and a tie goes to the right one: 105 is 5 px from
// both 100 and 110 and belongs to the begin at 110.
TEST(TWavSrtPtTest, NearerMarkOwnsTheColumn) {
  TWavSrtPt points;
  // Row 0 ends at 100 and row 1 begins at 110: the end and the begin share columns.
  points.Points = {point(0, 40, 100), point(1, 110, 300), point(2, 320, 330)};
  points.BuildHitTable(512, true);
  struct Row {
    int x;
    int point;
    bool end;
  } rows[] = {
      {21, 0, false},  {59, 0, false}, {60, -1, false}, {81, 0, true},
      {100, 0, true},  {104, 0, true}, {105, 1, false}, {106, 1, false},
      {129, 1, false}, {301, 1, true}, {309, 1, true},  {310, 2, false},
      {311, 2, false}, {325, 2, true}, {324, 2, false}, {349, 2, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.x);
    const TWavSrtPt::Hit hit = points.HitAt(row.x);
    EXPECT_EQ(hit.Point, row.point);
    if (row.point >= 0) {
      EXPECT_EQ(hit.End, row.end);
    }
  }
  // Without end times only begins are found.
  points.BuildHitTable(512, false);
  // With the end at 100 left out, that column falls to the begin 10 px away, while 81 is 29 px
  // from it and finds nothing.
  EXPECT_EQ(points.HitAt(100).Point, 1);
  EXPECT_FALSE(points.HitAt(100).End);
  EXPECT_EQ(points.HitAt(81).Point, -1);
}

// Several rows pass a mark that must not count: the margins, the top strip and the space outside
// rows 45 to 78 win over it. The selection runs from 200 to 300, so 203 is 3 px from its edge.
TEST(MarkGeometryTest, ZonesOfTheView) {
  const TWavSrtPt::Hit mark{0, false};
  const TWavSrtPt::Hit none;
  struct Row {
    const char *name;
    int x, y;
    bool selection;
    TWavSrtPt::Hit hit;
    Zone zone;
  } rows[] = {
      {"left margin", 5, 60, false, mark, kZonePageBack},
      {"right margin", 525, 60, false, mark, kZonePageForward},
      {"band top on a mark", 100, 45, false, mark, kZoneMark},
      {"band bottom on a mark", 100, 78, false, mark, kZoneMark},
      {"band without a mark", 100, 60, false, none, kZoneSelect},
      {"below the band", 100, 79, false, mark, kZoneBelowBand},
      {"above the band", 100, 44, false, mark, kZoneSelect},
      {"top strip", 100, 8, false, mark, kZoneTopStrip},
      {"selection edge", 203, 30, true, none, kZoneSelectionEdge},
      {"selection edge when off", 203, 30, false, none, kZoneSelect},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ZoneAt(row.x, row.y, 532, row.selection, 200, 300, row.hit), row.zone);
  }
}

// The neighbours' marks at 100 and 320 and the row's own at 150 and 300 set the limits; Ctrl lifts
// the neighbours' but not the page's. An lrc begin is held by the previous begin instead: 40 + 6 =
// 46.
TEST(MarkGeometryTest, DragLimits) {
  const TWavSrtPoint previous = point(0, 40, 100);
  const TWavSrtPoint dragged = point(1, 150, 300);
  const TWavSrtPoint next = point(2, 320, 400);
  DragBounds bounds{10, 521, false, false, &previous, &next};
  struct Row {
    const char *name;
    int x;
    bool end;
    bool ctrl;
    bool lrc;
    int expected;
  } rows[] = {
      {"begin stops 2 px right of the previous end", 50, false, false, false, 102},
      {"begin with Ctrl passes it", 50, false, true, false, 50},
      {"begin with Ctrl stops at the page's left bound", 2, false, true, false, 11},
      {"begin stops 5 px before its own end", 299, false, false, false, 295},
      {"lrc begin stops 6 px right of the previous begin", 20, false, false, true, 46},
      {"end stops 5 px after its begin", 120, true, false, false, 155},
      {"end stops 1 px before the next begin", 350, true, false, false, 319},
      {"end with Ctrl goes on to the right bound", 600, true, true, false, 521},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    bounds.Ctrl = row.ctrl;
    bounds.Lrc = row.lrc;
    EXPECT_EQ(LimitDragX(row.x, dragged, row.end, bounds), row.expected);
  }
  // A previous row off the page doesn't hold the begin back.
  bounds = {10, 521, false, false, nullptr, nullptr};
  EXPECT_EQ(LimitDragX(0, dragged, false, bounds), 11);
  TWavSrtPoint endOff = dragged;
  // With its own end off the page, the begin is no longer held at 295 and can go on to the right
  // bound.
  endOff.EndInside = false;
  EXPECT_EQ(LimitDragX(600, endOff, false, bounds), 521);
}

}  // namespace
