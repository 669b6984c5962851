/*
 * Checks how subtitle rows become the blocks of audio to export. Each test fills a TSrtHandle,
 * sets a TBlockRules, runs BuildBlocks and compares the blocks read back through the getters. A
 * block carries a time span and its first and last row. With Mode left at its default the rows
 * become separate blocks, 1 joins rows across short pauses, and 2 makes a single block of the
 * range.
 */
#include "export/sentences/TSrtBlockHandle.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Span = std::pair<qint32, qint32>;

void fill(TSrtHandle &rows, std::initializer_list<Span> spans) {
  for (const Span &span : spans) {
    rows.AppendRow();
    rows.SetStart(rows.GetCount() - 1, span.first);
    rows.SetEnd(rows.GetCount() - 1, span.second);
  }
}

struct Block {
  qint32 start, end;
  int first, last;
  bool operator==(const Block &) const = default;
};

std::vector<Block> blocksOf(const TSrtBlockHandle &blocks) {
  std::vector<Block> out;
  for (int b = 0; b < blocks.BlockCount(); ++b)
    out.push_back(
        {blocks.GetStart(b), blocks.GetEnd(b), blocks.GetFirstLine(b), blocks.GetLastLine(b)});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Block; a
// failed comparison then prints times and rows.
void PrintTo(const Block &b, std::ostream *os) {
  *os << b.start << "-" << b.end << " rows " << b.first << ".." << b.last;
}

TEST(TSrtBlockHandle, EverySentenceKeepsRowsLongerThan50Ms) {
  TSrtHandle rows;
  fill(rows, {{1000, 1024}, {2000, 2025}, {3000, 3050}, {4000, 4051}, {59950, 59990}});
  struct Row {
    const char *name;
    qint32 extension;
    std::vector<Block> expected;
  };
  // The length must exceed 50 ms after the extension is added. With 26 ms, the row of 24 ms
  // reaches exactly 50 and is dropped, while the one of 25 ms reaches 51 and stays.
  const Row cases[] = {
      {"no extension", 0, {{4000, 4051, 3, 3}}},
      {"26 ms extension", 26, {{2000, 2051, 1, 1}, {3000, 3076, 2, 2}, {4000, 4077, 3, 3}}},
  };
  for (const Row &row : cases) {
    SCOPED_TRACE(row.name);
    TBlockRules rules;
    rules.DurationMs = 60000;
    rules.ExtensionMs = row.extension;
    TSrtBlockHandle blocks;
    blocks.BuildBlocks(rules, &rows);
    EXPECT_EQ(blocksOf(blocks), row.expected) << "the last row is cut at 59900 and too short";
  }
}

TEST(TSrtBlockHandle, EndsAreCappedBeforeTheMediaEnd) {
  TSrtHandle rows;
  // The row ends inside the media, yet its end moves to 59900, 100 ms before DurationMs.
  fill(rows, {{10000, 59950}});
  TBlockRules rules;
  rules.DurationMs = 60000;
  TSrtBlockHandle blocks;
  blocks.BuildBlocks(rules, &rows);
  EXPECT_EQ(blocksOf(blocks), (std::vector<Block>{{10000, 59900, 0, 0}}));
}

TEST(TSrtBlockHandle, LongPausesAreCutDownToTheGap) {
  TSrtHandle rows;
  // The pause of 1000 ms is within the gap of 2000, so rows 0 and 1 share a block; the pause of
  // 5000 splits. Each block then runs on by the gap: 5000 + 2000 = 7000 and 12000 + 2000 = 14000.
  fill(rows, {{0, 2000}, {3000, 5000}, {10000, 12000}});
  TBlockRules rules;
  rules.Mode = 1;
  rules.DurationMs = 60000;
  rules.MaxGapMs = 2000;
  TSrtBlockHandle blocks;
  blocks.BuildBlocks(rules, &rows);
  EXPECT_EQ(blocksOf(blocks), (std::vector<Block>{{0, 7000, 0, 1}, {10000, 14000, 2, 2}}));
}

TEST(TSrtBlockHandle, RangeChoosesRowsAndTheWholeBlock) {
  TSrtHandle rows;
  fill(rows, {{0, 2000}, {3000, 5000}, {10000, 12000}, {20000, 21000}});
  TBlockRules rules;
  rules.DurationMs = 60000;
  rules.RangeActive = true;
  rules.RangeStartMs = 2500;
  rules.RangeEndMs = 12000;
  TSrtBlockHandle each;
  each.BuildBlocks(rules, &rows);
  EXPECT_EQ(blocksOf(each), (std::vector<Block>{{3000, 5000, 1, 1}, {10000, 12000, 2, 2}}));
  // In this mode the block takes the exact range, starting at 2500 between two rows, and lists all
  // rows 0 to 3, even those outside it.
  rules.Mode = 2;
  TSrtBlockHandle whole;
  whole.BuildBlocks(rules, &rows);
  EXPECT_EQ(blocksOf(whole), (std::vector<Block>{{2500, 12000, 0, 3}}));
  // A null subtitle is allowed and gives row numbers 0 and 0. RangeEndMs counts here although
  // RangeActive is false: lowering it to 30 leaves a block too short to keep.
  TSrtBlockHandle noSubtitle;
  rules.RangeActive = false;
  rules.RangeStartMs = 0;
  rules.RangeEndMs = 60000;
  noSubtitle.BuildBlocks(rules, nullptr);
  EXPECT_EQ(blocksOf(noSubtitle), (std::vector<Block>{{0, 59900, 0, 0}}));
  rules.RangeEndMs = 30;
  TSrtBlockHandle tooShort;
  tooShort.BuildBlocks(rules, nullptr);
  EXPECT_TRUE(blocksOf(tooShort).empty());
}

}  // namespace
