#pragma once

#include "support/StarDictWriter.h"

#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Readable strings in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace DictionaryTestKit {

// Entries whose article is the one field "meaning of <word>", sorted for search.
QList<StarDictWriter::Entry> MeaningEntries(const QStringList &words);

// Writes such a dictionary into `folder`; returns the ".ifo" path.
QString WriteWords(const QString &folder, const QString &base, const QStringList &words,
                   const StarDictWriter::Options &options = {});

}  // namespace DictionaryTestKit
