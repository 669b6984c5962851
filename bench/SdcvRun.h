#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// sdcv, the StarDict console reader we compare with: one run looking up `words` in the
// dictionaries of `dataDir`, its home and cache there so nothing of the user's is read.
// False when it did not finish normally within `timeoutMs`; `output` gets what it printed.
inline bool RunSdcv(const QString &sdcv, const QString &dataDir, const QStringList &words,
                    int timeoutMs, QByteArray *output) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", dataDir);
  env.insert("XDG_CACHE_HOME", dataDir + "/cache");
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(sdcv, QStringList{"-n", "-e", "-x", "--data-dir", dataDir} + words);
  if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) return false;
  *output = p.readAllStandardOutput();
  return true;
}
