#pragma once

#include <QString>

// The language name of a two-letter code in a VobSub index, compared with exact
// case: an empty code gives an empty name, an unknown code the code itself.
QString IsoLanguageName(const QString &code);
