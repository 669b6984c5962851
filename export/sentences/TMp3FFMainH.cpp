/*
 * Keeps a list of points, each pairing a source time with an output time, and converts times by
 * interpolating between them. After Open, the caller adds points with AddPoint, may drop doubles
 * with RemoveDuplicatePoints, and then has them measured, which fills in the times MapTime reads.
 * Byte offsets are settled when a point is added; times come later from measurePass, which walks
 * the same list once per file. MapTime searches by source time, so points must stand in ascending
 * source order.
 */
#include "export/sentences/TMp3FFMainH.h"

#include "export/mpeg/MpegFrame.h"
#include "export/mpeg/MpegReservoir.h"

#include <algorithm>
#include <cmath>

namespace {

// Points 0, 5, 10 and so on become anchors, so the windows of points 1 to 5 all begin at point 0.
constexpr int kFrameAnchorEvery = 5;

}  // namespace

bool TMp3FFMainH::Open(const QString &sourcePath, QIODevice *output) {
  ClearPoints();
  m_source.SetFileName(sourcePath);
  m_source.Measure();
  m_sourceFile.close();
  m_sourceFile.setFileName(sourcePath);
  const bool opened = m_sourceFile.open(QIODevice::ReadOnly);
  m_sourceMeasurer.SetStream(&m_sourceFile);
  m_output = output;
  return opened && m_source.DurationMs() > 0;
}

// The point's times stay at -1 until a measuring pass fills them.
qint64 TMp3FFMainH::AddPoint(qint32 ms, bool blockStart, qint64 blockSourceStart,
                             qint64 blockOutputStart) {
  Point point;
  point.RequestedMs = ms;
  point.SourcePos = std::max<qint64>(0, m_source.StreamPosOfMs(ms));
  // A block's copy begins with the frames its first frames' bit reservoir is in.
  if (blockStart) point.SourcePos = ReservoirLeadInStart(m_sourceFile, point.SourcePos);
  point.BlockStart = blockStart;
  point.BlockSourceStart = blockSourceStart;
  point.BlockOutputStart = blockOutputStart;
  // Inside a block the copy keeps source distances: source offset 50000 in a block copied from
  // 40000 to output offset 10000 lands at 20000.
  point.OutputPos =
      blockStart ? blockOutputStart : point.SourcePos - blockSourceStart + blockOutputStart;
  m_points.append(point);
  return point.SourcePos;
}

void TMp3FFMainH::RemoveDuplicatePoints() {
  // Walks backwards so that a removal doesn't shift the entries still to be compared. Only
  // neighbours are compared, so equal offsets must stand next to each other.
  for (qsizetype i = m_points.size() - 1; i >= 1; --i) {
    if (m_points[i].SourcePos == m_points[i - 1].SourcePos) m_points.removeAt(i);
  }
}

qint64 TMp3FFMainH::WindowTime(TBassGetDur_user &measurer, qint64 from, qint64 to) {
  if (to <= from) return 0;
  measurer.SetWindow(from, to - from);
  measurer.Measure();
  return std::max<qint64>(0, measurer.Duration100ns());
}

qint64 TMp3FFMainH::FramesTime(QIODevice &device, qint64 from, qint64 to) {
  if (to <= from || !device.seek(from)) return 0;
  // A few bytes past the window: the header after its last frame.
  const QByteArray bytes = device.read(to - from + MpegFrame::kHeaderBytes);
  const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
  const qint64 window = std::min<qint64>(to - from, bytes.size());
  double seconds = 0;
  qint64 at = 0;
  // The loop needs a full header's bytes in the buffer before it looks for one.
  while (at < window && at + MpegFrame::kHeaderBytes <= bytes.size()) {
    const MpegFrame frame = MpegFrame::IsHeader(p + at) ? MpegFrame::Decode(p + at) : MpegFrame();
    const int length = frame.FrameLength();
    // A header is believed only if another follows right after its frame, or if the bytes end too
    // early to tell. Otherwise the scan moves on by one byte, which also carries it over tags and
    // stray data.
    const bool confirmed = length > 0 && (at + length + MpegFrame::kHeaderBytes > bytes.size() ||
                                          MpegFrame::IsHeader(p + at + length));
    if (!confirmed) {
      ++at;
      continue;
    }
    // A 400-byte frame that starts 100 bytes before the window's end counts for a quarter of its
    // time.
    const double share = at + length > window ? double(window - at) / length : 1.0;
    seconds += share * frame.Coefficient() * 8.0 / frame.SampleRate();
    at += length;
  }
  return std::llround(seconds * 1e7);
}

void TMp3FFMainH::measurePass(bool output, int firstStep, const StepCallback &step) {
  qint64 anchorPos = 0;
  qint64 anchorTime = 0;
  const int steps = int(m_points.size()) * 2;
  for (qsizetype i = 0; i < m_points.size(); ++i) {
    Point &point = m_points[i];
    const qint64 pos = output ? point.OutputPos : point.SourcePos;
    // The source's first window (its tags, its delay) is decoded; the others
    // are counted.
    QIODevice *device = output ? m_output : &m_sourceFile;
    const qint64 window = !output && i == 0 ? WindowTime(m_sourceMeasurer, anchorPos, pos)
                          : device          ? FramesTime(*device, anchorPos, pos)
                                            : 0;
    const qint64 time = anchorTime + window;
    (output ? point.OutputMs : point.SourceMs) = qint32((time + 5000) / 10000);
    if (i % kFrameAnchorEvery == 0) {
      anchorPos = pos;
      anchorTime = time;
    }
    if (step) step(firstStep + int(i) + 1, steps);
  }
}

void TMp3FFMainH::MeasureSourcePoints(const StepCallback &step) { measurePass(false, 0, step); }

// The second pass goes on with the step count of the first: with 10 points the source reports
// steps 1 to 10 and the output 11 to 20.
void TMp3FFMainH::MeasurePoints(const StepCallback &step) {
  measurePass(false, 0, step);
  measurePass(true, int(m_points.size()), step);
}

qint32 TMp3FFMainH::MapTime(qint32 ms) const {
  if (m_points.isEmpty()) return ms;
  const auto after = std::upper_bound(m_points.begin(), m_points.end(), ms,
                                      [](qint32 t, const Point &p) { return t < p.SourceMs; });
  const qsizetype found = qsizetype(after - m_points.begin()) - 1;
  const auto along = [ms](const Point &a, const Point &b) {
    // Two points at one source time have no slope and would divide by zero, so the distance from
    // the first is kept.
    if (b.SourceMs == a.SourceMs) return a.OutputMs + (ms - a.SourceMs);
    return qint32(a.OutputMs +
                  qint64(b.OutputMs - a.OutputMs) * (ms - a.SourceMs) / (b.SourceMs - a.SourceMs));
  };
  if (found < 0) return m_points.size() > 1 ? along(m_points[0], m_points[1]) : ms;
  const Point &a = m_points[found];
  const bool lastOfBlock = found + 1 == m_points.size() || m_points[found + 1].BlockStart;
  if (!lastOfBlock) return along(a, m_points[found + 1]);
  // The last stretch of a block: the next point lies past the cut gap, so the
  // slope of the block's own last pair continues (a copy's frames keep their time).
  if (!a.BlockStart && found > 0) return along(m_points[found - 1], a);
  // The block has only its start point, so time runs on at the source's pace.
  return a.OutputMs + (ms - a.SourceMs);
}
