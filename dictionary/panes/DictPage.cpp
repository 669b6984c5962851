/*
 * Prepares the top of the dictionary pane's page: the style sheet is loaded, its point sizes are
 * shifted line by line, and the result is set into the HTML head. BuildPageHead leaves the body
 * open, so the caller must add the page's body and then kPageTail.
 */
#include "dictionary/panes/DictPage.h"

#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"

#include <QStringList>

namespace DictPage {

namespace {

const QString kFontSize = QStringLiteral("FONT-SIZE:");
constexpr int kPtWindow = 8;

// With a shift of 2, "font-size: 12pt;" becomes "font-size: 14 pt;", a form that can be shifted
// again. Sizes such as "12.5pt" fail the whole-number test and leave the line as it was.
QString shiftLine(const QString &line, int shift) {
  const qsizetype key = line.indexOf(kFontSize, 0, Qt::CaseInsensitive);
  if (key < 0) return line;
  const qsizetype colon = key + kFontSize.size() - 1;
  const QString after = line.mid(colon + 1);
  const qsizetype pt = after.left(kPtWindow).indexOf(QStringLiteral("pt"), 0, Qt::CaseInsensitive);
  if (pt < 0) return line;
  bool number = false;
  const int size = after.left(pt).trimmed().toInt(&number);
  if (!number) return line;
  return line.left(colon + 1) + ' ' + QString::number(size + shift) + ' ' + after.mid(pt);
}

}  // namespace

QString LoadStyleSheet(const QString &programDir) {
  const QString dir = programDir.isEmpty() ? ProgramDir : programDir;
  return LoadWideTextFile(dir + "dict/html_style/style.css");
}

QString ApplyFontSizeShift(const QString &styleSheet, int shift) {
  if (shift == 0) return styleSheet;
  // Split and joined with the same line end, so the lines that are not shifted come back
  // unchanged.
  QStringList lines = styleSheet.split(QStringLiteral("\r\n"));
  for (QString &line : lines)
    if (!line.trimmed().isEmpty()) line = shiftLine(line, shift);
  return lines.join(QStringLiteral("\r\n"));
}

QString BuildPageHead(const QString &shiftedStyleSheet) {
  return QStringLiteral(
             "<html> <head> \r\n <title>    </Title> \r\n <META http-equiv=\"Content-Type\" "
             "content=\"text/html; charset=Uunicode\"> \r\n <style> <!-- ") +
         shiftedStyleSheet + QStringLiteral("-->  </style>") + QStringLiteral(" </head> ") +
         QStringLiteral("\r\n") + QStringLiteral("<body class=\"bodystyle\" >") +
         QStringLiteral("\r\n");
}

}  // namespace DictPage
