/*
 * Checks how auxiliary subtitle rows are matched to the main row with the nearest start time and
 * joined into one text per main row. Most tests build handles from bare start times, give them to
 * SetHandles and read the resulting index and texts; one does so with real files. The last test
 * covers MergeTextsByNearestStart, which matches in the same way but fills a list of lines for an
 * owner handle.
 */
#include "subtitles/TsubTAux_manager.h"

#include "SubtitleTestRows.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TSrtHandle.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rows at the given starts, each 10 ms long, texts "t0", "t1", ...
void setStarts(TSrtHandle_base &h, const std::vector<qint32> &starts, int textSize = 0) {
  h.Rows.clear();
  for (size_t i = 0; i < starts.size(); ++i) {
    // With a textSize each row is one letter repeated, "a" for row 0 and "b" for row 1, so a
    // joined text shows which rows went into it.
    const QString text =
        textSize > 0 ? QString(textSize, QChar('a' + int(i % 26))) : "t" + QString::number(i);
    h.Rows.push_back(std::make_unique<TsrtRec>(starts[i], starts[i] + 10, text, text));
  }
}

QStringList auxTexts(const TsubTAux_manager &m, int rows, bool second = false) {
  QStringList out;
  for (int row = 0; row < rows; ++row)
    out.append(second ? m.GetAux2TextForRow(row) : m.GetAux1TextForRow(row));
  return out;
}

TEST(TsubTAux_manager, AssignsAuxiliaryRowsToNearestMainStart) {
  const struct {
    const char *name;
    std::vector<qint32> main;
    std::vector<qint32> aux;
    // One value per main row: the number of the last auxiliary row joined there, 100000 plus the
    // last number used so far if the row has none, or -1 before the first match. With main starts
    // 0, 5000, 10000, the auxiliary starts 4000 and 4900 both go to row 1, which gets 2.
    QList<int> index;
    QStringList texts;
  } cases[] = {
      {"several on one row",
       {0, 5000, 10000},
       {100, 4000, 4900, 9000},
       {0, 2, 3},
       {"t0", "t1 t2", "t3"}},
      {"rows without auxiliary",
       {0, 5000, 10000, 15000},
       {0, 14000},
       {0, 100000, 100000, 1},
       {"t0", "", "", "t1"}},
      {"tie goes to the earlier row", {1000, 2000}, {1500}, {0, 100000}, {"t0", ""}},
      {"rows before the first assigned", {0, 5000, 10000}, {9800}, {-1, -1, 0}, {"", "", "t0"}},
      {"empty auxiliary", {0, 5000}, {}, {-1, -1}, {"", ""}},
      {"all after the last main row", {0, 1000}, {5000, 6000}, {-1, 1}, {"", "t0 t1"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TSrtHandle main, aux;
    setStarts(main, c.main);
    setStarts(aux, c.aux);
    TsubTAux_manager m;
    m.SetHandles(&main, &aux, nullptr);
    EXPECT_EQ(m.Aux1Index, c.index);
    EXPECT_EQ(auxTexts(m, int(c.main.size())), c.texts);
    // Rows just past the end and below zero give an empty text.
    EXPECT_EQ(m.GetAux1TextForRow(int(c.main.size())), "");
    EXPECT_EQ(m.GetAux1TextForRow(-1), "");
  }
}

TEST(TsubTAux_manager, CutsLongJoinsAfterMoreThanFourRows) {
  const struct {
    const char *name;
    int textSize;
    // A join stops once it has more than four rows and is long enough. Five rows of 100 characters
    // make 504 with the spaces and go on, six make 605 and stop; four rows of 200 already make 803
    // but are too few, so the fifth ends it.
    int rowsJoined;
  } cases[] = {
      {"100 characters: cut after the sixth row", 100, 6},
      {"200 characters: cut after the fifth row", 200, 5},
      {"20 characters: no cut", 20, 10},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TSrtHandle main, aux;
    // With a single main row, all ten auxiliary rows fall to it.
    setStarts(main, {0});
    setStarts(aux, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, c.textSize);
    TsubTAux_manager m;
    m.SetHandles(&main, &aux, nullptr);
    QStringList parts;
    for (int i = 0; i < c.rowsJoined; ++i) parts.append(aux.GetText(i));
    // The dots are expected only where rows were left out.
    const QString expected = parts.join(' ') + (c.rowsJoined < 10 ? "......" : "");
    EXPECT_EQ(m.GetAux1TextForRow(0), expected);
  }
}

TEST(TsubTAux_manager, KeepsLastTextsWithoutMainHandle) {
  TSrtHandle main, aux;
  setStarts(main, {0, 1000});
  setStarts(aux, {0, 1000});
  TsubTAux_manager m;
  m.SetHandles(&main, &aux, nullptr);
  // A null main handle leaves the texts of the previous call readable.
  m.SetHandles(nullptr, nullptr, nullptr);
  EXPECT_EQ(m.GetAux1TextForRow(1), "t1");
}

TEST(TsubTAux_manager, StaleIndexNeverReadsPastTexts) {
  TSrtHandle main, aux;
  setStarts(main, {0, 1000});
  setStarts(aux, {0, 1000});
  TsubTAux_manager m;
  m.SetHandles(&main, &aux, nullptr);
  m.Aux1Texts.removeLast();  // as if rows were deleted and Refresh not yet called
  // The index still has its entry for row 1 while the text is gone, so the lookup must check the
  // size of the text list too.
  EXPECT_EQ(m.GetAux1TextForRow(1), "");
}

TEST(TsubTAux_manager, AlignsRealMainAndTwoAuxiliaryFiles) {
  const QString dir = SONVERA_TEST_DATA "/aligned/";
  TSrtHandle main, aux2;
  TLrcHandle aux1;
  ASSERT_TRUE(main.LoadFromFile(dir + "film.en.srt"));
  ASSERT_TRUE(aux1.LoadFromFile(dir + "film.lrc"));
  ASSERT_TRUE(aux2.LoadFromFile(dir + "film.cn.srt"));
  TsubTAux_manager m;
  m.SetHandles(&main, &aux1, &aux2);
  // Row 3 has no auxiliary text, and 100003 records that auxiliary row 3 was the last one used
  // before it.
  EXPECT_EQ(m.Aux1Index, (QList<int>{0, 2, 3, 100003, 4}));
  EXPECT_EQ(auxTexts(m, 5), (QStringList{"A0", "A1 A2", "A3", "", "A4"}));
  EXPECT_EQ(m.Aux2Index, (QList<int>{0, 100000, 100000, 1, 2}));
  EXPECT_EQ(auxTexts(m, 5, true), (QStringList{"B0 line1 line2", "", "", "B1", "B2"}));
}

TEST(MergeTextsByNearestStart, JoinsSourceTextsPerOwnerRow) {
  const struct {
    const char *name;
    std::vector<qint32> owner;
    std::vector<RowSpec> source;
    // One line per owner row. Sources at 900 and 950 are both nearest to 1000 and give "a / b" on
    // row 1. A "No. 3" placeholder loses its text but keeps its separator, hence " / x".
    QStringList lines;
  } cases[] = {
      {"second search keeps the row",
       {0, 1000, 2000},
       {{900, 940, "a"}, {950, 990, "b"}},
       {"", "a / b", ""}},
      {"placeholders left out",
       {0, 1000},
       {{0, 10, "No. 3"}, {20, 30, "x"}, {1000, 1010, "y"}},
       {" / x", "y"}},
      {"no source rows", {0, 1000}, {}, {"", ""}},
      {"no owner rows", {}, {{0, 10, "a"}}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TSrtHandle owner, source;
    setStarts(owner, c.owner);
    for (const RowSpec &r : c.source)
      source.Rows.push_back(std::make_unique<TsrtRec>(r.start, r.end, r.text, r.text));
    // The old entry must be gone afterwards, which shows that the list is replaced, not added to,
    // even when there are no owner rows.
    QStringList lines{"stale"};
    MergeTextsByNearestStart(&source, "/", &owner, lines);
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
