/*
 * Puts the extraction's errors and questions in modal boxes over the active window, titled with
 * the application name.
 */
#include "tools/vobsub/TVobSubMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

void TVobSubMessageBoxes::ShowError(const QString &text) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

IVobSubPrompts::Answer TVobSubMessageBoxes::AskContinue(const QString &text) {
  const auto button = QMessageBox::warning(
      QApplication::activeWindow(), QApplication::applicationName(), text,
      QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll, QMessageBox::Yes);
  if (button == QMessageBox::YesToAll) return Answer::YesToAll;
  // Whatever is neither Yes nor YesToAll counts as No.
  return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
