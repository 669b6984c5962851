#pragma once

#include "dictionary/engine/TWordTable.h"
#include "dictionary/engine/TfoundState.h"

#include <QList>

// The result of a word-list lookup: the words sorted without case, each once;
// per word and dictionary the entry and how it was found; per word its level.
struct TwordsSetShInfo {
  TWordTable words;
  int dictCount = 0;
  QList<qint32> entries;  // word-major: word * dictCount + dictionary
  QList<TfoundState> states;
  QList<qint32> levels;  // in the order of `words`

  qint32 Entry(int word, int dict) const { return entries[word * dictCount + dict]; }
  TfoundState State(int word, int dict) const { return states[word * dictCount + dict]; }
};
