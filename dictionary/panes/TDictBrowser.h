#pragma once

#include <QTextBrowser>

// The dictionary pane's page view: shows one HTML page, loads nothing from
// anywhere (no remote or local resource), follows no link and runs no script.
// A double click hands the selected word to the pane; a click tells it the
// learner went into the page.
class TDictBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit TDictBrowser(QWidget *parent = nullptr);

  // Loads the page after ForQtRichText.
  void LoadFromString(const QString &html);
  int LoadCount() const { return m_loads; }

  QVariant loadResource(int type, const QUrl &name) override;

  // Qt's rich-text engine drops a whole style sheet wrapped in "<!--" "-->"
  // and a font size written "14 pt": the style block loses its comment marks
  // and such sizes their blank.
  static QString ForQtRichText(const QString &html);

 signals:
  void WordDoubleClicked(const QString &text);
  void Clicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

 private:
  int m_loads = 0;
};
