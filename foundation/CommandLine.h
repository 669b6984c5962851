#pragma once

#include <QString>
#include <QStringList>

// The program's command line: the switches "userpath:<folder>" and
// "progtype:<mode>" (each its own argument, compared with case; a value ends at
// a double quote) and a media file made of the remaining arguments.
struct TCommandLine {
  QString userPath;
  QString progType;
  QString mediaFile;
};

// Parses `arguments` (without the program itself). Relative paths are made
// absolute against `launchDir`, the folder the user started the program in, so
// they survive the change of the working folder at start-up.
TCommandLine ParseCommandLine(const QStringList &arguments, const QString &launchDir);

// The process's command line, set once at start-up; empty parts until then.
void SetProcessCommandLine(const TCommandLine &commandLine);
QString CmdLineUserPath();
QString CmdLineProgType();
QString CmdLineMediaFile();
