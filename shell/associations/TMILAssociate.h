#pragma once

#include <QString>
#include <QStringList>

class TRegistry;

// Where an association is written: the file types' registry store and the
// user's freedesktop data and config folders.
struct TAssociationPlaces {
  QString RegistryFile;
  QString DataHome;
  QString ConfigHome;

  // TRegistry::ClassesRootFile, $XDG_DATA_HOME and $XDG_CONFIG_HOME.
  static TAssociationPlaces FromEnvironment();
};

// The association component: writes the program's file type and binds
// extensions to it in the registry store, and applies the same to the user's
// freedesktop files (desktop entry "<KeyName>.desktop", default applications,
// MIME package). Each operation reads the store, changes it, writes it back
// and, when asked, notifies the shell. Operations return false on a guard
// (after its message) or a failed write (LastError). Main thread only.
class TMILAssociate {
 public:
  explicit TMILAssociate(TAssociationPlaces places = TAssociationPlaces::FromEnvironment());

  QString KeyName;
  QString PathToApp;
  QString IconPath;
  int Icon = 0;
  QString ShellCmd = QStringLiteral("Open");
  QString Shell;
  QString TypeName;
  QString workStr_base;
  bool ShowInNew = false;
  bool QuickView = false;
  QString BackupValueName = QStringLiteral("OldAssociation");

  bool RegisterType(bool notify);
  bool UnregisterType(bool notify);
  // Entries that are not plain (IsPlainEntry) are passed over with a log line
  // and give false.
  bool AssociateExt(const QString &extension, bool notify);
  bool UnassociateExt(const QString &extension, bool notify);
  void NotifyShell();

  // From the first "." when the text has one after its first character; the
  // text itself when it begins with "."; else "." + text.
  static QString NormalizeExt(const QString &text);
  // "." and 1 to 16 ASCII letters, digits, "_", "+", "-" or inner dots: the
  // only extensions that reach the store and the desktop files.
  static bool IsPlainExtension(const QString &ext);
  // A list entry ("mkv", ".mkv", "x.mkv") whose NormalizeExt is plain and that
  // has no empty part: "..i" names no extension, though NormalizeExt makes ".i" of it.
  static bool IsPlainEntry(const QString &entry);

  QString LastError() const { return error_; }
  const TAssociationPlaces &Places() const { return places_; }

 private:
  QString iconValue() const;
  QString desktopId() const;
  bool plainOrLog(const QString &entry);
  void writeTypeKeys(TRegistry &reg, const QString &key, bool backup);
  bool save(TRegistry &reg);
  // Extensions of the store bound to their type keys (default = base + ext).
  QStringList associatedExtensions(TRegistry &reg) const;
  bool syncDesktopFiles(TRegistry &reg);

  TAssociationPlaces places_;
  QString error_;
};
