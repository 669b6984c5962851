#pragma once

#include <QString>
#include <QStringList>

// The registrar program: applies the two association lists the main program
// wrote for it, then ends. No window; messages go to the message box (the log
// when nothing answers it).

// What the registrar's command line names: the main program, and the folder of
// the lists with a trailing '/'.
struct TTarnlinkArguments {
  QString MainProgram;
  QString Folder;
};

// The arguments after the registrar's own path: the main program's path, then
// the folder of the lists. The folder stays empty without either path, and the
// main program without its path.
TTarnlinkArguments TarnlinkCmdLine(const QStringList &arguments);

// Reads both lists (8-bit, one extension per line) and applies them for the
// main program. Without either file: "can not find reg data files!" and
// nothing changes. False when a list was missing or a write failed.
bool LoadAssociationLists(const QString &mainProgram, const QString &regListFile,
                          const QString &unRegListFile);

// The whole job; false when nothing was applied or something failed.
bool TarnlinkRun(const QStringList &arguments);
