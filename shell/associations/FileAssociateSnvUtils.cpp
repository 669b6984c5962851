/*
 * Turns the option lists of media extensions into settings and calls for TMILAssociate.
 * SplitAssociationLists sorts the entries by their check mark; the result is either applied at
 * once by ApplyAssociationLists or written to two files by SaveAssociationLists, for the registrar
 * to read and pass on. Both routes end in RegisterExtensionLists, which filters its input again,
 * so entries read from a file get the same check.
 */
#include "shell/associations/FileAssociateSnvUtils.h"

#include "foundation/FileUtils.h"

namespace {

const QString kPlayerKey = QStringLiteral("sonvera");
const QString kTypeBase = QStringLiteral("Pelorin");

QStringList plainOnly(const QStringList &list) {
  QStringList out;
  for (const QString &entry : list) {
    // Blank entries are dropped without a log line.
    if (entry.trimmed().isEmpty()) continue;
    if (TMILAssociate::IsPlainEntry(entry)) {
      out << entry;
    } else {
      qWarning("file association: \"%s\" is not a plain extension, skipped", qPrintable(entry));
    }
  }
  return out;
}

// Plain extensions are ASCII, so any 8-bit code page writes them alike.
bool saveList(const QStringList &list, const QString &path, QString *error) {
  QByteArray bytes;
  for (const QString &ext : list) bytes += ext.toLatin1() + "\r\n";
  QString reason;
  if (SaveFileWhole(path, bytes, &reason)) return true;
  if (error) *error = SaveErrorText(path, reason);
  return false;
}

}  // namespace

void FillPlayerAssociation(const QString &programFile, TMILAssociate &component) {
  const QString program = programFile.isEmpty() ? ProgramFileName() : programFile;
  component.BackupValueName = "snv.bak";
  component.KeyName = kPlayerKey;
  component.PathToApp = program;
  component.IconPath = program;
  component.Icon = 0;
  component.ShellCmd = "Play";
  component.Shell = '"' + program + "\" \"%1\"";
  component.TypeName = "multi media";
  component.workStr_base = kTypeBase;
  component.ShowInNew = false;
  component.QuickView = false;
}

bool RegisterExtensionLists(const QString &programFile, const QStringList &associate,
                            const QStringList &release, QString *error,
                            const TAssociationPlaces &places) {
  TMILAssociate component(places);
  FillPlayerAssociation(programFile, component);
  const QStringList toAssociate = plainOnly(associate);
  const QStringList toRelease = plainOnly(release);
  QString firstError;
  auto note = [&](bool ok) {
    // LastError holds the latest failure, so the first one is copied here before a later step can
    // replace it.
    if (!ok && firstError.isEmpty()) firstError = component.LastError();
  };
  // Must run before the loop below: RegisterType writes the TypeName set by FillPlayerAssociation,
  // and the loop then overwrites that field for each extension.
  note(toAssociate.isEmpty() ? component.UnregisterType(false) : component.RegisterType(false));
  for (const QString &ext : toAssociate) {
    // Description for the extension's own type key: "x.mkv" normalizes to ".mkv", mid(1) drops the
    // dot, and the result is "mkv file".
    component.TypeName = TMILAssociate::NormalizeExt(ext).mid(1) + " file";
    note(component.AssociateExt(ext, false));
  }
  for (const QString &ext : toRelease) note(component.UnassociateExt(ext, false));
  component.NotifyShell();
  if (error) *error = firstError;
  return firstError.isEmpty();
}

void SplitAssociationLists(const TMediaExtList &video, const TMediaExtList &audio,
                           QStringList &associate, QStringList &release) {
  QStringList checked, unchecked;
  for (const TMediaExtList *list : {&video, &audio}) {
    // Only 1 counts as checked; an entry with another value goes to the release list.
    for (const TMediaExt &e : *list) (e.Checked == 1 ? checked : unchecked) << e.Ext;
  }
  associate = plainOnly(checked);
  release = plainOnly(unchecked);
}

bool SaveAssociationLists(const TMediaExtList &video, const TMediaExtList &audio,
                          const QString &folder, QString *error) {
  QStringList associate, release;
  SplitAssociationLists(video, audio, associate, release);
  const QString dir = WithSlash(folder);
  // The second list is written only when the first succeeded, so `error` keeps the reason of the
  // one that failed.
  return saveList(associate, dir + kRegListFileName, error) &&
         saveList(release, dir + kUnRegListFileName, error);
}

bool ApplyAssociationLists(const TMediaExtList &video, const TMediaExtList &audio, QString *error,
                           const TAssociationPlaces &places) {
  QStringList associate, release;
  SplitAssociationLists(video, audio, associate, release);
  // The empty program name makes FillPlayerAssociation use the running program's own file.
  return RegisterExtensionLists({}, associate, release, error, places);
}
