#pragma once

#include "doccompare/TdocProbeIndex.h"
#include "foundation/BusyGuard.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One common block: 1-based, inclusive positions in both texts (equal lengths).
struct TdocMatch {
  qint32 RefStart = 0;
  qint32 RefEnd = 0;
  qint32 LearnStart = 0;
  qint32 LearnEnd = 0;
  bool Expanded = false;  // the gaps on both sides were already searched
};

// A marker shown inside the result (a time tag of a line): its text goes in
// front of the character at `Position` (1-based) of its text.
struct TdocMarker {
  qint32 Position = 0;
  QString Text;
};

// Segment kinds of the result.
enum TdocSegmentKind {
  kSegMissing = 0,      // reference text the learner does not have
  kSegAdded = 1,        // learner text the reference does not have
  kSegCommon = 2,       // text both share
  kSegRefMarker = 3,    // a reference marker, or "......" where the reference was cut
  kSegLearnMarker = 4,  // a learner marker
  kSegKindCount = 5
};

// Marker modes: where markers come from.
enum TdocMarkerMode { kMarkNone = 0, kMarkReference = 1, kMarkLearner = 2 };

struct TdocCompareOptions {
  bool StrikeOutAdded = true;
  bool UnderlineMissing = true;
  bool HideAdded = false;
  bool HideMissing = false;
  int MarkerMode = kMarkNone;
  bool RichTextOutput = true;
  bool RawOutput = false;  // rich segments, but no "\par" and no RTF frame
};

// Renders one segment (text, kind) of the result.
using TdocFormatter = std::function<QString(const QString &text, int kind)>;

// Compares a reference text with a learner's text character by character
// (UTF-16 units) and renders what the learner missed, added and shares. Common
// blocks are found greedily: the longest first, then the longest inside each
// gap. Texts of 4000 characters or more are first anchored on sections of the
// learner text that occur almost unchanged in the reference.
//
// Main thread only. The runs let window messages run (throttled) so that a
// Stop button can set Stop; nothing else may touch the engine during a run,
// and a run started from inside a run is dropped.
class Tdoccompare {
 public:
  static constexpr int kSectionedFrom = 4000;
  static constexpr int kGapMargin = 1000;
  static constexpr int kShownMargin = 100;
  static constexpr int kMaxFillRounds = 10000;

  Tdoccompare();
  virtual ~Tdoccompare();
  Tdoccompare(const Tdoccompare &) = delete;
  Tdoccompare &operator=(const Tdoccompare &) = delete;

  // Set by the user of the engine directly.
  bool Stop = false;  // ends every loop at its next check; cleared by Reset
  TdocCompareOptions Options;
  qint32 PresetStart = 0;              // replaces the gap (and shown) window start when > 0
  qint32 PresetEnd = 0;                // the same for the window end
  QList<TdocMarker> ReferenceMarkers;  // sorted by position
  QList<TdocMarker> LearnerMarkers;    // sorted by position
  TdocFormatter Formatter;             // empty: FormatSegment

  void ResetOptions();
  // Lower-cases per UTF-16 unit when not case sensitive, so positions never shift.
  void SetTexts(const QString &reference, const QString &learner, bool caseSensitive);
  void Reset();
  // Sectioned when the longer text has kSectionedFrom characters or more.
  void Run();
  void CompareDirect();
  void CompareSectioned();

  // The longest common block of reference from..to and learner from..to, ties
  // going to the first found: smallest shift forwards, largest backwards.
  std::optional<TdocMatch> FindLongestCommon(qint32 refFrom, qint32 refTo, bool backwards,
                                             qint32 learnFrom, qint32 learnTo);

  // Sets the window size, the mismatch percentage and, from both, the mismatch count.
  void SetWindow(int size, int percent);
  int WindowSize() const { return m_windowSize; }
  int MismatchPercent() const { return m_mismatchPercent; }
  int MismatchCount() const { return m_mismatchCount; }

  int MatchCount() const { return int(m_matches.size()); }
  const std::vector<TdocMatch> &Matches() const { return m_matches; }
  qint64 MatchedChars() const { return m_matchedChars; }
  qint32 GapWindowStart() const { return m_gapStart; }
  qint32 GapWindowEnd() const { return m_gapEnd; }
  qint32 ShownWindowStart() const { return m_shownStart; }  // 0: none
  qint32 ShownWindowEnd() const { return m_shownEnd; }

  // Matched characters of a direct, case-sensitive comparison of two texts.
  static qint64 CommonCharCount(const QString &text1, const QString &text2);

  // The rendered result: RTF unless the options say raw or plain.
  QString GetResultRtf();
  void GetMarkTags(QStringList *openTags, QStringList *closeTags);
  // The segments around match i (i = MatchCount(): after the last match),
  // through the formatter unless `plain`.
  QString GetMissingText(int i, bool plain = false);
  QString GetExtraText(int i, bool plain = false);
  QString GetCommonText(int i, bool plain = false);

  // The default formatter: RTF-escaped text in its kind's tags.
  QString FormatSegment(const QString &text, int kind) const;
  // "\", "{" and "}" escaped, and every character outside printable ASCII
  // (tab, CR and LF aside) as \uN, so the text reads back whole whatever code
  // page the RTF is read with.
  static QString EscapeRtfText(const QString &text);

 private:
  void SetMarkTags();
  void runDirect();
  void runSectioned();
  void runSectionPasses(int shorterLength);
  int SectionPass(qint32 refFrom, qint32 refTo, int offset, bool unique, int sectionLength,
                  qint32 learnFrom, qint32 learnTo);
  int FillGaps();
  void fillGapsRepeatedly();
  void addMatches(std::vector<TdocMatch> found);
  void SumMatched();
  void SetGapWindow();
  void SetShownWindow();
  void windowAroundMatches(int margin, qint32 *start, qint32 *end) const;
  qint64 similarity(const QString &learnWindow, const QString &refWindow);
  struct ProbeWindow {
    QString Text;
    qint32 Start = 0;
    qint32 ProbeOffset = 0;  // where the probe starts inside the window
  };
  ProbeWindow learnerWindowAt(qint32 pos) const;
  QString referenceWindowAt(qint32 hit, const ProbeWindow &window) const;
  qint32 bestOccurrence(QStringView probe, const ProbeWindow &window, bool unique, bool mustFit,
                        qint32 refFrom, qint32 refTo, qint64 *bestSimilarity);
  void extendMatch(TdocMatch *m) const;

  QString format(const QString &text, int kind);
  QString SplitAtMarkers(const QString &source, qint32 from, qint32 to, int kind,
                         const QList<TdocMarker> &markers, int markerKind, qint32 shift,
                         int *headLength);
  QString markerModeTwoSplit(int i, const QString &added, const QString &common);

  QString m_reference, m_learner;
  QString m_refCompare, m_learnCompare;
  std::vector<TdocMatch> m_matches;  // sorted by RefStart, at most one per start
  qint64 m_matchedChars = 0;
  qint32 m_gapStart = 0, m_gapEnd = 0;
  qint32 m_shownStart = 0, m_shownEnd = 0;
  int m_windowSize = 0, m_mismatchPercent = 0, m_mismatchCount = 0;
  QStringList m_openTags, m_closeTags;
  bool m_refMarkerMode = false, m_learnMarkerMode = false;
  int m_headMarkerLength = 0, m_gapMarkerLength = 0;
  BusyFlag m_running;                      // while a run goes on; a message pump may re-enter
  std::unique_ptr<Tdoccompare> m_scratch;  // the similarity checks of the section passes
  QHash<std::pair<QString, QString>, qint64> m_similarities;  // by learner and reference window
  TdocProbeIndex m_probeIndex;  // of the reference compare text, during a sectioned run
};
