/*
 * Sends the option lists either to files plus a detached registrar process, or straight to the
 * in-process association code.
 */
#include "shell/associations/TFileAssociations.h"

#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/SharedUtils.h"
#include "shell/associations/FileAssociateSnvUtils.h"

#include <QProcess>

QString TFileAssociations::RegistrarFile() { return ProgramDir + "system/FileAssoci/tarnlink"; }

void TFileAssociations::ApplyAssociations(const TMediaExtList &video, const TMediaExtList &audio) {
  QString error;
  bool ok;
  if (OsNeedsElevatedHelper()) {
    ok = SaveAssociationLists(video, audio, UserTmpDir, &error);
    // Starts only once both lists are saved, as the registrar reads them from this folder; the
    // arguments follow TarnlinkCmdLine's order.
    if (ok) QProcess::startDetached(RegistrarFile(), {ProgramFile, UserTmpDir});
  } else {
    ok = ApplyAssociationLists(video, audio, &error);
  }
  if (!ok) QzMessageBox(error);
}
