#pragma once

#include "doccompare/Tdoccompare.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TSrtHandle_base;

// A text to compare with its markers (time tags in front of 1-based positions of the text).
struct TDocCompareSide {
  QString Text;
  QStringList Lines;  // the text's lines, for the reference's starting point
  QList<TdocMarker> Markers;
};

// The texts the document compare window gives the engine: subtitle rows as lines with their time
// tags as markers, pasted dictations with their old-style links cut out as markers, and where in
// the reference a dictation starts. Qt Core; no window.
namespace DocCompareText {

// Links of old notes ("[mm:ss][<range>]") are searched this far for their ">]".
constexpr int kLinkReach = 40;
constexpr int kLinkTrailingBlanks = 10;

// A subtitle file's rows: a copy of the pool's main subtitle when it is that file, else the file
// read by the handle its extension takes; null when no handle reads it.
std::unique_ptr<TSrtHandle_base> LoadCompareHandle(const QString &fileName);

// The reference: each row's display text a line (CR LF between), its "[m:ss.xx]" tag a marker at
// the line's start.
TDocCompareSide ReferenceFromRows(const TSrtHandle_base &handle);
// The learner's subtitle: each row a line (its display text, or empty when its raw text is
// empty), its tag and a blank a marker at the line's start.
TDocCompareSide LearnerFromRows(const TSrtHandle_base &handle);
// Pasted text: every old-style link, with up to ten blanks behind it, cut out and kept as a
// marker at its place in the cut text.
TDocCompareSide LearnerFromPastedText(const QString &text);
// Any text as CR LF lines without markers.
TDocCompareSide PlainSide(const QString &text);

// Punctuation and line breaks are no real text; a blank is.
bool IsRealText(QChar c);
// The marker the comparison starts at: the first one followed by real text, -1 when none is or
// when real text stands before the first marker.
int StartingMarker(const TDocCompareSide &learner);
// A marker's time: a "[m:ss.xx]" tag, or the start of an old-style link; -1 when neither.
qint32 MarkerTime(const TdocMarker &marker);
// The engine's preset start for a reference starting at line `sentence` (lines of CR LF).
qint32 PresetStartAt(const QStringList &referenceLines, int sentence);

}  // namespace DocCompareText

// The compare window's rendering of result segments: the engine's tags for text, a learner link
// coloured with its range hidden, forum mark-up around missing and added text when asked.
class TDocCompareFormatter {
 public:
  bool RichText = true;
  bool Forum = false;
  bool HideAdded = false;

  explicit TDocCompareFormatter(const Tdoccompare &engine) : m_engine(engine) {}
  QString operator()(const QString &text, int kind) const;
  // "\cf2 [tag\v ][<range>\v0 ]\cf0 " for an old-style link; any other marker text as it is.
  static QString FormatLearnerLink(const QString &text);

 private:
  const Tdoccompare &m_engine;
};
