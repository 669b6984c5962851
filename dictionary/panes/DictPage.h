#pragma once

#include <QString>

// The frame of the dictionary pane's page around a body from the result
// renderer: the head with the pane's style sheet, its font sizes shifted by
// the pane's font buttons, and the tail.
namespace DictPage {

inline const QString kPageTail = QStringLiteral(" </body> </html> ");

// "dict/html_style/style.css" of `programDir` (ending with '/'; empty: the
// program folder); empty when it is missing.
QString LoadStyleSheet(const QString &programDir = {});

// Each line's first "FONT-SIZE: <n>pt" (the "pt" within 8 characters of the
// colon, <n> a whole number) grows by `shift` points; other lines stay.
QString ApplyFontSizeShift(const QString &styleSheet, int shift);

QString BuildPageHead(const QString &shiftedStyleSheet);

}  // namespace DictPage
