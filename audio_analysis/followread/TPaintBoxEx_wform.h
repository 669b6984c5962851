#pragma once

#include "audio_analysis/followread/PeakScale.h"
#include "audio_analysis/followread/TPaintBoxEx_base.h"

#include <vector>

class TwaveformPicInfo;

// The sentence box: the current sentence cut out of the media's waveform
// picture with a margin on both sides, a green line where the sentence
// begins. Draws the picture it is given (not owned); times in ms.
class TPaintBoxEx_wform : public TPaintBoxEx_base {
 public:
  static constexpr qint32 kMarginMs = 500;
  static constexpr qint32 kDefaultGain = 64;  // 32 = 1.0
  static constexpr qint64 kLowestLeftMs = 3;

  explicit TPaintBoxEx_wform(QWidget *parent = nullptr);

  void SetPicture(TwaveformPicInfo *picture) { m_picture = picture; }
  // Loads the picture (strict: a damaged file is reported) when the file
  // exists; false leaves the box empty.
  bool LoadWaveForm(const QString &fileName);
  bool Loaded() const;
  void SetRange(qint64 beginMs, qint64 endMs);
  void SetGain(qint32 gain) { m_gain = gain; }
  qint32 Gain() const { return m_gain; }
  // Recomputes the columns of the shown range at the current size.
  void Refresh();

  qint32 BeginMarginMs() const { return m_beginMarginMs; }
  qint64 RightMs() const { return m_rightMs; }
  qint64 SentenceBeginMs() const { return m_beginMs; }
  qint64 SentenceEndMs() const { return m_endMs; }
  int ColumnCount() const { return static_cast<int>(m_pairs.size() / 2); }
  qint32 Largest(int i) const { return m_pairs[size_t(2 * i)]; }
  qint32 Smallest(int i) const { return m_pairs[size_t(2 * i + 1)]; }
  const TPeakStats &Stats() const { return m_stats; }

 protected:
  void PaintColumns(QPainter &painter) override;

 private:
  void CollectColumns();

  TwaveformPicInfo *m_picture = nullptr;
  qint64 m_beginMs = 0;
  qint64 m_endMs = 0;
  qint64 m_rightMs = 0;
  qint32 m_beginMarginMs = kMarginMs;
  qint32 m_endMarginMs = kMarginMs;
  qint32 m_gain = kDefaultGain;
  std::vector<qint32> m_pairs;  // largest, smallest per column
  TPeakStats m_stats;
};
