/*
 * Registers the program with a freedesktop desktop by writing small text files under the two
 * folders fixed at construction. Each write step returns true when it succeeded or had nothing to
 * do; error_ has meaning only after a false return. Defaults move between two lists of one format,
 * mimeapps.list and the backup: TakeDefault and ReleaseDefault mirror each other in what they move
 * and in which file they save first. NotifyShell runs tools over the written folders, so it
 * belongs after the entry and package writes.
 */
#include "shell/associations/TXdgAssociations.h"

#include "foundation/FileUtils.h"
#include "platform/win/ProcessWork.h"
#include "shell/associations/TMimeAppsList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

const QString kDefaultGroup = QStringLiteral("Default Applications");
const QString kOwnTypePrefix = QStringLiteral("application/x-sonvera-");
// A cache tool that shows no work for this long is hung.
constexpr int kToolIdleMs = 30000;

// The folder is made first, since the user's data folder need not have "applications" or
// "mime/packages" yet.
bool saveWhole(const QString &path, const QByteArray &bytes, QString &error) {
  QDir().mkpath(QFileInfo(path).path());
  QString reason;
  if (SaveFileWhole(path, bytes, &reason)) return true;
  error = SaveErrorText(path, reason);
  return false;
}

// Desktop Entry string values escape line breaks and backslashes.
QString stringValue(const QString &text) {
  // One pass over the source text, so a backslash added as an escape is not escaped again.
  QString out;
  for (const QChar c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

// The value is a list in order of preference and only its first item counts: with
// "a.desktop;b.desktop;" the default is ours for a.desktop but not for b.desktop. An empty list
// yields an empty string here.
bool isOurs(const QString &value, const QString &desktopId) {
  return value.split(';', Qt::SkipEmptyParts).value(0).trimmed() == desktopId;
}

// Best effort: a missing tool or folder ends it quietly, and a tool that hangs only leaves a
// warning.
void runTool(const QString &tool, const QString &folder) {
  const QString program = QStandardPaths::findExecutable(tool);
  if (program.isEmpty() || !QFileInfo(folder).isDir()) return;
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, {folder});
  // However busy the machine, the tool is waited for while it works.
  if (!ProcessWork::WaitForChild(process, kToolIdleMs))
    qWarning("%s did not finish", qPrintable(tool));
}

}  // namespace

TXdgAssociations::TXdgAssociations()
    : TXdgAssociations(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) {}

TXdgAssociations::TXdgAssociations(QString dataHome, QString configHome)
    : dataHome_(std::move(dataHome)), configHome_(std::move(configHome)) {}

// The lookup wants a file name, so ".MP3" is asked for as "file.mp3". The extension must bring its
// dot: mid(1) drops it when no type is known, so ".xyz" gives "application/x-sonvera-xyz".
QString TXdgAssociations::MimeTypeOfExt(const QString &ext) {
  const QString lower = ext.toLower();
  const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName("file" + lower);
  for (const QMimeType &type : types) {
    if (type.name().startsWith("audio/") || type.name().startsWith("video/")) return type.name();
  }
  return types.isEmpty() ? kOwnTypePrefix + lower.mid(1) : types.first().name();
}

bool TXdgAssociations::IsOwnType(const QString &mimeType) {
  return mimeType.startsWith(kOwnTypePrefix);
}

QString TXdgAssociations::DesktopFile(const QString &desktopId) const {
  return dataHome_ + "/applications/" + desktopId;
}

QString TXdgAssociations::MimeAppsFile() const { return configHome_ + "/mimeapps.list"; }

QString TXdgAssociations::BackupFile() const {
  return configHome_ + "/sonvera/mimeapps-backup.list";
}

QString TXdgAssociations::MimePackageFile() const {
  return dataHome_ + "/mime/packages/sonvera.xml";
}

bool TXdgAssociations::fail(const QString &reason) {
  error_ = reason;
  return false;
}

// Works in two passes, Exec quoting first and string escaping over its result. The path /opt/a$b
// becomes "/opt/a\$b" with its quotes, then "/opt/a\\$b"; /opt/50% needs no quotes and becomes
// /opt/50%%.
QString TXdgAssociations::ExecArgument(const QString &path) {
  // Only an argument with a reserved character is quoted: the desktop's own
  // lookup (xdg-mime) takes the Exec line's first word as the program and
  // passes over a launcher whose first word is quoted. Inside quotes " ` $
  // and \ take a backslash; % starts a field code, so a literal one is
  // doubled either way. The value is then a string, whose own escaping
  // doubles every backslash and writes line breaks and tabs as escapes (a raw
  // line break would end the entry's line).
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  // An empty path is quoted too, so that it still stands as an argument.
  const bool quote = path.isEmpty() || std::any_of(path.begin(), path.end(),
                                                   [](QChar c) { return kReserved.contains(c); });
  QString quoted = quote ? QStringLiteral("\"") : QString();
  for (const QChar c : path) {
    // These four are all in kReserved, so a backslash is added only inside quotes.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  if (quote) quoted += '"';
  QString escaped;
  for (const QChar c : quoted) {
    if (c == '\\')
      escaped += QLatin1String("\\\\");
    else if (c == '\n')
      escaped += QLatin1String("\\n");
    else if (c == '\t')
      escaped += QLatin1String("\\t");
    else if (c == '\r')
      escaped += QLatin1String("\\r");
    else
      escaped += c;
  }
  return escaped;
}

bool TXdgAssociations::WriteDesktopEntry(const QString &desktopId, const QString &name,
                                         const QString &comment, const QString &programFile,
                                         const QStringList &mimeTypes) {
  QString entry = "[Desktop Entry]\nType=Application\nName=" + stringValue(name) + '\n';
  if (!comment.isEmpty()) entry += "Comment=" + stringValue(comment) + '\n';
  // The field code is added outside ExecArgument, which would double its % into a literal one.
  entry += "Exec=" + ExecArgument(programFile) + " %f\nTerminal=false\n";
  if (!mimeTypes.isEmpty()) entry += "MimeType=" + mimeTypes.join(';') + ";\n";
  return saveWhole(DesktopFile(desktopId), entry.toUtf8(), error_);
}

bool TXdgAssociations::RemoveDesktopEntry(const QString &desktopId) {
  const QString file = DesktopFile(desktopId);
  if (!QFileInfo::exists(file) || QFile::remove(file)) return true;
  return fail(file + ": can not be removed");
}

bool TXdgAssociations::WriteMimePackage(const QMap<QString, QString> &commentsByExt) {
  const QString file = MimePackageFile();
  if (commentsByExt.isEmpty()) {
    // fail returns false, so the chain gives true when the file is absent or removed, and false
    // with the reason stored otherwise.
    return !QFileInfo::exists(file) || QFile::remove(file) || fail(file + ": can not be removed");
  }
  QByteArray xml;
  QXmlStreamWriter w(&xml);
  w.setAutoFormatting(true);
  w.writeStartDocument();
  w.writeStartElement("mime-info");
  w.writeDefaultNamespace("http://www.freedesktop.org/standards/shared-mime-info");
  for (auto it = commentsByExt.begin(); it != commentsByExt.end(); ++it) {
    w.writeStartElement("mime-type");
    // The name must be built as in MimeTypeOfExt, or a desktop entry would list a type this
    // package doesn't declare. Key ".XYZ" gives the type ending in "xyz" and the pattern "*.xyz".
    w.writeAttribute("type", kOwnTypePrefix + it.key().toLower().mid(1));
    w.writeTextElement("comment", it.value());
    // The empty element stays open for attributes until the next write, so the pattern lands on
    // the glob.
    w.writeEmptyElement("glob");
    w.writeAttribute("pattern", '*' + it.key().toLower());
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  return saveWhole(file, xml, error_);
}

bool TXdgAssociations::TakeDefault(const QString &mimeType, const QString &desktopId) {
  TMimeAppsList apps(MimeAppsFile());
  const QString current = apps.Value(kDefaultGroup, mimeType);
  // Leaves before the backup is touched; otherwise our own entry would be backed up and later
  // restored as the previous default.
  if (isOurs(current, desktopId)) return true;
  TMimeAppsList backup(BackupFile());
  if (current.isEmpty()) {
    // No default to keep now, so an entry left from an earlier take must go, or a release would
    // bring back a default that was not replaced this time.
    backup.Remove(kDefaultGroup, mimeType);
  } else {
    backup.SetValue(kDefaultGroup, mimeType, current);
  }
  apps.SetValue(kDefaultGroup, mimeType, desktopId);
  // The backup is saved first and a failure stops there, so the old default is never overwritten
  // without a copy.
  return backup.Save(&error_) && apps.Save(&error_);
}

bool TXdgAssociations::ReleaseDefault(const QString &mimeType, const QString &desktopId) {
  TMimeAppsList apps(MimeAppsFile());
  if (!isOurs(apps.Value(kDefaultGroup, mimeType), desktopId)) return true;
  TMimeAppsList backup(BackupFile());
  const QString previous = backup.Value(kDefaultGroup, mimeType);
  if (previous.isEmpty()) {
    apps.Remove(kDefaultGroup, mimeType);
  } else {
    apps.SetValue(kDefaultGroup, mimeType, previous);
    backup.Remove(kDefaultGroup, mimeType);
  }
  // The reverse order of TakeDefault: the backup entry is dropped on disk only after the restored
  // default is written, so a failed first save can be tried again.
  return apps.Save(&error_) && backup.Save(&error_);
}

void TXdgAssociations::NotifyShell() const {
  runTool("update-mime-database", dataHome_ + "/mime");
  runTool("update-desktop-database", dataHome_ + "/applications");
}
