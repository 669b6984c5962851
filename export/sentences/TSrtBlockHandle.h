#pragma once

#include "subtitles/TSrtHandle.h"

#include <QList>

// Where one block of the one-file export landed in the output and how long a
// copy of it plays (durations in 100-ns units, offsets in bytes of the output).
struct TSrtBlockRec {
  qint64 OutputStart = 0;
  qint64 AudioEnd = 0;  // where the audio of the first copy ends and its silence begins
  qint64 OutputEnd = 0;
  qint32 CopySize = 0;
  qint64 CopyDuration = 0;
  qint64 DurationsBefore = 0;
  qint64 DurationsAfter = 0;
};

// How the one-file export cuts the source into blocks.
struct TBlockRules {
  int Mode = 0;  // 0 every sentence, 1 long pauses cut, 2 the whole range
  qint32 DurationMs = 0;
  qint32 RangeStartMs = 0;
  qint32 RangeEndMs = -1;
  bool RangeActive = false;
  qint32 ExtensionMs = 0;  // added to every row's end in mode 0
  qint32 MaxGapMs = 0;     // mode 1
};

// The blocks of a one-file export as subtitle rows (times in the source) with
// the subtitle rows each covers and its record.
class TSrtBlockHandle : public TSrtHandle {
 public:
  using TSrtHandle::TSrtHandle;

  // Every row when the range is off; else rows lying wholly inside it.
  static bool IsSentenceInRange(const TBlockRules &rules, const TSrtHandle_base *rows, int row);
  // Where the sound after the row belongs to the next sentence: the next row's
  // start, or the row's own end when the next begins before it; -1 after the last row.
  static qint32 NextSentenceStart(const TSrtHandle_base *rows, int row);
  // The row's end lengthened by extensionMs, but not into the next sentence.
  static qint32 ExtendedEnd(const TSrtHandle_base *rows, int row, qint32 extensionMs);

  int AddBlock(qint32 startMs, qint32 endMs, int firstRow, int lastRow);
  // The blocks of the rules over the rows (none for modes 0 and 1 without
  // rows). Ends are capped at the duration - 100; blocks of 50 ms or less are left out.
  void BuildBlocks(const TBlockRules &rules, const TSrtHandle_base *rows);

  TSrtBlockRec &GetBlockInfo(int block) { return m_blocks[block].record; }
  const TSrtBlockRec &GetBlockInfo(int block) const { return m_blocks[block].record; }
  int GetFirstLine(int block) const { return m_blocks.value(block).firstRow; }
  int GetLastLine(int block) const { return m_blocks.value(block).lastRow; }
  int BlockCount() const { return int(m_blocks.size()); }

 private:
  struct Block {
    int firstRow = 0;
    int lastRow = 0;
    TSrtBlockRec record;
  };
  void addCapped(const TBlockRules &rules, qint32 startMs, qint32 endMs, int firstRow, int lastRow);
  void buildEachSentence(const TBlockRules &rules, const TSrtHandle_base *rows);
  void buildLongPausesCut(const TBlockRules &rules, const TSrtHandle_base *rows);

  QList<Block> m_blocks;
};
