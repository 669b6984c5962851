/*
 * Turns a two-path command line into association changes: the arguments become a program path and
 * a folder, the two lists in that folder are read into memory, and RegisterExtensionLists applies
 * them for that program. A missing list or a failed write shows a message box and gives false;
 * incomplete arguments give false silently.
 */
#include "registrar/Tarnlink.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "platform/win/CodePages.h"
#include "shell/associations/FileAssociateSnvUtils.h"

#include <QFileInfo>

namespace {

// Diagnostic messages of the run (the program path and folder, then "ok").
constexpr bool kDiagnostics = false;

QStringList readList(const QString &file) {
  QStringList list;
  for (const QByteArray &line : LoadListFromFile(file)) {
    const QString ext = CodePages::toUnicode(line, 0).trimmed();
    // Drops blank lines, which would otherwise reach the caller as empty entries.
    if (!ext.isEmpty()) list << ext;
  }
  return list;
}

}  // namespace

TTarnlinkArguments TarnlinkCmdLine(const QStringList &arguments) {
  if (arguments.size() < 2 || arguments[0].trimmed().isEmpty()) return {};
  const QString folder = arguments[1].trimmed();
  return {arguments[0].trimmed(), folder.isEmpty() ? QString() : WithSlash(folder)};
}

bool LoadAssociationLists(const QString &mainProgram, const QString &regListFile,
                          const QString &unRegListFile) {
  if (!QFileInfo(regListFile).isFile() || !QFileInfo(unRegListFile).isFile()) {
    QzMessageBox("can not find reg data files!");
    return false;
  }
  QString error;
  const bool ok =
      RegisterExtensionLists(mainProgram, readList(regListFile), readList(unRegListFile), &error);
  if (!ok) QzMessageBox(error);
  return ok;
}

bool TarnlinkRun(const QStringList &arguments) {
  const TTarnlinkArguments named = TarnlinkCmdLine(arguments);
  // TarnlinkCmdLine leaves the folder empty when either path is missing, so this one test covers
  // both arguments.
  if (named.Folder.isEmpty()) return false;
  if (kDiagnostics) QzMessageBox(named.MainProgram + "\r\n\r\n" + named.Folder);
  const bool ok = LoadAssociationLists(named.MainProgram, named.Folder + kRegListFileName,
                                       named.Folder + kUnRegListFileName);
  if (kDiagnostics) QzMessageBox("ok");
  return ok;
}
