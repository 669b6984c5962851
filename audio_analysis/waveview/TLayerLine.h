#pragma once

class QPainter;

// The play line: a white vertical line of the view's height at the play x.
class TLayerLine {
 public:
  void MoveTo(int x) { m_x = x; }
  int X() const { return m_x; }
  void Clear() { m_x = -1; }
  void Paint(QPainter &painter, int height) const;

 private:
  int m_x = -1;  // -1: not shown
};
