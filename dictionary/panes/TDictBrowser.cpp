/*
 * Shows one HTML page as rich text and turns mouse actions into signals. LoadFromString counts the
 * load, adapts the style block through ForQtRichText and hands the result to Qt.
 */
#include "dictionary/panes/TDictBrowser.h"

#include <QMouseEvent>
#include <QRegularExpression>

TDictBrowser::TDictBrowser(QWidget *parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
}

void TDictBrowser::LoadFromString(const QString &html) {
  ++m_loads;
  setHtml(ForQtRichText(html));
}

QString TDictBrowser::ForQtRichText(const QString &html) {
  // Without both tags the page comes back unchanged. A tag with attributes, such as a style tag
  // with a type, does not match either.
  const qsizetype open = html.indexOf(QStringLiteral("<style>"), 0, Qt::CaseInsensitive);
  const qsizetype close = html.indexOf(QStringLiteral("</style>"), open, Qt::CaseInsensitive);
  if (open < 0 || close < 0) return html;
  static const QRegularExpression spacedPt(QStringLiteral("(\\d)\\s+(pt)"),
                                           QRegularExpression::CaseInsensitiveOption);
  QString style = html.mid(open, close - open);
  style.remove(QStringLiteral("<!--")).remove(QStringLiteral("-->"));
  style.replace(spacedPt, QStringLiteral("\\1\\2"));
  return html.left(open) + style + html.mid(close);
}

// An empty variant for whatever the page asks for: images and style sheets it links to stay
// unloaded.
QVariant TDictBrowser::loadResource(int, const QUrl &) { return {}; }

void TDictBrowser::mouseDoubleClickEvent(QMouseEvent *event) {
  // Qt's own handling selects the word, so it has to run before the selection is read.
  QTextBrowser::mouseDoubleClickEvent(event);
  const QString text = textCursor().selectedText().trimmed();
  if (!text.isEmpty()) emit WordDoubleClicked(text);
}

void TDictBrowser::mousePressEvent(QMouseEvent *event) {
  emit Clicked();
  QTextBrowser::mousePressEvent(event);
}

#include "moc_TDictBrowser.cpp"
