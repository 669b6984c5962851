#pragma once

#include "dictionary/engine/TfoundState.h"

#include <QList>
#include <QString>

// The result of a one-word lookup: per dictionary of the set, the entry found
// and how. For FsNotFound the entry is where the word would stand, less one
// (not below 0), or 0 / -99 before the first / after the last headword.
struct T1wordShInfo {
  QString word;
  QList<qint32> entries;
  QList<TfoundState> states;
};
