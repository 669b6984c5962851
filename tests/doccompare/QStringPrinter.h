#pragma once

#include <QString>

#include <ostream>

// Failures show the text, with breaks and controls visible, not the bytes.
inline void PrintTo(const QString &text, std::ostream *os) {
  QString shown = text;
  shown.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
  *os << '"' << shown.toStdString() << '"';
}
