/*
 * Cuts the source into the stretches of sound a one-file export plays. BuildBlocks chooses the way
 * by mode, and each way hands its stretches to addCapped, which trims the end and drops what is
 * too short before AddBlock stores the rest. A block's number is both its subtitle row and its
 * index in m_blocks, so the two must grow together.
 */
#include "export/sentences/TSrtBlockHandle.h"

#include <algorithm>

namespace {

constexpr qint32 kEndMarginMs = 100;
constexpr qint32 kShortestBlockMs = 50;

}  // namespace

bool TSrtBlockHandle::IsSentenceInRange(const TBlockRules &rules, const TSrtHandle_base *rows,
                                        int row) {
  if (!rules.RangeActive) return true;
  return rows->GetStart(row) >= rules.RangeStartMs && rows->GetEnd(row) <= rules.RangeEndMs;
}

qint32 TSrtBlockHandle::NextSentenceStart(const TSrtHandle_base *rows, int row) {
  if (!rows || row + 1 >= rows->GetCount()) return -1;
  // With a row ending at 5000 and the next starting at 4800 this gives 5000, so ExtendedEnd adds
  // nothing to that row.
  return std::max(rows->GetStart(row + 1), rows->GetEnd(row));
}

qint32 TSrtBlockHandle::ExtendedEnd(const TSrtHandle_base *rows, int row, qint32 extensionMs) {
  const qint32 end = rows->GetEnd(row);
  const qint32 next = NextSentenceStart(rows, row);
  return next < 0 ? end + extensionMs : std::min(end + extensionMs, next);
}

int TSrtBlockHandle::AddBlock(qint32 startMs, qint32 endMs, int firstRow, int lastRow) {
  AppendRow();
  const int row = GetCount() - 1;
  SetStart(row, startMs);
  SetEnd(row, endMs);
  m_blocks.append({firstRow, lastRow, {}});
  return int(m_blocks.size()) - 1;
}

void TSrtBlockHandle::addCapped(const TBlockRules &rules, qint32 startMs, qint32 endMs,
                                int firstRow, int lastRow) {
  const qint32 end = std::min(endMs, rules.DurationMs - kEndMarginMs);
  // With a duration of 60000 an end of 60000 becomes 59900; a start at 59860 then leaves 40 ms and
  // no block, so block numbers can differ from row numbers.
  if (end - startMs > kShortestBlockMs) AddBlock(startMs, end, firstRow, lastRow);
}

void TSrtBlockHandle::BuildBlocks(const TBlockRules &rules, const TSrtHandle_base *rows) {
  if (rules.Mode == 2) {
    const int count = rows ? rows->GetCount() : 0;
    const qint32 end = rules.RangeEndMs < 0 ? rules.DurationMs : rules.RangeEndMs;
    addCapped(rules, rules.RangeStartMs, end, 0, std::max(0, count - 1));
  } else if (rows && rules.Mode == 1) {
    buildLongPausesCut(rules, rows);
  } else if (rows) {
    buildEachSentence(rules, rows);
  }
}

void TSrtBlockHandle::buildEachSentence(const TBlockRules &rules, const TSrtHandle_base *rows) {
  for (int row = 0; row < rows->GetCount(); ++row) {
    if (!IsSentenceInRange(rules, rows, row)) continue;
    addCapped(rules, rows->GetStart(row), ExtendedEnd(rows, row, rules.ExtensionMs), row, row);
  }
}

void TSrtBlockHandle::buildLongPausesCut(const TBlockRules &rules, const TSrtHandle_base *rows) {
  int first = -1;
  int last = -1;
  for (int row = 0; row < rows->GetCount(); ++row) {
    if (!IsSentenceInRange(rules, rows, row)) continue;
    if (first < 0) first = row;
    last = row;
  }
  if (first < 0) return;
  int blockFirst = first;
  for (int row = first; row <= last; ++row) {
    if (!IsSentenceInRange(rules, rows, row)) continue;
    // Testing for the last row first also keeps row + 1 from running past the rows. A gap of
    // exactly MaxGapMs does not end a block.
    const bool ends = row == last || rows->GetStart(row + 1) - rows->GetEnd(row) > rules.MaxGapMs;
    if (!ends) continue;
    // With MaxGapMs 1000, a row ending at 5000 and the next starting at 8000, the block ends at
    // 6000 and keeps that much of the pause.
    addCapped(rules, rows->GetStart(blockFirst), rows->GetEnd(row) + rules.MaxGapMs, blockFirst,
              row);
    blockFirst = row + 1;
  }
}
