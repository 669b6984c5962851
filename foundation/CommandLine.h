#pragma once

#include <QByteArrayList>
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

// Names reach the program as bytes, and bytes that are not UTF-8 can't become
// text that opens the same file again. For the first such argument: "The file
// name is not valid UTF-8: " and the name with its bad bytes shown as \xNN;
// empty when every argument is valid.
QString InvalidUtf8ArgumentMessage(const QByteArrayList &arguments);

// The process's command line, set once at start-up; empty parts until then.
void SetProcessCommandLine(const TCommandLine &commandLine);
QString CmdLineUserPath();
QString CmdLineProgType();
QString CmdLineMediaFile();
