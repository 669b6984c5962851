#include "doccompare/Tdoccompare.h"

#include "doccompare/CompareResults.h"
#include "doccompare/CompareTexts.h"
#include "doccompare/QStringPrinter.h"
#include "doccompare/TdocComparebigSectAddr.h"
#include "foundation/LongOperation.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Random texts of two letters: every short probe occurs everywhere, which
// keeps the section passes busy for a long time.
QString randomBits(int length, unsigned seed) {
  std::mt19937 random(seed);
  QString text(length, u'a');
  for (QChar &c : text) c = QChar(char16_t(u'a' + random() % 2));
  return text;
}

TEST(Tdoccompare, SegmentsOfTypicalDictations) {
  struct Row {
    const char *name;
    QString reference;
    QString learner;
    bool caseSensitive;
    QString result;
  };
  const QString text3999 = RandomWords(3999, 1);
  const QString text4000 = RandomWords(4000, 1);
  const Row rows[] = {
      {"identical", "the cat sat", "the cat sat", true, "the cat sat"},
      {"one word missed", "the black cat sat", "the cat sat", true, "the<- black> cat sat"},
      {"words swapped", "one two three", "two one three", true, "<-one >two<+ one> three"},
      {"punctuation", "Hello, world.", "Hello world", true, "Hello<-,> world<-.>"},
      {"Chinese", u"我们今天去公园"_qs, u"我今天去公园了"_qs, true, u"我<-们>今天去公园<+了>"_qs},
      {"case differs", "Hello World", "hello world", true, "<-H><+h>ello <-W><+w>orld"},
      {"case ignored, reference letters shown", "Hello World", "hello world", false, "Hello World"},
      {"empty reference", "", "abc", true, "<+abc>"},
      {"empty learner", "abc", "", true, "<-abc>"},
      {"both empty", "", "", true, ""},
      {"nothing in common", "abc", "xyz", true, "<-abc><+xyz>"},
      {"blank gap", "ab  cd", "abcd", true, "ab<-  >cd"},
      // The first block is searched backwards: the larger shift wins a tie.
      {"tie, whole texts", "XY", "XY-XY", true, "<+XY->XY"},
      // A gap before a block is searched forwards: the smaller shift wins.
      {"tie, gap before", "abZLONGBLOCK", "ab-abLONGBLOCK", true, "ab<-Z><+-ab>LONGBLOCK"},
      // A gap after a block is searched backwards again.
      {"tie, gap after", "LONGBLOCKZab", "LONGBLOCKab-ab", true, "LONGBLOCK<-Z><+ab->ab"},
      {"3999 characters", text3999, text3999, true, text3999},
      {"4000 characters", text4000, text4000, true, text4000},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CompareInBrackets(row.reference, row.learner, row.caseSensitive), row.result);
  }
}

TEST(Tdoccompare, RunIsSectionedFromFourThousandCharactersOfTheLongerText) {
  struct Row {
    int referenceLength;
    int learnerLength;
    bool sectioned;
  };
  const Row rows[] = {
      {3999, 3999, false}, {4000, 3999, true}, {3999, 4000, true}, {4000, 40, true}};
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.referenceLength << " / " << row.learnerLength);
    TdocComparebigSectAddr engine;
    engine.SetTexts(RandomWords(row.referenceLength, 2), RandomWords(row.learnerLength, 2), true);
    engine.Run();
    // Only the sectioned run sets a shown window.
    EXPECT_EQ(engine.ShownWindowStart() > 0, row.sectioned);
  }
}

TEST(Tdoccompare, FindLongestCommonReportsPositionsInBothTexts) {
  Tdoccompare engine;
  engine.SetTexts("xxabcdyy", "zabcdz", true);
  const auto match = engine.FindLongestCommon(2, 8, false, 1, 6);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->RefStart, 3);
  EXPECT_EQ(match->RefEnd, 6);
  EXPECT_EQ(match->LearnStart, 2);
  EXPECT_EQ(match->LearnEnd, 5);
  // Ranges past the texts are cut to them; an empty range has no block.
  EXPECT_TRUE(engine.FindLongestCommon(1, 100, true, 1, 100));
  EXPECT_FALSE(engine.FindLongestCommon(5, 4, true, 1, 6));
}

TEST(Tdoccompare, SectionedRunFindsEachEditOfALongDictation) {
  const QString reference = RandomWords(30000, 3);
  // Each edit must read one way only: the deleted stretch may not rotate.
  ASSERT_NE(reference[20000], reference[20010]);
  ASSERT_NE(reference[19999], reference[20009]);
  const QString learner = reference.left(10000) + "XYZ" + reference.mid(10000, 10000) +
                          reference.mid(20010, 4990) + "#" + reference.mid(25001);
  const QString expected = reference.left(10000) + "<+XYZ>" + reference.mid(10000, 10000) + "<-" +
                           reference.mid(20000, 10) + ">" + reference.mid(20010, 4990) + "<-" +
                           reference[25000] + "><+#>" + reference.mid(25001);
  EXPECT_EQ(CompareInBrackets(reference, learner), expected);
}

// A dictation of a part of a long script: the result shows the reference only
// around what the learner wrote, and marks the cuts in reference-marker mode.
TEST(Tdoccompare, ShownWindowCutsTheReferenceAroundTheDictation) {
  const QString reference = RandomWords(9000, 4);
  const QString learner = reference.mid(3000, 500);
  const QString before = "<-" + reference.mid(2899, 101) + ">";
  const QString after = "<-" + reference.mid(3500, 100) + ">";
  EXPECT_EQ(CompareInBrackets(reference, learner), before + learner + after);
  const auto referenceMarkers = [](Tdoccompare &e) { e.Options.MarkerMode = kMarkReference; };
  EXPECT_EQ(CompareInBrackets(reference, learner, true, referenceMarkers),
            "[r:......]" + before + learner + after + "[r:......]");
}

TEST(Tdoccompare, PresetStartLimitsTheGapSearch) {
  const auto presetStart = [](Tdoccompare &e) { e.PresetStart = 3; };
  EXPECT_EQ(CompareInBrackets("ab---XYZW", "abXYZW"), "ab<---->XYZW");
  // "ab" lies before the preset start, so the gap before "XYZW" finds nothing.
  EXPECT_EQ(CompareInBrackets("ab---XYZW", "abXYZW", true, presetStart), "<-ab---><+ab>XYZW");
}

TEST(Tdoccompare, CommonCharCountSumsTheSharedBlocks) {
  EXPECT_EQ(Tdoccompare::CommonCharCount("the black cat", "the cat"), 7);
  EXPECT_EQ(Tdoccompare::CommonCharCount("", "abc"), 0);
  EXPECT_EQ(Tdoccompare::CommonCharCount("ABC", "abc"), 0);
}

// Bad input gives the engine's usual result or an empty one, never a crash.
TEST(Tdoccompare, OddTextsComeThroughWhole) {
  struct Row {
    const char *name;
    QString reference;
    QString learner;
  };
  const QString longLine = RandomWords(12000, 5).remove(u' ');
  const Row rows[] = {
      {"one repeated character", QString(5000, u'a'), QString(4500, u'a')},
      {"one character against many", "a", QString(6000, u'a')},
      {"long line without breaks", longLine, Dictate(longLine, 50, 6)},
      {"mixed scripts and surrogate pairs", u"Ab 中文 😀 дом"_qs.repeated(400),
       u"ab 中 😁 дом"_qs.repeated(380)},
      {"short learner, long reference", RandomWords(6000, 7), "a"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Tdoccompare engine;
    engine.Options.MarkerMode = kMarkLearner;
    engine.LearnerMarkers = {
        {-5, "[before]"}, {3, "[in]"}, {qint32(row.learner.size()) + 5, "[after]"}};
    engine.SetTexts(row.reference, row.learner, false);
    engine.Run();
    const QString result = engine.GetResultRtf();
    EXPECT_TRUE(result.startsWith("{\\rtf1 "));
    EXPECT_TRUE(result.endsWith("}}"));
  }
  EXPECT_EQ(CompareInBrackets(QString(5000, u'a'), QString(4500, u'a')),
            QString(4500, u'a') + "<-" + QString(100, u'a') + ">");
}

class CountingBusyCursor : public IBusyCursor {
 public:
  void BeginBusy() override { ++begins; }
  void EndBusy() override { ++ends; }
  int begins = 0;
  int ends = 0;
};

TEST(Tdoccompare, RunsShowTheHourglassOnce) {
  CountingBusyCursor cursor;
  IBusyCursor *old = SetBusyCursor(&cursor);
  Tdoccompare engine;
  engine.SetTexts(RandomWords(5000, 8), Dictate(RandomWords(5000, 8), 40, 9), true);
  engine.Run();
  SetBusyCursor(old);
  // The window checks of the section passes show no hourglass of their own.
  EXPECT_EQ(cursor.begins, 1);
  EXPECT_EQ(cursor.ends, 1);
}

// A Stop button is a message handled while the run pumps: the run ends at
// its next check, before it lets messages run again (a zero timer fires on
// every pump), and the result shows what was found so far.
TEST(Tdoccompare, StopEndsARunAndThePartialResultRenders) {
  const QString reference = randomBits(30000, 10);
  const QString learner = randomBits(30000, 11);
  Tdoccompare engine;
  engine.SetTexts(reference, learner, true);
  bool stopped = false;
  int pumpsAfterStop = 0;
  QTimer pumps;
  QObject::connect(&pumps, &QTimer::timeout, [&] { pumpsAfterStop += stopped; });
  pumps.start(0);
  QTimer::singleShot(0, [&] {
    engine.Stop = true;
    stopped = true;
  });
  engine.Run();
  ASSERT_TRUE(stopped) << "the run ended before it was stopped";
  EXPECT_LE(pumpsAfterStop, 1);  // the pass that stopped it may fire the counter once
  EXPECT_TRUE(engine.Stop);      // it stays set until the next reset
  const QString result = engine.GetResultRtf();
  EXPECT_TRUE(result.startsWith("{\\rtf1 "));
  EXPECT_TRUE(result.endsWith("}}"));
  engine.Reset();
  EXPECT_FALSE(engine.Stop);
}

// A run started from a message handled inside a run (a second Run click) is
// dropped before it shows an hourglass of its own.
TEST(Tdoccompare, ARunInsideARunIsDropped) {
  CountingBusyCursor cursor;
  IBusyCursor *old = SetBusyCursor(&cursor);
  Tdoccompare engine;
  engine.SetTexts(randomBits(30000, 12), randomBits(30000, 13), true);
  int nestedRuns = 0;
  QTimer::singleShot(0, [&] {
    engine.Run();
    nestedRuns = cursor.begins - 1;
    engine.Stop = true;
  });
  engine.Run();
  SetBusyCursor(old);
  EXPECT_EQ(nestedRuns, 0);
  EXPECT_EQ(cursor.begins, 1);
}

}  // namespace
