#pragma once

// Real English and French text that a Debian system ships, for comparing our
// spelling with the `hunspell` program: licence texts, package READMEs and
// manual pages rendered to plain text. Files that are not UTF-8 are left out.
#include "support/ChildWait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>

inline QString SystemTextDecoded(const QByteArray &bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  return utf8.hasError() || bytes.contains('\0') ? QString() : text;
}

inline QByteArray SystemTextOutput(const QString &command, const QStringList &args) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C.UTF-8");
  env.insert("MANWIDTH", "80");
  process.setProcessEnvironment(env);
  process.start(command, args);
  if (!WaitForChild(process) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput();
}

// The licence texts of /usr/share/common-licenses (each file once).
inline QString SystemLicenceText() {
  QString text;
  const QDir dir(QStringLiteral("/usr/share/common-licenses"));
  for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
    QFile file(info.filePath());
    if (!info.isSymLink() && file.open(QIODevice::ReadOnly))
      text += SystemTextDecoded(file.readAll()) + u'\n';
  }
  return text;
}

// The READMEs of /usr/share/doc, plain or gzipped.
inline QString SystemReadmeText() {
  QStringList files;
  QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("README*")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  QString text;
  for (const QString &path : files) {
    QByteArray bytes;
    if (path.endsWith(".gz")) {
      bytes = SystemTextOutput("gzip", {"-dc", path});
    } else if (QFile file(path); file.open(QIODevice::ReadOnly)) {
      bytes = file.readAll();
    }
    text += SystemTextDecoded(bytes) + u'\n';
  }
  return text;
}

// Up to `count` manual pages of the man folders `sections` (e.g.
// "/usr/share/man/man1"), in name order, rendered by `man` as 80-column text;
// kept in the temporary folder, since rendering takes a while.
inline QString SystemManText(const QStringList &sections, int count) {
  const QByteArray key = (sections.join(u'|') + QString::number(count)).toUtf8();
  const QString cache = QDir::temp().filePath(
      "sonvera-man-" + QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex() + ".txt");
  if (QFile file(cache); file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
  QString text;
  int rendered = 0;
  for (const QString &section : sections) {
    const QDir dir(section);
    for (const QString &page : dir.entryList({QStringLiteral("*.gz")}, QDir::Files, QDir::Name)) {
      if (rendered == count) break;
      const QString pageText = SystemTextDecoded(SystemTextOutput(
          "sh", {"-c", "man -l \"$1\" 2>/dev/null | col -b", "sh", dir.filePath(page)}));
      if (pageText.isEmpty()) continue;
      text += pageText + u'\n';
      ++rendered;
    }
  }
  if (QFile file(cache); file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  return text;
}
