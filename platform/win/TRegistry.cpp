/*
 * Keeps the hive in one sorted map from lower-case path to key, which the constructor fills
 * through load() and Save turns back into text. Value operations act on the key that current_
 * names, so OpenKey comes first; with no key open, reads come back empty and writes do nothing.
 * load() replays the file through createKey and WriteString, so stored and live entries follow the
 * same rules. Changes set modified_, without which Save does not touch the disk.
 */
#include "platform/win/TRegistry.h"

#include "platform/win/TSafeSaveFile.h"
#include "platform/win/WholeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QByteArray kHeader = "Sonvera registry 1";

// Names are joined by '\\' (or '/'); empty names between separators drop out.
QString normalized(const QString &key) {
  // Case is kept here, for example "/A//b/" becomes "A\b"; callers lower it for lookups.
  return QString(key).replace('/', '\\').split('\\', Qt::SkipEmptyParts).join('\\');
}

// Line breaks must be escaped because load() splits the file at each '\n' before it looks at
// quotes.
QString escaped(const QString &text) {
  QString out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const QChar c : text) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + '"';
}

// Reads a quoted string from `line` at `pos`; moves `pos` past it.
bool readQuoted(const QString &line, int &pos, QString &out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (int i = pos + 1; i < line.size(); ++i) {
    QChar c = line[i];
    if (c == '"') {
      pos = i + 1;
      return true;
    }
    if (c == '\\') {
      if (++i >= line.size()) return false;
      c = line[i];
      if (c == 'n') c = '\n';
      if (c == 'r') c = '\r';
    }
    out += c;
  }
  return false;
}

}  // namespace

TRegistry::TRegistry(QString storeFile) : file_(std::move(storeFile)) { load(); }

QString TRegistry::ClassesRootFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/sonvera/registry/HKEY_CLASSES_ROOT.reg";
}

void TRegistry::load() {
  QFile f(file_);
  // A file that can't be opened leaves an empty, unmodified hive.
  if (!f.open(QIODevice::ReadOnly)) return;
  const QList<QByteArray> lines = f.readAll().split('\n');
  QString key;
  for (int n = 0; n < lines.size(); ++n) {
    const QString line = QString::fromUtf8(lines[n]).trimmed();
    if (line.isEmpty() || (n == 0 && lines[n].trimmed() == kHeader)) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      // An empty path such as "[]" clears the key, so value lines after it are refused until the
      // next usable header.
      key = normalized(line.mid(1, line.size() - 2));
      if (!key.isEmpty()) createKey(key);
      continue;
    }
    QString name, data;
    int pos = 0;
    const bool isDefault = line.startsWith("@=");
    if (isDefault) pos = 1;
    // For "a"="b" the name ends with pos at 3, on the '='; the data starts at 4 and leaves pos at
    // 7, the line's length. Text after the closing quote therefore rejects the line.
    const bool ok = !key.isEmpty() && (isDefault || readQuoted(line, pos, name)) &&
                    pos < line.size() && line[pos] == '=' && readQuoted(line, ++pos, data) &&
                    pos == line.size();
    if (!ok) {
      qWarning("registry store %s: line %d skipped", qPrintable(file_), n + 1);
      continue;
    }
    current_ = key.toLower();
    WriteString(name, data);
  }
  current_.clear();
  // Replaying the lines set the flag, though the hive still matches what was read.
  modified_ = false;
}

void TRegistry::createKey(const QString &path) {
  const QStringList parts = path.split('\\', Qt::SkipEmptyParts);
  QString sub;
  for (const QString &part : parts) {
    // Grows one name at a time: A\B\C adds a, a\b and a\b\c where missing, so each key has its
    // parents. Keys already there keep their spelling and values.
    sub += (sub.isEmpty() ? "" : "\\") + part;
    const QString lower = sub.toLower();
    if (keys_.contains(lower)) continue;
    keys_.insert(lower, Key{sub, {}});
    modified_ = true;
  }
}

bool TRegistry::OpenKey(const QString &key, bool canCreate) {
  const QString path = normalized(key);
  if (path.isEmpty()) return false;
  if (!keys_.contains(path.toLower())) {
    if (!canCreate) return false;
    createKey(path);
  }
  current_ = path.toLower();
  return true;
}

bool TRegistry::KeyExists(const QString &key) const {
  return keys_.contains(normalized(key).toLower());
}

bool TRegistry::DeleteKey(const QString &key) {
  const QString lower = normalized(key).toLower();
  if (lower.isEmpty() || !keys_.contains(lower)) return false;
  // The trailing separator keeps siblings apart: deleting a\b removes a\b\c but not a\bc.
  const QString prefix = lower + '\\';
  for (auto it = keys_.begin(); it != keys_.end();) {
    it = (it.key() == lower || it.key().startsWith(prefix)) ? keys_.erase(it) : std::next(it);
  }
  if (current_ == lower || current_.startsWith(prefix)) current_.clear();
  modified_ = true;
  return true;
}

QStringList TRegistry::GetKeyNames(const QString &key) const {
  const QString lower = normalized(key).toLower();
  const QString prefix = lower.isEmpty() ? QString() : lower + '\\';
  QStringList names;
  // Keys sharing a prefix stand together in the sorted map, so the walk can stop at the first
  // mismatch. For "a", a\b gives "b", while a\b\c is passed over because its rest still holds a
  // separator.
  for (auto it = keys_.lowerBound(prefix); it != keys_.end(); ++it) {
    if (!it.key().startsWith(prefix)) break;
    const QString rest = it.value().path.mid(prefix.size());
    if (!rest.isEmpty() && !rest.contains('\\')) names << rest;
  }
  return names;
}

TRegistry::Key *TRegistry::currentKey() {
  // Looked up on each call, so no pointer into the map outlives a change to it.
  auto it = keys_.find(current_);
  return it == keys_.end() ? nullptr : &it.value();
}

const TRegistry::Key *TRegistry::currentKey() const {
  auto it = keys_.find(current_);
  return it == keys_.end() ? nullptr : &it.value();
}

bool TRegistry::ValueExists(const QString &name) const {
  const Key *key = currentKey();
  if (!key) return false;
  return std::any_of(key->values.begin(), key->values.end(), [&](const Value &v) {
    return v.name.compare(name, Qt::CaseInsensitive) == 0;
  });
}

QString TRegistry::ReadString(const QString &name) const {
  const Key *key = currentKey();
  if (!key) return {};
  for (const Value &v : key->values) {
    if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v.data;
  }
  return {};
}

void TRegistry::WriteString(const QString &name, const QString &value) {
  Key *key = currentKey();
  if (!key) return;
  modified_ = true;
  for (Value &v : key->values) {
    if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
      v.data = value;
      return;
    }
  }
  // The default value leads, as the file shows it.
  if (name.isEmpty()) {
    key->values.prepend(Value{name, value});
  } else {
    key->values.append(Value{name, value});
  }
}

bool TRegistry::DeleteValue(const QString &name) {
  Key *key = currentKey();
  if (!key) return false;
  const qsizetype removed = key->values.removeIf(
      [&](const Value &v) { return v.name.compare(name, Qt::CaseInsensitive) == 0; });
  if (removed) modified_ = true;
  return removed > 0;
}

bool TRegistry::IsKeyEmpty() const {
  const Key *key = currentKey();
  return key && key->values.isEmpty() && GetKeyNames(key->path).isEmpty();
}

bool TRegistry::Save(QString *error) {
  if (!modified_) return true;
  QByteArray bytes = kHeader + "\n";
  // Map order puts a parent before its subkeys; keys without values are written too, as a bare
  // header.
  for (const Key &key : keys_) {
    bytes += "\n[" + key.path.toUtf8() + "]\n";
    for (const Value &v : key.values) {
      bytes += (v.name.isEmpty() ? QString("@") : escaped(v.name)).toUtf8() + '=' +
               escaped(v.data).toUtf8() + '\n';
    }
  }
  QDir().mkpath(QFileInfo(file_).path());
  TSafeSaveFile f(file_);
  if (!f.Open() || !WriteWhole(f.File(), bytes) || !f.Commit()) {
    // A failed write leaves the temporary file open with its own error; a failed Open or Commit
    // has already closed it and kept the reason in ErrorString().
    if (error) *error = f.File().isOpen() ? f.File().errorString() : f.ErrorString();
    return false;
  }
  // Cleared only after the commit, so a failed Save can be tried again.
  modified_ = false;
  return true;
}
