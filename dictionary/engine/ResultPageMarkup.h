#pragma once

#include <QChar>
#include <QString>

// The pieces of the dictionary result page. Text from dictionaries is outside
// input: plain text is escaped, and markup fields keep only the formatting
// tags of a whitelist, so no field can break the page, run a script, load a
// resource or follow a link.
namespace ResultPageMarkup {

inline const QString kLineBreak = QStringLiteral("<br>\r\n");

// <span class="c" >text</span>, <font class="c" >text</font>, <p class="c" >text</p>
// followed by CR LF; an empty text gives nothing. The text goes in as it is.
QString Span(const QString &cssClass, const QString &html);
QString Font(const QString &cssClass, const QString &html);
QString Paragraph(const QString &cssClass, const QString &html);
// Two blanks, `steps` times "&nbsp;", two blanks.
QString Indent(int steps);

QString Escape(const QString &text);

// A field of a same-type letter as page markup: "h" (HTML) keeps its
// formatting tags, "g" (Pango) and "x" (XDXF) become the HTML tags they stand
// for, every other type is escaped text. `type` is compared in lower case.
QString FieldToHtml(QChar type, const QString &field);

// Turns the line feeds of a text whose lines end with a lone LF into line
// breaks; text with CR LF line ends stays as it is.
QString MeaningText(const QString &html);

}  // namespace ResultPageMarkup
