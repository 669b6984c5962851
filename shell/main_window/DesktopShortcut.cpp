/*
 * Writes a freedesktop launcher and reads one back to find the program it starts. Writing puts the
 * escaped program path into the launcher's text, saves it and then makes the file executable.
 * Reading takes the escaping off in layers: string escapes first, then the quotes, then doubled
 * percent signs. A failed read gives an empty string, a failed write gives false.
 */
#include "shell/main_window/DesktopShortcut.h"

#include "foundation/FileUtils.h"
#include "shell/associations/TXdgAssociations.h"

#include <QFile>
#include <QStringList>

namespace {

QString UnescapeStringValue(const QString &value) {
  QString plain;
  for (qsizetype i = 0; i < value.size(); ++i) {
    // A backslash that ends the value has nothing to escape and is kept as it stands.
    if (value[i] != '\\' || i + 1 == value.size()) {
      plain += value[i];
      continue;
    }
    const QChar next = value[++i];
    switch (next.unicode()) {
      case 's':
        plain += ' ';
        break;
      case 'n':
        plain += '\n';
        break;
      case 't':
        plain += '\t';
        break;
      case 'r':
        plain += '\r';
        break;
      // Any other escaped character loses just its backslash, which also turns a doubled backslash
      // into one.
      default:
        plain += next;
    }
  }
  return plain;
}

}  // namespace

QString DesktopEntryText(const QString &programFile) {
  const QStringList lines = {
      QStringLiteral("[Desktop Entry]"),
      QStringLiteral("Type=Application"),
      QStringLiteral("Name=Sonvera"),
      QStringLiteral("Comment=Media player for language study"),
      QStringLiteral("Exec=") + TXdgAssociations::ExecArgument(programFile),
      QStringLiteral("Terminal=false"),
      QStringLiteral("Categories=AudioVideo;Player;Education;"),
  };
  return lines.join('\n') + '\n';
}

QString ExecProgram(const QString &execValue) {
  // This layer must come off before the quotes are read: four backslashes in the file become two
  // here and one in the quoted loop below.
  const QString exec = UnescapeStringValue(execValue).trimmed();
  QString program;
  if (!exec.startsWith('"')) {
    program = exec.section(' ', 0, 0);
  } else {
    qsizetype i = 1;
    for (; i < exec.size() && exec[i] != '"'; ++i) {
      if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
      program += exec[i];
    }
    if (i == exec.size()) return {};  // no closing quote
  }
  // A literal percent sign is doubled in an Exec value, so "/opt/100%%/app" gives "/opt/100%/app".
  return program.replace(QLatin1String("%%"), QLatin1String("%"));
}

QString ShortcutTarget(const QString &desktopFile) {
  QFile file(desktopFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  bool inEntry = false;
  for (const QByteArray &raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    // Each group heading switches the flag, so an Exec line of another group, such as a launcher
    // action, is passed over.
    if (line.startsWith('['))
      inEntry = line == QLatin1String("[Desktop Entry]");
    else if (inEntry && line.startsWith(QLatin1String("Exec=")))
      return ExecProgram(line.mid(5));
  }
  return {};
}

bool WriteDesktopShortcut(const QString &desktopFile, const QString &programFile, QString *error) {
  if (!SaveFileWhole(desktopFile, DesktopEntryText(programFile).toUtf8(), error)) return false;
  QFile::setPermissions(desktopFile,
                        QFile::permissions(desktopFile) | QFile::ExeOwner | QFile::ExeUser);
  return true;
}
