/*
 * Drops only the last suffix through completeBaseName, so a dotted name survives: "Unit
 * 1.2.RepPlan" is listed as "Unit 1.2".
 */
#include "audio_analysis/followread/FoloRdPlanFiles.h"

#include "foundation/FileUtils.h"

#include <QFileInfo>

QStringList ListPlanNames(const QString &folder) {
  QStringList files;
  ListFilesOfMask(WithSlash(folder) + QStringLiteral("*.RepPlan"), files);
  QStringList names;
  for (const QString &file : files) names << QFileInfo(file).completeBaseName();
  names.sort(Qt::CaseInsensitive);
  return names;
}
