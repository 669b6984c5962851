#pragma once

#include <QString>
#include <QStringList>

// A freedesktop key file such as "mimeapps.list", edited line by line so that
// every line we don't change (foreign groups, comments, other types) stays as
// it was, byte for byte. Keys compare exactly, as the format says.
class TMimeAppsList {
 public:
  explicit TMimeAppsList(QString file);

  QString Value(const QString &group, const QString &key) const;  // empty when absent
  // Replaces the key's line, or adds it at the end of its group (the group at
  // the end of the file when missing).
  void SetValue(const QString &group, const QString &key, const QString &value);
  bool Remove(const QString &group, const QString &key);

  // Writes the file when it changed; false with the reason when that failed.
  bool Save(QString *error = nullptr);

 private:
  int groupLine(const QString &group) const;
  int groupEnd(int header) const;
  int keyLine(const QString &group, const QString &key) const;

  QString file_;
  QStringList lines_;
  bool modified_ = false;
};
