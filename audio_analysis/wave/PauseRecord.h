#pragma once

#include <QList>

// A pause found in the volume envelope: frames First..Last, both inclusive.
struct PauseRecord {
  qint32 First = 0;
  qint32 Last = 0;
};

// The pause list of a wave handle. The list is keyed by the first frame
// written as "%0.10d"; frames are never negative, so ordering by the number
// gives the same order.
using PauseList = QList<PauseRecord>;

// Orders the list by first frame; equal keys keep their order.
void SortPauses(PauseList &pauses);
// Adds the pauses found to the list and puts it back in order.
void AddPausesKeyed(PauseList &pauses, const PauseList &found);
