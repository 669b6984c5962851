/*
 * Edits a grouped key=value text file while leaving unrelated lines, comments and order as they
 * are. The constructor loads the lines once; lookups and changes work on that list through
 * groupLine, groupEnd and keyLine, and nothing reaches the file until Save. When a group or key
 * occurs twice, the first one found is used.
 */
#include "shell/associations/TMimeAppsList.h"

#include "foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TMimeAppsList::TMimeAppsList(QString file) : file_(std::move(file)) {
  QFile f(file_);
  // A file that cannot be opened leaves the list empty, and editing starts from nothing.
  if (f.open(QIODevice::ReadOnly)) lines_ = QString::fromUtf8(f.readAll()).split('\n');
  // A file ends with a line feed; the empty piece after it is not a line.
  if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

int TMimeAppsList::groupLine(const QString &group) const {
  const QString header = '[' + group + ']';
  for (int i = 0; i < lines_.size(); ++i) {
    if (lines_[i].trimmed() == header) return i;
  }
  return -1;
}

int TMimeAppsList::groupEnd(int header) const {
  int i = header + 1;
  while (i < lines_.size() && !lines_[i].trimmed().startsWith('[')) ++i;
  return i;
}

int TMimeAppsList::keyLine(const QString &group, const QString &key) const {
  const int header = groupLine(group);
  if (header < 0) return -1;
  const int end = groupEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const QString &line = lines_[i];
    const int eq = int(line.indexOf('='));
    // A line that starts with "=" has no key and is passed over.
    if (eq > 0 && line.left(eq).trimmed() == key) return i;
  }
  return -1;
}

QString TMimeAppsList::Value(const QString &group, const QString &key) const {
  const int i = keyLine(group, key);
  // Cuts at the first "=", so "a=b=c" gives "b=c".
  return i < 0 ? QString() : lines_[i].mid(lines_[i].indexOf('=') + 1).trimmed();
}

void TMimeAppsList::SetValue(const QString &group, const QString &key, const QString &value) {
  const QString line = key + '=' + value;
  modified_ = true;
  if (const int i = keyLine(group, key); i >= 0) {
    lines_[i] = line;
    return;
  }
  const int header = groupLine(group);
  if (header < 0) {
    // Sets a new group apart with a blank line, unless the text is empty or already ends with one.
    if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_ << QString();
    lines_ << '[' + group + ']' << line;
    return;
  }
  // After the group's last non-blank line, so a blank separator stays below it.
  int at = groupEnd(header);
  while (at > header + 1 && lines_[at - 1].trimmed().isEmpty()) --at;
  // With the header at 0, a key at 1, a blank at 2 and the next group at 3, `at` moves from 3 to 2
  // and the blank stays below.
  lines_.insert(at, line);
}

bool TMimeAppsList::Remove(const QString &group, const QString &key) {
  const int i = keyLine(group, key);
  if (i < 0) return false;
  lines_.removeAt(i);
  modified_ = true;
  return true;
}

bool TMimeAppsList::Save(QString *error) {
  if (!modified_) return true;
  QByteArray bytes;
  for (const QString &line : lines_) bytes += line.toUtf8() + '\n';
  QDir().mkpath(QFileInfo(file_).path());
  QString reason;
  if (!SaveFileWhole(file_, bytes, &reason)) {
    if (error) *error = SaveErrorText(file_, reason);
    return false;
  }
  // Cleared only after a successful write, so a failed Save can be tried again.
  modified_ = false;
  return true;
}
