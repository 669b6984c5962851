#pragma once

#include <QString>

#include <ostream>

// Texts shown readably in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) {
  *out << '"' << qPrintable(text) << '"';
}
