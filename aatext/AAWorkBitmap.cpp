#include "aatext/AAWorkBitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QTransform>

#include <cmath>
#include <cstring>

QFont ScaledWorkFont(const QFont &font, int scale) {
  QFont scaled(font);
  scaled.setStyleStrategy(QFont::NoAntialias);
  scaled.setHintingPreference(QFont::PreferFullHinting);
  if (font.pixelSize() > 0)
    scaled.setPixelSize(font.pixelSize() * scale);
  else
    scaled.setPointSizeF(font.pointSizeF() * scale);
  return scaled;
}

QImage &WorkImage(int slot, QSize size) {
  struct Slot {
    std::vector<uchar> bytes;
    QImage view;
  };
  thread_local Slot pool[kWorkImageSlots];
  Slot &s = pool[std::clamp(slot, 0, kWorkImageSlots - 1)];
  if (s.view.size() != size || s.view.isNull()) {
    const int rowLength = (std::max(0, size.width()) + 3) & ~3;
    const size_t need = size_t(rowLength) * std::max(0, size.height());
    if (need == 0) {
      s.view = QImage();
      return s.view;
    }
    if (s.bytes.size() < need) s.bytes.resize(need);
    s.view =
        QImage(s.bytes.data(), size.width(), size.height(), rowLength, QImage::Format_Grayscale8);
  }
  return s.view;
}

void RenderWorkBitmap(QImage &work, const QString &text, const QFont &scaledFont, int width,
                      int height, QPoint start, int escapement) {
  if (work.width() != width || work.height() != height ||
      work.format() != QImage::Format_Grayscale8)
    work = QImage(width, height, QImage::Format_Grayscale8);
  if (work.isNull()) return;
  std::memset(work.bits(), 0, size_t(work.sizeInBytes()));
  QPainterPath path;
  path.addText(QPointF(0, QFontMetrics(scaledFont, &work).ascent()), scaledFont, text);
  QTransform place;
  place.translate(start.x(), start.y());
  if (escapement != 0) place.rotate(-escapement / 10.0);
  FillPathBinary(work, path, place);
}

namespace {

// Whether a 255 sample lies inside the ink: its four neighbours are ink too.
bool isInterior(const quint8 *above, const quint8 *row, const quint8 *below, int x, int w) {
  return x > 0 && x < w - 1 && row[x - 1] >= 254 && above[x] >= 254 && row[x + 1] == 255 &&
         below[x] == 255;
}

struct Edge {
  double x0, y0, x1, y1;
  int dir;
};

// Fills [a, b) of a row by pixel centres.
void fillSpan(quint8 *row, int width, double a, double b) {
  const int from = std::max(0, int(std::ceil(a - 0.5)));
  const int to = std::min(width, int(std::ceil(b - 0.5)));
  if (to > from) std::memset(row + from, 255, size_t(to - from));
}

}  // namespace

// Our own scan-line filler: Qt's raster engine hands large glyph fills to a
// thread pool, which costs several times the fill itself on a line of text.
// Samples are taken at pixel centres, without smoothing.
void FillPathBinary(QImage &work, const QPainterPath &path, const QTransform &place) {
  std::vector<Edge> edges;
  for (const QPolygonF &poly : path.toSubpathPolygons(place)) {
    for (qsizetype i = 0; i < poly.size(); ++i) {
      const QPointF p = poly[i];
      const QPointF q = poly[(i + 1) % poly.size()];
      if (p.y() == q.y()) continue;
      if (p.y() < q.y())
        edges.push_back({p.x(), p.y(), q.x(), q.y(), 1});
      else
        edges.push_back({q.x(), q.y(), p.x(), p.y(), -1});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.y0 < b.y0; });
  const bool winding = path.fillRule() == Qt::WindingFill;
  const int w = work.width();
  // Crossings of the active edges, kept in x order from row to row so that
  // re-sorting is nearly free.
  struct Crossing {
    double x;
    const Edge *edge;
  };
  std::vector<Crossing> active;
  size_t next = 0;
  for (int y = 0; y < work.height(); ++y) {
    const double cy = y + 0.5;
    std::erase_if(active, [cy](const Crossing &c) { return c.edge->y1 <= cy; });
    // Edges that begin and end between two sample rows never cross one.
    for (; next < edges.size() && edges[next].y0 <= cy; ++next)
      if (edges[next].y1 > cy) active.push_back({0, &edges[next]});
    if (active.empty()) {
      if (next == edges.size()) break;
      continue;
    }
    for (Crossing &c : active) {
      const Edge &e = *c.edge;
      c.x = e.x0 + (cy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
    }
    for (size_t i = 1; i < active.size(); ++i)
      for (size_t j = i; j > 0 && active[j].x < active[j - 1].x; --j)
        std::swap(active[j], active[j - 1]);
    quint8 *row = work.scanLine(y);
    int count = 0;
    double spanStart = 0;
    for (const Crossing &c : active) {
      const bool wasInside = winding ? count != 0 : (count & 1) != 0;
      count += c.edge->dir;
      const bool inside = winding ? count != 0 : (count & 1) != 0;
      if (!wasInside && inside) spanStart = c.x;
      if (wasInside && !inside) fillSpan(row, w, spanStart, c.x);
    }
  }
}

void DilateOutline(QImage &work, int radius) {
  const int w = work.width();
  const int h = work.height();
  if (w <= 0 || h <= 0) return;
  // Edge samples are judged on the original picture (the scan's markers never
  // change that judgement), spread along each row, then down each column with
  // a sliding count: the union of the squares in linear time. The buffers are
  // kept between calls: fresh ones cost more in page faults than the work.
  thread_local std::vector<quint8> across;
  thread_local std::vector<char> rowUsed;
  thread_local std::vector<quint16> count;
  across.assign(size_t(w) * h, 0);
  rowUsed.assign(size_t(h), 0);
  for (int y = 1; y < h - 1; ++y) {
    const quint8 *above = work.constScanLine(y - 1);
    const quint8 *row = work.constScanLine(y);
    const quint8 *below = work.constScanLine(y + 1);
    quint8 *out = &across[size_t(y) * w];
    int filledTo = 0;  // samples before this index are already marked
    for (int x = 0; x < w; ++x) {
      if (row[x] != 255 || isInterior(above, row, below, x, w)) continue;
      const int from = std::max(filledTo, x - radius);
      const int to = std::min(w, x + radius + 1);
      if (to > from) std::memset(out + from, 1, size_t(to - from));
      filledTo = std::max(filledTo, to);
      rowUsed[size_t(y)] = 1;
    }
  }
  count.assign(size_t(w), 0);
  const auto addRow = [&](int y, int sign) {
    if (y < 0 || y >= h || !rowUsed[size_t(y)]) return;
    const quint8 *a = &across[size_t(y) * w];
    quint16 *c = count.data();
    if (sign > 0)
      for (int x = 0; x < w; ++x) c[x] = quint16(c[x] + a[x]);
    else
      for (int x = 0; x < w; ++x) c[x] = quint16(c[x] - a[x]);
  };
  for (int y = 0; y < std::min(h, radius); ++y) addRow(y, 1);
  for (int y = 0; y < h; ++y) {
    addRow(y + radius, 1);
    addRow(y - radius - 1, -1);
    quint8 *row = work.scanLine(y);
    const quint16 *c = count.data();
    for (int x = 0; x < w; ++x) {
      const quint8 v = row[x];
      if ((v == 0 && c[x] > 0) || v == 60 || v == 254) row[x] = 255;
    }
  }
}

void DownSample(const QImage &work, int scale, int width, int height, int rowLength,
                std::vector<quint8> &mask) {
  mask.assign(size_t(rowLength) * height, 0);
  for (int y = 0; y < height; ++y) {
    quint8 *out = mask.data() + size_t(y) * rowLength;
    const quint8 *r0 = work.constScanLine(y * scale);
    if (scale == 1) {
      std::copy(r0, r0 + width, out);
      continue;
    }
    const quint8 *r1 = work.constScanLine(y * scale + 1);
    if (scale == 2) {
      for (int x = 0, c = 0; x < width; ++x, c += 2)
        out[x] = quint8((r0[c] + r0[c + 1] + r1[c] + r1[c + 1]) >> 2);
      continue;
    }
    const quint8 *r2 = work.constScanLine(y * scale + 2);
    if (scale == 3) {
      for (int x = 0, c = 0; x < width; ++x, c += 3)
        out[x] = quint8((r0[c] + r0[c + 1] + (r0[c + 2] >> 1) + r1[c] + r1[c + 1] + r1[c + 2] +
                         (r2[c] >> 1) + r2[c + 1] + r2[c + 2]) >>
                        3);
      continue;
    }
    const quint8 *r3 = work.constScanLine(y * scale + 3);
    for (int x = 0, c = 0; x < width; ++x, c += 4) {
      int sum = 0;
      for (int i = 0; i < 4; ++i) sum += r0[c + i] + r1[c + i] + r2[c + i] + r3[c + i];
      out[x] = quint8(sum >> 4);
    }
  }
}
