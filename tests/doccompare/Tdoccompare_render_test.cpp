/*
 * Checks how a finished comparison is written as RTF. Tdoccompare passes each piece of text with
 * its kind to a formatter, and the tests either keep the default one, which follows Options, or
 * put in their own to see the bare segments. The last tests use random texts to show that no
 * character is lost, and that the markup gives the same text and formats once TTntRichEdit_Rx has
 * read it. Options, markers and formatter are set before the run, through the setUp function.
 */
#include "doccompare/Tdoccompare.h"

#include "doccompare/CompareResults.h"
#include "doccompare/QStringPrinter.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Tdoccompare_render, EscapeRtfTextKeepsEveryCharacter) {
  struct Row {
    const char *name;
    QString text;
    QString escaped;
  };
  const Row rows[] = {
      {"plain", "a b.", "a b."},
      {"braces and backslashes", "{\\v x}", "\\{\\\\v x\\}"},
      {"tab and breaks stay", "a\tb\r\nc\nd", "a\tb\r\nc\nd"},
      {"control character", QString(QChar(0x0b)) + "x", "\\u11?x"},
      {"Chinese", u"中文"_qs, "\\u20013?\\u25991?"},
      {"above 32767 as negative", QString(QChar(0xff01)), "\\u-255?"},
      {"surrogate pair", u"😀"_qs, "\\u-10179?\\u-8704?"},
      {"latin-1", u"é"_qs, "\\u233?"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Tdoccompare::EscapeRtfText(row.text), row.escaped);
  }
}

// "cast" against "cart": "ca", missing "s", added "r", "t".
TEST(Tdoccompare_render, DefaultFormatterFollowsTheOptions) {
  struct Row {
    const char *name;
    std::function<void(TdocCompareOptions &)> set;
    QString result;
  };
  // Each closing group switches off just what its opening group switched on, so the text that
  // follows is plain again. Colours 1 and 2 are the blue and magenta entries of the colour table.
  const QString missing = "\\b\\ul\\cf1 s\\b0\\ulnone\\cf0 ";
  const QString added = "\\b\\strike\\cf2 r\\b0\\strike0\\cf0 ";
  const Row rows[] = {
      {"defaults", [](TdocCompareOptions &) {}, "ca" + missing + added + "t"},
      {"strike-out off", [](TdocCompareOptions &o) { o.StrikeOutAdded = false; },
       "ca" + missing + "\\b\\cf2 r\\b0\\cf0 t"},
      {"underline off", [](TdocCompareOptions &o) { o.UnderlineMissing = false; },
       "ca\\b\\cf1 s\\b0\\cf0 " + added + "t"},
      {"hide added", [](TdocCompareOptions &o) { o.HideAdded = true; }, "ca" + missing + "t"},
      {"hide missing", [](TdocCompareOptions &o) { o.HideMissing = true; }, "ca" + added + "t"},
      {"no rich text", [](TdocCompareOptions &o) { o.RichTextOutput = false; }, "casrt"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CompareWith("cast", "cart", true,
                          [&](Tdoccompare &e) {
                            row.set(e.Options);
                            // Leaves out the RTF frame, so a row holds only the formatted pieces.
                            // No Formatter is set here, which keeps the default one in use.
                            e.Options.RawOutput = true;
                          }),
              row.result);
  }
}

TEST(Tdoccompare_render, RichResultHasTheColourTableAndParagraphs) {
  const QString result = CompareWith("a\r\nb\nc\rd{", "a\r\nb\nc\rd}", true, [](Tdoccompare &) {});
  // CR LF, a lone LF and a lone CR each become one \par. The differing braces are escaped inside
  // their marks, otherwise they would close or open an RTF group.
  EXPECT_EQ(result,
            "{\\rtf1 {{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue255; }"
            "a\\par b\\par c\\par d\\b\\strike\\cf2 \\}\\b0\\strike0\\cf0 "
            "\\b\\ul\\cf1 \\{\\b0\\ulnone\\cf0 }}");
}

TEST(Tdoccompare_render, GetMarkTagsGivesTheFivePairs) {
  Tdoccompare engine;
  engine.Options.StrikeOutAdded = false;
  QStringList open, close;
  engine.GetMarkTags(&open, &close);
  // The first two pairs are for missing and added text, the other three are empty. Turning
  // strike-out off removes \strike from the opening tag and \strike0 from the closing one
  // together.
  EXPECT_EQ(open, QStringList({"\\b\\ul\\cf1 ", "\\b\\cf2 ", "", "", ""}));
  EXPECT_EQ(close, QStringList({"\\b0\\ulnone\\cf0 ", "\\b0\\cf0 ", "", "", ""}));
}

TEST(Tdoccompare_render, MarkersSplitTheSegments) {
  struct Row {
    const char *name;
    QString reference;
    QString learner;
    int mode;
    QList<TdocMarker> markers;
    QString result;
  };
  // Marker positions count from 1, and both characters of a CR LF count: in ab, CR LF, cd the
  // letter c is at 5. A marker can cut a segment in two, as position 6 does between the missing X
  // and Y. In a text of two characters, 0 and 3 lie outside.
  const Row rows[] = {
      // A reference marker that starts a common text goes before the added text.
      {"reference markers",
       "ab\r\ncd",
       "ab\r\nXcd",
       kMarkReference,
       {{1, "[1]"}, {5, "[2]"}},
       "[r:[1]]ab\r\n[r:[2]]<+X>cd"},
      {"reference marker inside missing text",
       "ab\r\nXYcd",
       "ab\r\ncd",
       kMarkReference,
       {{6, "[2]"}},
       "ab\r\n<-X>[r:[2]]<-Y>cd"},
      {"learner marker before missing text",
       "ab\r\nXcd",
       "ab\r\ncd",
       kMarkLearner,
       {{1, "[1]"}, {5, "[2]"}},
       "[l:[1]]ab\r\n[l:[2]]<-X>cd"},
      // Added text that starts at a marker comes before the missing text.
      {"learner marker starts added text",
       "old\r\nab",
       "new\r\nab",
       kMarkLearner,
       {{1, "[1]"}, {6, "[2]"}},
       "[l:[1]]<+new><-old>\r\n[l:[2]]ab"},
      // ... and after the missing text's last line break.
      {"missing text cut after its last break",
       "zz\r\nold\r\nab",
       "new\r\nab",
       kMarkLearner,
       {{1, "[1]"}, {6, "[2]"}},
       "<-zz\r\n>[l:[1]]<+new><-old>\r\n[l:[2]]ab"},
      {"first marker after the first missing lines",
       "intro\r\nxyab",
       "ab",
       kMarkLearner,
       {{1, "[1]"}},
       "<-intro\r\n>[l:[1]]<-xy>ab"},
      {"markers outside the texts are not shown",
       "ab",
       "ab",
       kMarkLearner,
       {{0, "[0]"}, {3, "[3]"}},
       "ab"},
      {"markers without marker mode", "ab", "ab", kMarkNone, {{1, "[1]"}}, "ab"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CompareInBrackets(row.reference, row.learner, true,
                                [&](Tdoccompare &e) {
                                  e.Options.MarkerMode = row.mode;
                                  // Both lists get the same markers, so MarkerMode alone decides
                                  // which text they are placed in.
                                  e.ReferenceMarkers = e.LearnerMarkers = row.markers;
                                }),
              row.result);
  }
}

// The segments of a direct run, in the order of the result.
struct Segment {
  int kind;
  QString text;
};

QList<Segment> segmentsOf(const QString &reference, const QString &learner) {
  QList<Segment> segments;
  CompareWith(reference, learner, true, [&](Tdoccompare &e) {
    // Records each piece as the engine formats it and returns nothing, since the joined result
    // isn't needed. The reference to segments stays valid because the engine lives only inside
    // CompareWith.
    e.Formatter = [&](const QString &text, int kind) {
      segments.append({kind, text});
      return QString();
    };
  });
  return segments;
}

// Joins the segments of two kinds in their order. For cast against cart, common and added give
// cart, common and missing give cast.
QString joined(const QList<Segment> &segments, int kind1, int kind2) {
  QString text;
  for (const Segment &s : segments)
    if (s.kind == kind1 || s.kind == kind2) text += s.text;
  return text;
}

// The alphabet must not be empty, because its size is the divisor. A length of 0 gives an empty
// text, so the random rounds can include empty references and learners.
QString shuffled(std::mt19937 &random, int length, const QString &alphabet) {
  QString text;
  for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

// Without markers, hiding or a shown window nothing is lost or repeated: the
// learner text is its common and added segments, the reference its common
// and missing ones.
TEST(Tdoccompare_render, DirectSegmentsGiveBackBothTexts) {
  std::mt19937 random(21);
  for (int round = 0; round < 300; ++round) {
    const QString reference = shuffled(random, random() % 40, u"ab c{}\\中\r\n"_qs);
    const QString learner = shuffled(random, random() % 40, u"ab c{}\\中\r\n"_qs);
    SCOPED_TRACE(testing::Message() << reference.toStdString() << " / " << learner.toStdString());
    const QList<Segment> segments = segmentsOf(reference, learner);
    EXPECT_EQ(joined(segments, kSegCommon, kSegAdded), learner);
    EXPECT_EQ(joined(segments, kSegCommon, kSegMissing), reference);
  }
}

// The rich result goes into our rich edit: its text is the segments in
// order, missing text bold blue underlined, added text bold magenta struck out.
// Breaks here are single characters: a CR LF that the comparison cuts between
// two marked segments reads back as two breaks.
void expectReadBack(const QString &reference, const QString &learner) {
  // The comparison runs twice, here to record the segments and below with the default formatter.
  // The check relies on both runs cutting the texts alike.
  const QList<Segment> segments = segmentsOf(reference, learner);
  TTntRichEdit_Rx edit;
  edit.ReplaceSel(CompareWith(reference, learner, true, [](Tdoccompare &) {}));
  QString expected;
  for (const Segment &s : segments) expected += s.text;
  // CR LF has to be replaced first; turning LF into CR before that would leave two breaks for one.
  expected.replace("\r\n", "\r").replace(u'\n', u'\r');
  // Stops here on a difference, since the positions used below would no longer fit the text. Only
  // this function ends, and the caller goes on with its next round.
  ASSERT_EQ(edit.text(), expected);
  int pos = 0;
  for (const Segment &s : segments) {
    QString text = s.text;
    text.replace("\r\n", "\r").replace(u'\n', u'\r');
    // A segment of nothing but white space is expected to be plain, whatever its kind.
    const bool marked = s.kind != kSegCommon && !text.trimmed().isEmpty();
    for (int i = 0; i < text.size(); ++i, ++pos) {
      // Formats of breaks aren't compared, but pos still moves on in the loop header and stays in
      // step with the edit.
      if (text[i] == u'\r') continue;
      SCOPED_TRACE(testing::Message() << "position " << pos << ", kind " << s.kind);
      const RichCharFormat f = edit.charFormatAt(pos);
      if (!marked) {
        EXPECT_TRUE(f.autoColor);
        EXPECT_EQ(f.style, 0);
      } else if (s.kind == kSegMissing) {
        // The colour reads as red, green, blue from the high byte down, so the table's blue entry
        // is 0x0000ff.
        EXPECT_EQ(f.color, 0x0000ffu);
        EXPECT_EQ(f.style, kStyleBold | kStyleUnderline);
      } else {
        EXPECT_EQ(f.color, 0xff00ffu);
        EXPECT_EQ(f.style, kStyleBold | kStyleStrikeOut);
      }
    }
  }
}

TEST(Tdoccompare_render, MarkupReadsBackThroughTheRichEdit) {
  // The texts contain \v, \par and \b as plain characters, which would act as control words if
  // left unescaped. The two emoji share their first UTF-16 unit, so a cut may fall inside a pair.
  expectReadBack(u"Dear {name},\r\nC:\\dir\\v file \\par 中文 😀 é\r\nend}"_qs,
                 u"Dear name},\r\nC:\\dir\\v fil \\b 中 😁 e\r\nend{ more"_qs);
  std::mt19937 random(22);
  for (int round = 0; round < 50; ++round) {
    const QString reference = shuffled(random, random() % 40, u"ab c{}\\中\n"_qs);
    const QString learner = shuffled(random, random() % 40, u"ab c{}\\中\n"_qs);
    SCOPED_TRACE(round);
    expectReadBack(reference, learner);
  }
}

}  // namespace
