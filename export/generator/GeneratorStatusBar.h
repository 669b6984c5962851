#pragma once

#include <QString>

class QStatusBar;

// The generator windows' status panels ("Status1_panel<n>" labels) and their clock.
void SetStatusPanel(QStatusBar *bar, int index, const QString &text);
qint64 GeneratorNowMs();
