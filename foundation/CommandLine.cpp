#include "foundation/CommandLine.h"

#include <QDir>

namespace {

TCommandLine g_commandLine;

// The value after "<switch>:" up to the next double quote, trimmed.
bool takeSwitch(const QString &arg, const QString &name, QString &value) {
  const QString body = arg.startsWith('"') ? arg.mid(1) : arg;
  if (!body.startsWith(name)) return false;
  QString rest = body.mid(name.size());
  const qsizetype quote = rest.indexOf('"');
  if (quote >= 0) rest.truncate(quote);
  value = rest.trimmed();
  return true;
}

QString stripQuotes(QString text) {
  text = text.trimmed();
  if (text.startsWith('"')) text.remove(0, 1);
  if (text.endsWith('"')) text.chop(1);
  return text;
}

QString absoluteAgainst(const QString &path, const QString &launchDir) {
  if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
  return QDir::cleanPath(QDir(launchDir).absoluteFilePath(path));
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList &arguments, const QString &launchDir) {
  TCommandLine cl;
  QStringList rest;
  for (const QString &arg : arguments) {
    if (takeSwitch(arg, "userpath:", cl.userPath) || takeSwitch(arg, "progtype:", cl.progType))
      continue;
    rest << arg;
  }
  cl.mediaFile = absoluteAgainst(stripQuotes(rest.join(' ')), launchDir);
  cl.userPath = absoluteAgainst(cl.userPath, launchDir);
  return cl;
}

void SetProcessCommandLine(const TCommandLine &commandLine) { g_commandLine = commandLine; }
QString CmdLineUserPath() { return g_commandLine.userPath; }
QString CmdLineProgType() { return g_commandLine.progType; }
QString CmdLineMediaFile() { return g_commandLine.mediaFile; }
