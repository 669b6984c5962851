/*
 * Cuts the text before the caret off a script and adds such cuts to a line, as plain string work
 * without state.
 */
#include "subtitle_views/editor/TSrtEditorScript.h"

#include <QRegularExpression>
#include <QStringList>

QString TSrtEditorScript::TakeBeforeCaret(QString &script, int caret) {
  // A caret outside the text is clamped: -1 takes nothing, one past the end takes the whole
  // script.
  const qsizetype at = std::clamp<qsizetype>(caret, 0, script.size());
  const QString taken = script.left(at);
  script.remove(0, at);
  static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
  QStringList lines;
  for (const QString &line : taken.split(lineBreaks)) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) lines.append(trimmed);
  }
  return lines.join(u' ');
}

QString TSrtEditorScript::AddToLine(const QString &line, const QString &cut) {
  return line.isEmpty() ? cut : line + QStringLiteral("\r\n") + cut;
}
