#pragma once

#include "foundation/ProgramPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringView>

#include <gtest/gtest.h>

// Writes a test file whole, making its folder first.
inline void WriteTestFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file's bytes; empty when it cannot be read.
inline QByteArray ReadTestFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text as a Unicode (UTF-16LE with byte-order mark) file holds it.
inline QByteArray Utf16WithBom(QStringView text) {
  return QByteArray("\xFF\xFE", 2) +
         QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The tool windows' "sets.ini" is `file` for the guard's life.
struct ScopedToolSettings {
  explicit ScopedToolSettings(const QString &file) : old(SetsIniFile) { SetsIniFile = file; }
  ~ScopedToolSettings() { SetsIniFile = old; }
  ScopedToolSettings(const ScopedToolSettings &) = delete;
  ScopedToolSettings &operator=(const ScopedToolSettings &) = delete;
  QString old;
};
