// Compares two texts built from the input, directly or in sections, with any
// options, markers and preset window, and renders the result: no range may
// leave the texts. A direct run without markers, preset or hiding must give
// back both texts from its segments when it ignores no case.
#include "doccompare/Tdoccompare.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Few characters, so blocks repeat and ties are common; braces, backslashes,
// breaks, CJK and lone surrogate halves among them.
const char16_t kAlphabet[] = {u'a',  u'b',  u' ', u'{',   u'}',   u'\\',
                              u'\r', u'\n', u'A', 0x4e2d, 0xd83d, 0xde00};
constexpr size_t kAlphabetSize = sizeof(kAlphabet) / sizeof(kAlphabet[0]);
constexpr uint8_t kSplit = 0xff;   // ends the reference, starts the learner text
constexpr uint8_t kMarker = 0xfe;  // a marker before the next character

struct Input {
  QString texts[2];
  QList<TdocMarker> markers[2];
};

Input parse(const uint8_t *data, size_t size) {
  Input in;
  int side = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == kSplit && side == 0) {
      side = 1;
    } else if (data[i] == kMarker) {
      in.markers[side].append({qint32(in.texts[side].size()) + 1, "[m]"});
    } else {
      in.texts[side] += QChar(kAlphabet[data[i] % kAlphabetSize]);
    }
  }
  return in;
}

struct Segment {
  int kind;
  QString text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  const uint8_t preset = data[1];
  Input in = parse(data + 2, size - 2);
  const bool sectioned = flags & 1;
  const bool caseSensitive = flags & 0x80;
  // Common text shows the reference's letters, so only a case-sensitive run gives back both.
  const bool plainRun = !sectioned && caseSensitive && (flags & 0x30) == 0 && preset == 0;

  Tdoccompare engine;
  engine.Options.MarkerMode = plainRun ? kMarkNone : (flags >> 4) % 3;
  engine.Options.HideAdded = !plainRun && (flags & 2);
  engine.Options.HideMissing = !plainRun && (flags & 4);
  engine.Options.RawOutput = flags & 8;
  engine.Options.StrikeOutAdded = flags & 0x40;
  engine.PresetStart = preset & 0x0f;
  engine.PresetEnd = preset >> 4;
  engine.ReferenceMarkers = in.markers[0];
  engine.LearnerMarkers = in.markers[1];
  engine.SetTexts(in.texts[0], in.texts[1], caseSensitive);
  if (sectioned)
    engine.CompareSectioned();
  else
    engine.CompareDirect();
  const QString rtf = engine.GetResultRtf();
  if (engine.Options.RichTextOutput && !engine.Options.RawOutput && !rtf.startsWith("{\\rtf1 "))
    abort();
  for (int i = 0; i <= engine.MatchCount(); ++i) {
    engine.GetMissingText(i, true);
    engine.GetExtraText(i, true);
    engine.GetCommonText(i, true);
  }
  if (!plainRun) return 0;

  QList<Segment> segments;
  engine.Formatter = [&](const QString &text, int kind) {
    segments.append({kind, text});
    return QString();
  };
  engine.GetResultRtf();
  QString learner, reference;
  for (const Segment &s : segments) {
    if (s.kind != kSegMissing) learner += s.text;
    if (s.kind != kSegAdded) reference += s.text;
  }
  if (learner != in.texts[1] || reference != in.texts[0]) abort();
  return 0;
}
