#include "AssociationRig.h"

#include "platform/win/TRegistry.h"
#include "support/ChildWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

AssociationRig::AssociationRig()
    : oldData_(qgetenv("XDG_DATA_HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
  places = {dir_.filePath("config/sonvera/registry/HKEY_CLASSES_ROOT.reg"), dir_.filePath("data"),
            dir_.filePath("config")};
  // The registry file itself is not created, so a test can check that nothing was written.
  QDir().mkpath(places.DataHome);
  QDir().mkpath(places.ConfigHome);
  qputenv("XDG_DATA_HOME", places.DataHome.toUtf8());
  qputenv("XDG_CONFIG_HOME", places.ConfigHome.toUtf8());
}

AssociationRig::~AssociationRig() {
  for (const auto &[name, old] :
       {std::pair{"XDG_DATA_HOME", oldData_}, {"XDG_CONFIG_HOME", oldConfig_}}) {
    // qgetenv reads an unset and an empty variable alike, so both end up unset.
    if (old.isEmpty()) {
      qunsetenv(name);
    } else {
      qputenv(name, old);
    }
  }
}

QString AssociationRig::value(const QString &key, const QString &name) const {
  TRegistry reg(places.RegistryFile);
  if (!reg.OpenKey(key, false) || !reg.ValueExists(name)) return "<none>";
  return reg.ReadString(name);
}

bool AssociationRig::keyExists(const QString &key) const {
  return TRegistry(places.RegistryFile).KeyExists(key);
}

void AssociationRig::setValue(const QString &key, const QString &name, const QString &value) {
  TRegistry reg(places.RegistryFile);
  reg.OpenKey(key, true);
  reg.WriteString(name, value);
  reg.Save();
}

QString AssociationRig::run(const QString &program, const QStringList &arguments) const {
  QProcess process;
  process.start(program, arguments);
  if (!WaitForChild(process) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Creates missing parent folders and replaces earlier content.
void WriteBytes(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}
