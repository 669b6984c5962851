#pragma once

#include <QList>
#include <QString>

// Values the options window sets and other windows read. Main thread only.
extern int TagDecimalPlaces;     // digits behind the point of dictation time tags, 1 to 3
extern QString DefaultSaveName;  // the learner's name for derived files

// The save name as the options keep it: trimmed, without any of ":?/\|".
QString CleanSaveName(const QString &text);

// The code pages offered for 8-bit subtitle files: the ANSI code pages and
// those a subtitle's code page can be detected as, where ICU converts them.
// The learner's choice among them is CodePages::chosenCodePage().
QList<int> InstalledAnsiCodePages();
