#pragma once

#include "dictionary/engine/TWordTable.h"
#include "dictionary/engine/TextLanguage.h"
#include "dictionary/engine/TfoundState.h"

#include <QList>

// The result of a word-list lookup: the words sorted without case, each once;
// per word and dictionary the entry and how it was found; per word its level
// as it stands in its lesson, whose languages judge the lesson's sentences.
struct TwordsSetShInfo {
  TWordTable words;
  int dictCount = 0;
  QList<qint32> entries;  // word-major: word * dictCount + dictionary
  QList<TfoundState> states;
  QList<qint32> levels;  // in the order of `words`
  TextLanguage lesson;

  qint32 Entry(int word, int dict) const { return entries[word * dictCount + dict]; }
  TfoundState State(int word, int dict) const { return states[word * dictCount + dict]; }
};
