#pragma once

#include "doccompare/Tdoccompare.h"

#include <functional>

// Segments as readable text: missing <-x>, added <+x>, common as it is,
// reference markers [r:x], learner markers [l:x].
inline QString BracketSegment(const QString &text, int kind) {
  if (text.isEmpty()) return text;
  switch (kind) {
    case kSegMissing:
      return "<-" + text + ">";
    case kSegAdded:
      return "<+" + text + ">";
    case kSegRefMarker:
      return "[r:" + text + "]";
    case kSegLearnMarker:
      return "[l:" + text + "]";
    default:
      return text;
  }
}

// The result of Run on an engine that `setUp` prepared.
inline QString CompareWith(const QString &reference, const QString &learner, bool caseSensitive,
                           const std::function<void(Tdoccompare &)> &setUp) {
  Tdoccompare engine;
  if (setUp) setUp(engine);
  engine.SetTexts(reference, learner, caseSensitive);
  engine.Run();
  return engine.GetResultRtf();
}

// The segments in brackets, without the RTF frame.
inline QString CompareInBrackets(const QString &reference, const QString &learner,
                                 bool caseSensitive = true,
                                 const std::function<void(Tdoccompare &)> &setUp = {}) {
  return CompareWith(reference, learner, caseSensitive, [&](Tdoccompare &e) {
    e.Options.RawOutput = true;
    e.Formatter = BracketSegment;
    if (setUp) setUp(e);
  });
}
