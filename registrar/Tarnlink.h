#pragma once

#include <QString>
#include <QStringList>

// The registrar program: applies the two association lists the main program
// wrote for it, then ends. No window; messages go to the message box (the log
// when nothing answers it).

// The main program's path, set by TarnlinkCmdLine, cleared when the run ends.
extern QString TarnlinkMainProgram;

// The arguments after the registrar's own path: the main program's path, then
// the folder of the lists. Gives the folder with a trailing '/', and sets
// TarnlinkMainProgram; both stay empty without a main program path.
QString TarnlinkCmdLine(const QStringList &arguments);

// Reads both lists (8-bit, one extension per line) and applies them for the
// main program. Without either file: "can not find reg data files!" and
// nothing changes. False when a list was missing or a write failed.
bool LoadAssociationLists(const QString &mainProgram, const QString &regListFile,
                          const QString &unRegListFile);

// The whole job; false when nothing was applied or something failed.
bool TarnlinkRun(const QStringList &arguments);
