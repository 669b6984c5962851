#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The delimited-text form the option files keep lists in. Joining encloses an
// item in quotes (inner quotes doubled) when it holds a control character, a
// blank, the quote or the delimiter; a list of one empty item is written as
// two quotes. Splitting is the lenient reading: blanks outside quotes also
// separate items, a delimiter at the very end adds an empty item, an unclosed
// quote runs to the end, and a NUL ends the text.
QString JoinDelimited(const QStringList &items, QChar delimiter = u'!', QChar quote = u'"');
QStringList SplitDelimited(const QString &text, QChar delimiter = u'!', QChar quote = u'"');
