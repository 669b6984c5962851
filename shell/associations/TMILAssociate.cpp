/*
 * Keeps two records of the same associations in step: the registry store and the user's
 * freedesktop files. An operation edits the store through a local TRegistry and saves it first;
 * only then does it change the default application, and syncDesktopFiles rebuilds the desktop
 * entry and MIME package from what the store now says. The store is thus the source, and a failed
 * save leaves the desktop files as they were. Callers fill the public fields before calling, since
 * key names, commands and backups are built from them; error_ carries the reason of a failed write
 * or a refused entry.
 */
#include "shell/associations/TMILAssociate.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "platform/win/TRegistry.h"
#include "shell/associations/TXdgAssociations.h"

#include <QMap>
#include <QStandardPaths>

namespace {

const QString kNoValue;  // the unnamed (default) value

// Writes the key's default, keeping the one it replaces under `backupName`.
void backupAndSet(TRegistry &reg, const QString &key, const QString &backupName,
                  const QString &value) {
  reg.OpenKey(key, true);
  if (reg.ValueExists(kNoValue)) reg.WriteString(backupName, reg.ReadString(kNoValue));
  reg.WriteString(kNoValue, value);
}

void setDefault(TRegistry &reg, const QString &key, const QString &value) {
  reg.OpenKey(key, true);
  reg.WriteString(kNoValue, value);
}

}  // namespace

TAssociationPlaces TAssociationPlaces::FromEnvironment() {
  return {TRegistry::ClassesRootFile(),
          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

TMILAssociate::TMILAssociate(TAssociationPlaces places) : places_(std::move(places)) {}

QString TMILAssociate::NormalizeExt(const QString &text) {
  // The search starts at index 1 so that a leading dot is not taken for the separator: "x.mkv"
  // gives ".mkv", "a.tar.gz" gives ".tar.gz", while ".mkv" finds no further dot and is returned as
  // it is.
  const int dot = int(text.indexOf('.', 1));
  if (dot > 0) return text.mid(dot);
  return text.startsWith('.') ? text : '.' + text;
}

bool TMILAssociate::IsPlainExtension(const QString &ext) {
  // The length counts the dot, so 2 to 17 characters means 1 to 16 after it.
  if (ext.size() < 2 || ext.size() > 17 || ext[0] != '.' || ext.endsWith('.')) return false;
  for (int i = 1; i < ext.size(); ++i) {
    const QChar c = ext[i];
    // Backslashes, quotes, spaces and control characters fail here, so an extension cannot add a
    // level to a key path or a line to a desktop file. An inner dot passes only when the character
    // before it is not a dot.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '+' || c == '-' || (c == '.' && ext[i - 1] != '.');
    if (!ok) return false;
  }
  return true;
}

bool TMILAssociate::IsPlainEntry(const QString &entry) {
  // The ".." test looks at the raw entry because NormalizeExt would hide it: "..i" becomes ".i",
  // which is plain.
  return !entry.contains(QStringLiteral("..")) && IsPlainExtension(NormalizeExt(entry));
}

QString TMILAssociate::iconValue() const { return IconPath + ',' + QString::number(Icon); }

QString TMILAssociate::desktopId() const { return KeyName + ".desktop"; }

bool TMILAssociate::plainOrLog(const QString &entry) {
  if (IsPlainEntry(entry)) return true;
  qWarning("file association: \"%s\" is not a plain extension, skipped", qPrintable(entry));
  error_ = "not a plain extension: " + entry;
  return false;
}

void TMILAssociate::writeTypeKeys(TRegistry &reg, const QString &key, bool backup) {
  const QString icon = key + "\\DefaultIcon";
  const QString command = key + "\\Shell\\" + ShellCmd + "\\Command";
  // With `backup`, the defaults already in the icon and command keys are kept under
  // BackupValueName before ours replace them; without it they are simply overwritten.
  if (backup) {
    backupAndSet(reg, icon, BackupValueName, iconValue());
    backupAndSet(reg, command, BackupValueName, Shell);
  } else {
    setDefault(reg, icon, iconValue());
    setDefault(reg, command, Shell);
  }
}

bool TMILAssociate::save(TRegistry &reg) {
  QString reason;
  if (reg.Save(&reason)) return true;
  error_ = SaveErrorText(places_.RegistryFile, reason);
  return false;
}

bool TMILAssociate::RegisterType(bool notify) {
  if (KeyName.isEmpty()) {
    QzMessageBox("FKeyName is empty string!");
    return false;
  }
  TRegistry reg(places_.RegistryFile);
  setDefault(reg, KeyName, TypeName);
  writeTypeKeys(reg, KeyName, false);
  if (QuickView) {
    setDefault(reg, KeyName + "\\QuickView", "*");
  } else {
    reg.DeleteKey(KeyName + "\\QuickView");
  }
  // syncDesktopFiles runs only after a successful save, so the desktop files never describe a
  // store state that was not written.
  const bool ok = save(reg) && syncDesktopFiles(reg);
  if (notify) NotifyShell();
  return ok;
}

bool TMILAssociate::UnregisterType(bool notify) {
  if (KeyName.isEmpty()) {
    QzMessageBox("FKeyName is empty");
    return false;
  }
  TRegistry reg(places_.RegistryFile);
  // The subkeys go first; the empty last entry stands for the type key itself.
  for (const char *sub : {"\\Shell", "\\QuickView", "\\DefaultIcon", ""}) {
    reg.DeleteKey(KeyName + sub);
  }
  // With the type key gone, syncDesktopFiles fails to open it and removes the desktop entry
  // instead of writing one.
  const bool ok = save(reg) && syncDesktopFiles(reg);
  if (notify) NotifyShell();
  return ok;
}

bool TMILAssociate::AssociateExt(const QString &extension, bool notify) {
  if (workStr_base.isEmpty()) {
    QzMessageBox("WorkStr_base should not be enpty string!");
    return false;
  }
  if (!plainOrLog(extension)) return false;
  const QString ext = NormalizeExt(extension);
  // The base and the dotted extension join directly: "Pelorin" and ".mkv" give "Pelorin.mkv".
  const QString type = workStr_base + ext;
  TRegistry reg(places_.RegistryFile);
  // Must be asked before the OpenKey below, which creates the key when it is missing.
  const bool extExisted = reg.KeyExists(ext);
  reg.OpenKey(ext, true);
  const QString old = reg.ReadString(kNoValue);
  // An extension already bound to our type is left alone. Backing it up again would replace the
  // earlier owner's name with our own, and UnassociateExt would then have nothing useful to
  // restore.
  if (!extExisted || old.compare(type, Qt::CaseInsensitive) != 0) {
    if (extExisted) reg.WriteString(BackupValueName, old);
    reg.WriteString(kNoValue, type);
  }
  if (ShowInNew) {
    reg.OpenKey(ext + "\\ShellNew", true);
    reg.WriteString("NullFile", "");
  } else if (extExisted) {
    reg.DeleteKey(type + "\\ShellNew");
  }
  if (extExisted && reg.KeyExists(type)) {
    reg.OpenKey(type, false);
    // An existing description is kept; TypeName only fills an empty one.
    if (reg.ReadString(kNoValue).isEmpty()) reg.WriteString(kNoValue, TypeName);
    writeTypeKeys(reg, type, true);
    if (QuickView) {
      setDefault(reg, type + "\\QuickView", "*");
    } else {
      reg.DeleteKey(type + "\\QuickView");
    }
  } else {
    setDefault(reg, type, TypeName);
    writeTypeKeys(reg, type, false);
    if (QuickView) setDefault(reg, type + "\\QuickView", "*");
  }
  bool ok = save(reg);
  // The default application is taken before syncDesktopFiles, and a failure there skips the sync;
  // the saved store changes stay in place.
  if (ok && !KeyName.isEmpty()) {
    TXdgAssociations xdg(places_.DataHome, places_.ConfigHome);
    ok = xdg.TakeDefault(TXdgAssociations::MimeTypeOfExt(ext), desktopId());
    if (!ok) error_ = xdg.LastError();
    ok = ok && syncDesktopFiles(reg);
  }
  if (notify) NotifyShell();
  return ok;
}

bool TMILAssociate::UnassociateExt(const QString &extension, bool notify) {
  if (!plainOrLog(extension)) return false;
  const QString ext = NormalizeExt(extension);
  const QString type = workStr_base + ext;
  TRegistry reg(places_.RegistryFile);
  // The extension is released only while its default still names our type; a binding that another
  // program has set since then is left untouched.
  if (reg.OpenKey(ext, false) && reg.ReadString(kNoValue).compare(type, Qt::CaseInsensitive) == 0) {
    const QString previous = reg.ReadString(BackupValueName);
    if (!previous.isEmpty()) {
      reg.WriteString(kNoValue, previous);
    } else {
      // No default to go back to: ours goes, rather than point at the type
      // key deleted below.
      reg.DeleteValue(kNoValue);
    }
    reg.DeleteValue(BackupValueName);
    // The extension key goes only when nothing is left in it, so values and subkeys of other
    // programs survive.
    if (reg.IsKeyEmpty()) reg.DeleteKey(ext);
  }
  reg.DeleteKey(type);
  bool ok = save(reg);
  if (ok && !KeyName.isEmpty()) {
    // Another extension of the same type may still be ours.
    const QString mime = TXdgAssociations::MimeTypeOfExt(ext);
    bool shared = false;
    // The store no longer binds the released extension at this point, so only the remaining ones
    // are compared.
    for (const QString &other : associatedExtensions(reg)) {
      shared = shared || TXdgAssociations::MimeTypeOfExt(other) == mime;
    }
    TXdgAssociations xdg(places_.DataHome, places_.ConfigHome);
    // A shared type keeps its default application, because releasing it would also take it from
    // the extension still bound.
    ok = shared || xdg.ReleaseDefault(mime, desktopId());
    if (!ok) error_ = xdg.LastError();
    ok = ok && syncDesktopFiles(reg);
  }
  if (notify) NotifyShell();
  return ok;
}

void TMILAssociate::NotifyShell() {
  TXdgAssociations(places_.DataHome, places_.ConfigHome).NotifyShell();
}

QStringList TMILAssociate::associatedExtensions(TRegistry &reg) const {
  QStringList exts;
  // The loop moves the current key, so the caller's position is remembered here and reopened at
  // the end.
  const QString keep = reg.CurrentPath();
  for (const QString &key : reg.GetKeyNames()) {
    if (!key.startsWith('.') || !IsPlainExtension(key) || !reg.OpenKey(key, false)) continue;
    if (reg.ReadString(kNoValue).compare(workStr_base + key, Qt::CaseInsensitive) == 0) exts << key;
  }
  reg.CloseKey();
  if (!keep.isEmpty()) reg.OpenKey(keep, false);
  return exts;
}

bool TMILAssociate::syncDesktopFiles(TRegistry &reg) {
  if (KeyName.isEmpty()) return true;
  TXdgAssociations xdg(places_.DataHome, places_.ConfigHome);
  const QStringList exts = associatedExtensions(reg);
  QStringList types;
  QMap<QString, QString> ownTypes;
  for (const QString &ext : exts) {
    const QString mime = TXdgAssociations::MimeTypeOfExt(ext);
    if (!types.contains(mime)) types << mime;
    // Only MIME types of the program's own making go into the package, each with the description
    // stored in its type key.
    if (!TXdgAssociations::IsOwnType(mime)) continue;
    reg.OpenKey(workStr_base + ext, false);
    ownTypes.insert(ext, reg.ReadString(kNoValue));
  }
  reg.CloseKey();
  // Sorting makes the entry independent of the order in which the store lists its keys.
  types.sort();
  bool ok;
  // Whether the type key exists decides between writing and removing the desktop entry.
  if (reg.OpenKey(KeyName, false)) {
    // Display name with a capital first letter: "sonvera" becomes "Sonvera".
    const QString name = KeyName.left(1).toUpper() + KeyName.mid(1);
    ok = xdg.WriteDesktopEntry(desktopId(), name, reg.ReadString(kNoValue), PathToApp, types);
    reg.CloseKey();
  } else {
    ok = xdg.RemoveDesktopEntry(desktopId());
  }
  ok = ok && xdg.WriteMimePackage(ownTypes);
  if (!ok) error_ = xdg.LastError();
  return ok;
}
