#pragma once

#include <QtGlobal>

// The control sequences of one gathered DVD subpicture unit: its size (16-bit),
// the offset of its first control sequence (16-bit), then sequences of a delay,
// the offset of the next sequence and display commands. All big-endian. Every
// read stays inside the unit's bytes.

constexpr int kMaxSpuSequences = 4096;

struct SpuControl {
  qint32 delayMs = 0;         // delay × 1024 div 90
  quint16 next = 0;           // offset of the next sequence
  bool endsWithStop = false;  // the last start or stop command was a stop (0x02)
};

// Reads the sequence at `offset` of the first `limit` bytes of `unit`. False when
// its delay and next offset lie past the limit.
bool ParseSpuControl(const uchar *unit, int limit, int offset, SpuControl *control);

struct SpuTimes {
  qint32 startMs = 0;
  qint32 stopMs = 0;  // 0 when the unit has one sequence or its last holds no stop
};

// The display times of a complete subpicture that began at `startMs`, from its
// first `gathered` bytes. False for a malformed unit (a sequence past its bytes,
// more than kMaxSpuSequences sequences), which is logged.
bool SpuDisplayTimes(const uchar *unit, int gathered, qint32 startMs, SpuTimes *times);
