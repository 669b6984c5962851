#pragma once

#include <QString>

// Where the program's filter files live, set once at start-up from the program
// folder. Every folder ends with "/".
void SetFilterProgramFolder(const QString &programFolder);
QString FilterProgramFolder();
QString MpcBiFolder();
QString MpcMegaFolder();
QString FfdshowFolder();
// The DVD chain's filter files.
QString DirectxFolder();
