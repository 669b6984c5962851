/*
 * Builds a complete HTML page from the rows of a hot-key table. Each row is filtered first, then
 * its key, command text and area name are escaped and added as table cells. The page frame is put
 * around the collected rows at the end, with the headings escaped in the same way.
 */
#include "shell/hotkeys/HotkeyTablePage.h"

#include "foundation/IBergGrid.h"
#include "shell/hotkeys/HkeyTable.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

constexpr int kNoteArea = -2;

QString Simplified(const QString &text) {
  UErrorCode status = U_ZERO_ERROR;
  // The transliterator is created once, on the first call, and kept. If ICU can't supply it, that
  // result is kept too and the text stays as it was.
  static const std::unique_ptr<icu::Transliterator> toSimplified(
      icu::Transliterator::createInstance("Hant-Hans", UTRANS_FORWARD, status));
  if (!toSimplified) return text;
  icu::UnicodeString value(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
  toSimplified->transliterate(value);
  // The length is read back from the converted value, and QString copies the characters before the
  // ICU buffer goes away.
  return QString(reinterpret_cast<const QChar *>(value.getBuffer()), value.length());
}

QString Cell(const QString &text) {
  return QStringLiteral("<td>") + text.toHtmlEscaped() + "</td>";
}

}  // namespace

QString HotkeyTablePage(const IBergGrid &table, const THotkeyPageTexts &texts,
                        const std::function<bool(qint32 commandId)> &hasCommand) {
  QString rows;
  for (int row = 0; row < table.RowCount(); ++row) {
    const QString key = table.CellText(row, Hkey::col_Hkey).trimmed();
    const int area = AreaCodeOfText(table.CellText(row, Hkey::col_appareaStr));
    bool numbered = false;
    const qint32 id = table.CellText(row, Hkey::col_HKeyId).toInt(&numbered);
    // The order matters: hasCommand comes last, so it is asked only with an id that was read as a
    // number.
    if (key.isEmpty() || table.CellText(row, Hkey::col_Hkey_int).toInt() == 0 ||
        area == kNoteArea || !numbered || !hasCommand(id))
      continue;
    QString command = texts.LangId == 0 ? table.CellText(row, Hkey::col_funName).simplified()
                                        : table.CellText(row, Hkey::col_description).trimmed();
    if (texts.LangId == 1) command = Simplified(command);
    // The note area was skipped above, so only 0 and -1 arrive here and map to names 0 and 1.
    // value() gives an empty text when the list is too short.
    const QString where = texts.AreaNames.value(area == 0 ? 0 : 1);
    rows += QStringLiteral("<tr>") + Cell(key) + Cell(command) + Cell(where) + "</tr>\n";
  }
  const QString title = texts.Title.toHtmlEscaped();
  return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + title +
         "</title>\n<style>body{font-family:sans-serif}td,th{padding:2px 12px;text-align:left}"
         "tr:nth-child(even){background:#eef}</style></head>\n<body><h1>" +
         title + "</h1>\n<table>\n<tr><th>" + texts.KeyHeader.toHtmlEscaped() + "</th><th>" +
         texts.CommandHeader.toHtmlEscaped() + "</th><th>" + texts.AreaHeader.toHtmlEscaped() +
         "</th></tr>\n" + rows + "</table></body></html>\n";
}
