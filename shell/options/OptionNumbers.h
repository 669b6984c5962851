#pragma once

#include <QString>
#include <QStringList>

// Numbers in the option files' lists. Floating values are written with two
// decimals and a "." whatever the locale, and read with either "." or "," as
// the separator, so a file from a comma locale (or a changed LC_NUMERIC) reads
// the same. Integers are 32-bit signed as written; a colour above 0x7FFFFFFF
// (a system colour) is written negative.

QString FormatOptionFloat(double value);
bool ParseOptionFloat(const QString &text, double *value);
// Accepts -2147483648..4294967295 (an unsigned colour reads as its signed twin).
bool ParseOptionInt(const QString &text, qint32 *value);

// Item `index` of `items` into `target` when it is there and a number; else
// the target keeps its value. True when the item was taken.
bool TakeInt(const QStringList &items, int index, qint32 *target);
bool TakeFloat(const QStringList &items, int index, double *target);
