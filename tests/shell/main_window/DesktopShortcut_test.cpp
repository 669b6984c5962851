/*
 * Round-trips launcher files: a shortcut is written for a program path, then the program is read
 * back out of it and compared. Two tests walk the same table of awkward paths, each overwriting
 * one launcher in its own temporary folder, so every row also replaces the file before it. The
 * remaining tests feed hand-written command lines to the parser and check that a failed write
 * leaves an error text.
 */
#include "shell/main_window/DesktopShortcut.h"

#include "support/ChildWait.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct PathRow {
  const char *name;
  QString program;
};

const PathRow kPaths[] = {
    {"plain", "/opt/sonvera/sonvera"},
    {"blanks", "/home/li ming/my programs/sonvera"},
    {"double quote", "/tmp/a\"b/sonvera"},
    {"single quote", "/tmp/it's/sonvera"},
    {"shell specials", "/tmp/$HOME `id` &;|*?/sonvera"},
    {"backslash", "/tmp/back\\slash/sonvera"},
    {"percent", "/tmp/100%f/sonvera"},
    {"unicode", "/home/学习/声文/sonvera"},
};

}  // namespace

// What the launcher starts is exactly the program file, whatever the path holds.
TEST(DesktopShortcut, ExecLineStartsExactlyTheProgram) {
  QTemporaryDir dir;
  for (const PathRow &row : kPaths) {
    SCOPED_TRACE(row.name);
    const QString file = dir.filePath(QStringLiteral("Sonvera.desktop"));
    ASSERT_TRUE(WriteDesktopShortcut(file, row.program));
    EXPECT_EQ(ShortcutTarget(file), row.program);
    EXPECT_TRUE(QFile::permissions(file) & QFile::ExeOwner);
  }
}

// The desktop's own checker accepts the launcher for awkward paths.
TEST(DesktopShortcut, DesktopFileValidateAcceptsIt) {
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  // Without the tool the test is skipped, so a machine lacking it does not fail.
  if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
  QTemporaryDir dir;
  for (const PathRow &row : kPaths) {
    SCOPED_TRACE(row.name);
    const QString file = dir.filePath(QStringLiteral("Sonvera.desktop"));
    ASSERT_TRUE(WriteDesktopShortcut(file, row.program));
    QProcess check;
    check.start(validator, {file});
    // The exit code means something only once the child has ended.
    ASSERT_TRUE(WaitForChild(check));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
  }
}

// The C++ literal "/opt/my\\splayer" holds a backslash and an s, which a desktop entry reads as a
// blank. Unescaped it is "/opt/my player", and the unquoted blank ends the program at "/opt/my".
TEST(DesktopShortcut, TargetsOfForeignLaunchers) {
  struct Row {
    const char *name;
    QString exec;
    QString program;
  } rows[] = {
      {"unquoted with a field code", "/usr/bin/sonvera %f", "/usr/bin/sonvera"},
      {"quoted with blanks", "\"/opt/my player/sonvera\" --x", "/opt/my player/sonvera"},
      {"an escaped blank still splits arguments", "/opt/my\\splayer", "/opt/my"},
      {"unclosed quote", "\"/opt/sonvera", ""},
      {"empty", "", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ExecProgram(row.exec), row.program);
  }
}

TEST(DesktopShortcut, UnwritableFolderReportsTheReason) {
  QString error;
  // Nobody, not even root, can create a folder under /proc.
  EXPECT_FALSE(WriteDesktopShortcut(QStringLiteral("/proc/no/Sonvera.desktop"), "/x", &error));
  EXPECT_FALSE(error.isEmpty());
}
