#pragma once

#include "shell/associations/TMILAssociate.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A private registry store and private XDG folders (also set in the
// environment, so the desktop tools the tests run see them, never the user's).
class AssociationRig {
 public:
  AssociationRig();
  ~AssociationRig();
  AssociationRig(const AssociationRig &) = delete;
  AssociationRig &operator=(const AssociationRig &) = delete;

  TAssociationPlaces places;
  QString program = QStringLiteral("/opt/Son vera/sonvera");

  // The value of the store's key, or "<none>" when the key or value is missing.
  QString value(const QString &key, const QString &name = {}) const;
  bool keyExists(const QString &key) const;
  void setValue(const QString &key, const QString &name, const QString &value);
  QString path(const QString &relative) const { return dir_.filePath(relative); }
  // Output of a command run with the rig's environment; empty when it failed.
  QString run(const QString &program, const QStringList &arguments) const;

 private:
  QTemporaryDir dir_;
  QByteArray oldData_, oldConfig_;
};

QByteArray ReadBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);
