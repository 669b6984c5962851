#pragma once

#include <QtGlobal>

#include <vector>

// One subtitle row that touches the visible page.
struct TWavSrtPoint {
  qint32 BeginMs = 0;
  qint32 EndMs = 0;
  int BeginX = 0;
  int EndX = 0;
  int Row = -1;
  bool BeginInside = false;  // between the page's drawable bounds
  bool EndInside = false;
};

// The sentence points of the visible page and which mark owns each column:
// a mark claims the 39 columns around it, the nearer mark keeping a column two
// neighbours claim.
class TWavSrtPt {
 public:
  static constexpr int kReach = 19;

  struct Hit {
    int Point = -1;  // index into Points; -1 for none
    bool End = false;
  };

  // Columns 0..width-1; ends take part only for formats with end times.
  void BuildHitTable(int width, bool withEnds);
  Hit HitAt(int x) const;
  void Clear();

  std::vector<TWavSrtPoint> Points;

 private:
  // Ties go to the earlier row for begins, to the later one for ends.
  void claim(std::vector<int> &owners, int point, int x, bool laterWinsTies);

  std::vector<int> m_beginOwner;
  std::vector<int> m_endOwner;
  bool m_withEnds = true;
};
