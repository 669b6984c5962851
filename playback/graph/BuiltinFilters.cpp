/*
 * Holds the process-wide choices for playing through the program's own filters and starts each
 * render with them. SetUpBuiltinFilters must run before the first render, because the folder and
 * settings it stores are handed to the graph builder. The decoder switch is checked on every
 * render.
 */
#include "playback/graph/BuiltinFilters.h"

#include "playback/graph/CFGManagerPlayer.h"
#include "playback/graph/FilterFolders.h"
#include "playback/graph/FilterLoader.h"
#include "playback/graph/TGnF_appsettings.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
QString &userFilterFolder() {
  static QString folder;
  return folder;
}

bool &noBuiltinDecoders() {
  static bool off = false;
  return off;
}

QString withSlash(const QString &folder) {
  QString f = QDir::fromNativeSeparators(folder);
  if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
  return f;
}
}  // namespace

void SetUpBuiltinFilters(const QString &programFolder, const QString &userFolder) {
  // The slash is added only where missing: "/data/u" and "/data/u/" both give "/data/u/user
  // filters/".
  userFilterFolder() = withSlash(userFolder) + QStringLiteral("user filters/");
  SetFilterProgramFolder(programFolder);
  GetGnfAppSettings() = TGnF_appsettings{2, QString(), 0x1BAB3C, 0x61E};
}

QString UserFilterFolder() { return userFilterFolder(); }

void SetNoBuiltinDecoders(bool on) { noBuiltinDecoders() = on; }

bool NoBuiltinDecoders() { return noBuiltinDecoders(); }

HRESULT RenderWithBuiltinFilters(const QString &path, IUnknown *graph,
                                 const QString &keepFilterName, bool freeCache) {
  if (NoBuiltinDecoders()) return E_FAIL;
  return RenderWithBuiltinFiltersCore(path, graph, keepFilterName, freeCache);
}

HRESULT RenderWithBuiltinFiltersCore(const QString &path, IUnknown *graph,
                                     const QString &keepFilterName, bool freeCache) {
  // Checked here too, so a direct caller of the core function is also refused while the decoders
  // are off.
  if (NoBuiltinDecoders()) return E_FAIL;
  if (freeCache) FreeFilterLibraries();
  // The builder lives for one render only, so changed settings take effect at the next call.
  CFGManagerPlayer builder(FilterProgramFolder(), GetGnfAppSettings());
  return builder.RenderFileInto(path, graph, keepFilterName);
}

QString GetExeFileName() { return QCoreApplication::applicationFilePath(); }
