#pragma once

#include <QtGlobal>

// How a word was found in one dictionary: as written, only through its base
// form (LookupInflected), or not at all.
enum TfoundState : quint8 { fsExact = 0, FsSimilar = 1, FsNotFound = 2 };
