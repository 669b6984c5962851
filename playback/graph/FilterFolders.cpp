/*
 * Keeps one program folder in a function-local static and builds the other folders from it on each
 * call, so SetFilterProgramFolder must run before a getter can give a full path.
 */
#include "playback/graph/FilterFolders.h"

#include <QDir>

namespace {
QString &programFolder() {
  static QString folder;
  return folder;
}
}  // namespace

void SetFilterProgramFolder(const QString &folder) {
  QString f = QDir::fromNativeSeparators(folder);
  // The getters append without a separator, so "C:/App" must become "C:/App/".
  if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
  programFolder() = f;
}

QString FilterProgramFolder() { return programFolder(); }
QString MpcBiFolder() { return programFolder() + QStringLiteral("system/buildin filters/mpc BI/"); }
QString MpcMegaFolder() {
  return programFolder() + QStringLiteral("system/buildin filters/mpc mega/");
}
QString FfdshowFolder() {
  return programFolder() + QStringLiteral("system/buildin filters/ffdshow/");
}
QString DirectxFolder() { return programFolder() + QStringLiteral("system/directx/"); }
