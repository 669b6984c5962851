#pragma once

#include <QList>
#include <QString>

// Values the options window sets and other windows read. Main thread only.
extern int SubtitleCodePage;     // ANSI code page of 8-bit subtitle files; 0 for "none"
extern int TagDecimalPlaces;     // digits behind the point of dictation time tags, 1 to 3
extern QString DefaultSaveName;  // the learner's name for derived files

// The save name as the options keep it: trimmed, without any of ":?/\|".
QString CleanSaveName(const QString &text);

// The ANSI code pages offered for 8-bit subtitle files: those ICU converts.
QList<int> InstalledAnsiCodePages();
