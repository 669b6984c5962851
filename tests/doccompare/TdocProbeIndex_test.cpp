/*
 * Compares TdocProbeIndex with a plain search on random texts, then checks empty input and Clear.
 * Positions count from 1, both range ends are included, and 0 means not found.
 */
#include "doccompare/TdocProbeIndex.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The index answers exactly what a search of the range would.
qint32 searched(const QString &text, const QString &probe, qint32 at, qint32 to) {
  at = std::max<qint32>(at, 1);
  to = std::min<qint32>(to, qint32(text.size()));
  if (to < at) return 0;
  // The whole probe must lie inside the range. For abcde in xxabcdexx from 1, the hit is 2 and the
  // result 3.
  const qsizetype hit = QStringView(text).mid(at - 1, to - at + 1).indexOf(probe);
  return hit < 0 ? 0 : at + qint32(hit);
}

TEST(TdocProbeIndex, FindsWhatASearchOfTheRangeFinds) {
  std::mt19937 random(31);
  for (int round = 0; round < 200; ++round) {
    QString text;
    const int length = int(random() % 300);
    // Three letters make short probes occur often, so finding the first hit in the range matters.
    for (int i = 0; i < length; ++i) text += QChar(char16_t(u'a' + random() % 3));
    TdocProbeIndex index;
    index.Build(text);
    for (int probeRound = 0; probeRound < 20; ++probeRound) {
      const int probeLength = 1 + int(random() % 7);
      QString probe;
      for (int i = 0; i < probeLength; ++i) probe += QChar(char16_t(u'a' + random() % 3));
      // Starts run from -1 to length + 1, and ends may pass the text, so the clamping is tested
      // too.
      const qint32 at = qint32(random() % (length + 3)) - 1;
      const qint32 to = at + qint32(random() % (length + 3));
      SCOPED_TRACE(testing::Message()
                   << round << ": " << probe.toStdString() << " " << at << ".." << to);
      EXPECT_EQ(index.Find(probe, at, to), searched(text, probe, at, to));
    }
  }
}

TEST(TdocProbeIndex, EmptyAndClearedIndexesFindNothing) {
  TdocProbeIndex index;
  EXPECT_EQ(index.Find(u"abcde", 1, 100), 0);
  index.Build("xxabcdexx");
  EXPECT_EQ(index.Find(u"abcde", 1, 100), 3);
  EXPECT_EQ(index.Find(u"", 1, 100), 0);
  index.Clear();
  EXPECT_EQ(index.Find(u"abcde", 1, 100), 0);
}

}  // namespace
