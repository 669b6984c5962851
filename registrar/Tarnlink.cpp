#include "registrar/Tarnlink.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "platform/win/CodePages.h"
#include "shell/associations/FileAssociateSnvUtils.h"

#include <QFileInfo>

QString TarnlinkMainProgram;

namespace {

// Diagnostic messages of the run (the program path and folder, then "ok").
constexpr bool kDiagnostics = false;

QStringList readList(const QString &file) {
  QStringList list;
  for (const QByteArray &line : LoadListFromFile(file)) {
    const QString ext = CodePages::toUnicode(line, 0).trimmed();
    if (!ext.isEmpty()) list << ext;
  }
  return list;
}

}  // namespace

QString TarnlinkCmdLine(const QStringList &arguments) {
  TarnlinkMainProgram.clear();
  if (arguments.size() < 2 || arguments[0].trimmed().isEmpty()) return {};
  TarnlinkMainProgram = arguments[0].trimmed();
  const QString folder = arguments[1].trimmed();
  return folder.isEmpty() ? QString() : WithSlash(folder);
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
  const QString folder = TarnlinkCmdLine(arguments);
  bool ok = false;
  if (!folder.isEmpty()) {
    if (kDiagnostics) QzMessageBox(TarnlinkMainProgram + "\r\n\r\n" + folder);
    ok = LoadAssociationLists(TarnlinkMainProgram, folder + kRegListFileName,
                              folder + kUnRegListFileName);
    if (kDiagnostics) QzMessageBox("ok");
  }
  TarnlinkMainProgram.clear();
  return ok;
}
