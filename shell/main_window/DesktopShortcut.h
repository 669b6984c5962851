#pragma once

#include <QString>

// The program's shortcut on the learner's desktop: a freedesktop launcher
// "Sonvera.desktop" whose Exec line starts the program file. The path is
// quoted and escaped by the Desktop Entry rules, so blanks, quotes, "$" or
// "%" in it can't change what the launcher runs.

inline const QString kDesktopShortcutName = QStringLiteral("Sonvera.desktop");

// The launcher's text for `programFile`.
QString DesktopEntryText(const QString &programFile);
// The program an Exec value starts (its first argument, unquoted), or empty.
QString ExecProgram(const QString &execValue);
// The program a launcher file starts, or empty when it can't be read.
QString ShortcutTarget(const QString &desktopFile);
// Writes the launcher (executable, as desktops require to trust it); false,
// with the reason in *error, when it can't be written.
bool WriteDesktopShortcut(const QString &desktopFile, const QString &programFile,
                          QString *error = nullptr);
