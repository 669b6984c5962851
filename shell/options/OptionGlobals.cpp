/*
 * Holds two option values shared between windows, cleans the save name and lists the code pages on
 * offer.
 */
#include "shell/options/OptionGlobals.h"

#include "platform/win/CodePageDetector.h"
#include "platform/win/CodePages.h"

#include <algorithm>

int TagDecimalPlaces = 1;
QString DefaultSaveName = QStringLiteral("my name");

QString CleanSaveName(const QString &text) {
  QString name = text;
  for (QChar c : QStringLiteral(":?/\\|")) name.remove(c);
  return name.trimmed();
}

QList<int> InstalledAnsiCodePages() {
  QList<int> pages = CodePageDetector::detectableCodePages();
  for (int page : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
    if (!pages.contains(page)) pages.append(page);
  // Filtered after the merge, so detected pages must be convertible as well as the fixed ones.
  pages.removeIf([](int page) { return !CodePages::isSupported(page); });
  std::sort(pages.begin(), pages.end());
  return pages;
}
