#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Helpers of the fuzz targets.

// Files for readers that take a path: one temporary folder per process, its
// files replaced on every input.
inline QString FuzzPath(const QString &name) {
  static QTemporaryDir dir;
  return dir.filePath(name);
}

inline QString WriteFuzzFile(const QString &name, const uint8_t *data, size_t size) {
  const QString path = FuzzPath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(reinterpret_cast<const char *>(data), qint64(size));
  return path;
}

// A Qt application of kind App (QGuiApplication, QApplication) on the offscreen
// platform, living for the whole run; called from LLVMFuzzerInitialize.
template <typename App>
void StartOffscreenApplication(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static App app(*argc, *argv);
}

// Qt's font database and the font libraries below it keep what they load until
// the process ends; LeakSanitizer would take that for a leak of every input.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libQt6Gui\nleak:libfreetype\nleak:libharfbuzz\nleak:libfontconfig\n";
}
