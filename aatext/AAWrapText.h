#pragma once

#include <QStringList>

// Cuts one line into pieces of at most `limit` counted characters (at least
// 2): after the last separator (". , ? ! space ; : tab -") inside the piece,
// else after exactly `limit` characters; a CR LF ends a piece at once, and a
// wide character (code 256 or more) starts a new piece once the piece holds
// limit - 2 characters. The separators right after a cut begin the next piece
// without counting toward it.
QStringList WrapText(const QString &text, int limit);

// Splits at CR LF, CR or LF.
QStringList SplitLines(const QString &text);
