/*
 * Turns a stretch of a waveform picture into one pair of peaks per pixel column. SetRange widens
 * the sentence by its margins, then Refresh collects the raw pairs, takes their statistics and
 * scales them to the height; painting only reads the result. Loading empties the pairs, so a
 * SetRange or Refresh has to follow before a sentence shows.
 */
#include "audio_analysis/followread/TPaintBoxEx_wform.h"

#include "audio_analysis/wave/TwaveformPicInfo.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

const QColor kSentenceBlue(0, 0, 255);
const QColor kSentenceGreen(0, 255, 0);

}  // namespace

TPaintBoxEx_wform::TPaintBoxEx_wform(QWidget *parent) : TPaintBoxEx_base(parent) {}

bool TPaintBoxEx_wform::Loaded() const { return m_picture && m_picture->Loaded; }

bool TPaintBoxEx_wform::LoadWaveForm(const QString &fileName) {
  if (!m_picture) return false;
  // Cleared first, so a missing file does not leave the former picture counting as loaded.
  m_picture->Loaded = false;
  m_pairs.clear();
  if (QFileInfo(fileName).isFile()) m_picture->LoadWaveformPicture(fileName, true);
  update();
  return m_picture->Loaded;
}

void TPaintBoxEx_wform::SetRange(qint64 beginMs, qint64 endMs) {
  if (!Loaded()) return;
  m_beginMs = beginMs;
  m_endMs = endMs;
  m_leftMs = beginMs - m_beginMarginMs;
  if (m_leftMs <= 0) m_leftMs = kLowestLeftMs;
  m_rightMs = endMs + m_endMarginMs;
  // A sentence from 10000 to 12000 gives 9500 to 12500, only 3000 ms, so the right edge moves to
  // 14500.
  if (m_rightMs - m_leftMs < kMinSpanMs) m_rightMs = m_leftMs + kMinSpanMs;
  m_spanMs = qint32(std::min<qint64>(m_rightMs - m_leftMs, std::numeric_limits<qint32>::max()));
  Refresh();
}

void TPaintBoxEx_wform::Refresh() {
  // Until the scaling is done m_pairs holds raw byte values, which must not be drawn.
  m_paintBlocked = true;
  CollectColumns();
  m_stats = ComputePeakStats(m_pairs);
  ScalePeaksToHeight(m_pairs, m_stats, height() - 4, m_gain);
  m_paintBlocked = false;
  update();
}

// Column i takes the picture points i*p/q .. (i+1)*p/q - 1: at least one
// point, so a box wider than the picture's resolution repeats points.
void TPaintBoxEx_wform::CollectColumns() {
  m_pairs.clear();
  if (!Loaded() || m_picture->PointsPerSecond == 0 || m_picture->PairCount == 0 || m_spanMs <= 0)
    return;
  const qint64 p = m_picture->PointsPerSecond;
  // Whole columns per second, at least 1. With 100 points a second, 800 pixels and 20000 ms, q is
  // 40: column 4 takes points 10 to 11 and column 5 takes 12 to 14.
  const qint64 q = std::max<qint64>(1, qint64(width()) * 1000 / m_spanMs);
  const qint64 lastPair = qint64(m_picture->PairCount) - 1;
  const qint64 first = m_picture->MsToIndex(m_leftMs) * q / p;
  const qint64 last = m_picture->MsToIndex(m_rightMs) * q / p;
  const auto *bytes = reinterpret_cast<const uchar *>(m_picture->Pairs.constData());
  const qint64 available = m_picture->Pairs.size() / 2;
  for (qint64 i = first; i < last; ++i) {
    const qint64 lo = i * p / q;
    if (lo > lastPair || lo >= available) break;
    // Bounded by both the stated pair count and the bytes really held, so the loop below stays
    // inside the data.
    const qint64 hi = std::min({std::max(lo, (i + 1) * p / q - 1), lastPair, available - 1});
    qint32 largest = 0;
    qint32 smallest = 255;
    for (qint64 k = lo; k <= hi; ++k) {
      largest = std::max<qint32>(largest, bytes[2 * k]);
      smallest = std::min<qint32>(smallest, bytes[2 * k + 1]);
    }
    m_pairs.push_back(largest);
    m_pairs.push_back(smallest);
  }
}

// Without a picture the box is all black, as outside the sentence.
void TPaintBoxEx_wform::PaintColumns(QPainter &painter) {
  if (!Loaded()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  const int h = height();
  const int columns = ColumnCount();
  const qint64 beginX = TimeToX(m_beginMarginMs);
  for (int x = 0; x < width(); ++x) {
    if (x >= columns) {
      painter.setPen(Qt::black);
      painter.drawLine(x, 0, x, h - 1);
      continue;
    }
    if (x == beginX || x == m_playX) {
      // White wins when the cursor stands on the sentence's begin.
      painter.setPen(x == m_playX ? QColor(Qt::white) : kSentenceGreen);
      painter.drawLine(x, 0, x, h - 1);
      continue;
    }
    const int top = Smallest(x);
    const int bottom = Largest(x);
    painter.setPen(Qt::black);
    painter.drawLine(x, 0, x, top);
    painter.drawLine(x, bottom, x, h - 1);
    painter.setPen(kSentenceBlue);
    painter.drawLine(x, top, x, std::max(top, bottom));
  }
}
