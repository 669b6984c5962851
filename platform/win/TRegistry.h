#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// A registry hive kept as a text file, with the operations the association
// code takes from the Windows registry class: keys are paths of names joined
// by '\', compared without case; a key holds string values, the unnamed one
// being its default. The whole hive is read when the object is made and
// written whole (through a temporary file) by Save. Main thread only.
//
// File: a first line "Sonvera registry 1", then per key "[path]" followed by
// its values as `@="default"` and `"name"="value"`, strings escaped with
// \\, \", \r and \n. Damaged lines are skipped with a log line.
class TRegistry {
 public:
  explicit TRegistry(QString storeFile);

  // The store of the file types (HKEY_CLASSES_ROOT) of this user:
  // <XDG_CONFIG_HOME>/sonvera/registry/HKEY_CLASSES_ROOT.reg.
  static QString ClassesRootFile();

  // Makes `key` the current key; a missing key is created (with its parents)
  // when allowed, else the call fails and the current key is unchanged.
  bool OpenKey(const QString &key, bool canCreate);
  void CloseKey() { current_.clear(); }
  QString CurrentPath() const { return current_; }
  bool KeyExists(const QString &key) const;
  // Deletes the key with all its subkeys; false when it did not exist.
  bool DeleteKey(const QString &key);
  // Names of the direct subkeys of `key` (the root for an empty text), sorted
  // without case.
  QStringList GetKeyNames(const QString &key = {}) const;

  // Values of the current key; an empty name is the default value.
  bool ValueExists(const QString &name) const;
  QString ReadString(const QString &name) const;  // empty when absent
  void WriteString(const QString &name, const QString &value);
  bool DeleteValue(const QString &name);
  // True when the current key has no values and no subkeys.
  bool IsKeyEmpty() const;

  bool Modified() const { return modified_; }
  // Writes the hive when it changed; false with the reason when that failed.
  bool Save(QString *error = nullptr);

 private:
  struct Value {
    QString name;
    QString data;
  };
  struct Key {
    QString path;  // as first written
    QList<Value> values;
  };

  void load();
  Key *currentKey();
  const Key *currentKey() const;
  void createKey(const QString &path);

  QString file_;
  QMap<QString, Key> keys_;  // by lower-case path
  QString current_;          // lower-case path of the open key, empty for none
  bool modified_ = false;
};
