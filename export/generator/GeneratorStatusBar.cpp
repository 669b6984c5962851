/*
 * Sets a status panel's text by object name, ignoring an index without a panel, and reads the wall
 * clock.
 */
#include "export/generator/GeneratorStatusBar.h"

#include <QDateTime>
#include <QLabel>
#include <QStatusBar>

void SetStatusPanel(QStatusBar *bar, int index, const QString &text) {
  if (auto *panel = bar->findChild<QLabel *>(QStringLiteral("Status1_panel%1").arg(index)))
    panel->setText(text);
}

qint64 GeneratorNowMs() { return QDateTime::currentMSecsSinceEpoch(); }
