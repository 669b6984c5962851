#include "platform/win/ProfileStore.h"

#include "platform/win/CodePages.h"
#include "platform/win/TSafeSaveFile.h"
#include "platform/win/TextEncoding.h"
#include "platform/win/WholeWrite.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProfileStore {
namespace {

bool saveWhole(const QString &path, const QByteArray &bytes, QString *reason) {
  TSafeSaveFile::RemoveLeftovers(path);
  TSafeSaveFile out(path);
  if (out.Open() && WriteWhole(out.File(), bytes) && out.Commit()) return true;
  *reason = out.File().isOpen() ? out.File().errorString() : out.ErrorString();
  return false;
}

// Where the folder takes no new file (a settings file the learner may change in a shared folder),
// the file is written where it stands: only the learner's own regular file, never through a
// link or into another user's file, which would carry the learner's settings (or what was read
// through such a link) to a place others may read. False with the reason when it was not written;
// false without one when the fallback does not apply (the save's own reason holds then).
bool writeInPlace(const QString &path, const QByteArray &bytes, QString *reason) {
  const QString target = TSafeSaveFile::SaveTarget(path);
  if (QFileInfo(QFileInfo(target).absolutePath()).isWritable()) return false;
  const int fd =
      ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno != ELOOP) return false;
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    if (fd >= 0) ::close(fd);
    *reason = QStringLiteral(
                  "its folder takes no new file, and %1 is a link or another user's file, so "
                  "nothing was written")
                  .arg(target);
    return false;
  }
  QFile out;
  if (!out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    *reason = out.errorString();
    return false;
  }
  if (!out.resize(0) || !WriteWhole(out, bytes)) {
    *reason = out.errorString();
    return false;
  }
  if (::fsync(fd) == 0) return true;
  *reason = QString::fromLocal8Bit(std::strerror(errno));
  return false;
}

struct Line {
  QString text;     // the line as it stands, without its line break
  QString keyFold;  // case-folded key name; empty for lines that hold no key
};

struct Section {
  QString nameFold;  // case-folded name; the preamble before the first header has none
  QString header;    // header line as written
  std::vector<Line> lines;
  QHash<QString, int> firstKey;  // keyFold -> index in lines of its first occurrence

  void reindex() {
    firstKey.clear();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
      if (!lines[i].keyFold.isEmpty() && !firstKey.contains(lines[i].keyFold))
        firstKey.insert(lines[i].keyFold, i);
  }
};

struct Document {
  TextEncoding::Kind encoding = TextEncoding::Kind::Utf16Le;
  int codePage = 0;
  std::vector<Section> sections;  // sections[0] is the preamble
  QHash<QString, int> firstSection;
  bool dirty = false;
  bool knownWritable = false;
  // A Unicode settings file found in another form: kept aside before its first
  // write, then written as UTF-16LE.
  bool renewAsUnicode = false;
  // Damaged text, read as empty: kept aside before its first write.
  bool setAsideFirst = false;
  // There but not readable: never written, so it can't be replaced by less.
  bool unreadable = false;
  QString problem;  // why the file was not read as it stands; empty when it was
  qint64 diskSize = -1;
  QDateTime diskTime;

  void reindex() {
    firstSection.clear();
    for (int i = 1; i < static_cast<int>(sections.size()); ++i)
      if (!firstSection.contains(sections[i].nameFold))
        firstSection.insert(sections[i].nameFold, i);
  }
  Section *find(const QString &name) {
    const auto it = firstSection.constFind(name.trimmed().toCaseFolded());
    return it == firstSection.cend() ? nullptr : &sections[*it];
  }
};

QString fold(const QString &s) { return s.trimmed().toCaseFolded(); }

bool fail(QString *reason, const QString &text) {
  if (reason) *reason = text;
  return false;
}

const QString kNotUnicodeProblem = QStringLiteral(
    "it does not begin with the Unicode mark; it is read as it stands and, before "
    "it is first written as Unicode, kept beside it as a \".bak\" file");
const QString kDamagedProblem = QStringLiteral(
    "its text is damaged, so its settings are not used; before it is first "
    "written, it is kept beside it as a \".bak\" file");

// Text an ini file can hold has no control characters but tabs and line
// breaks, and no bytes its code page couldn't map: anything else is damage.
bool isDamaged(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    return (c.unicode() < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == QChar(0xFFFD);
  });
}

// A free name beside `path` for its old form: "<name>.<date-time>.bak".
QString asideName(const QString &path) {
  const QString stem = path + '.' + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  QString name = stem + ".bak";
  for (int n = 2; QFileInfo::exists(name); ++n) name = stem + '-' + QString::number(n) + ".bak";
  return name;
}

QString keyOfLine(const QString &line) {
  const int eq = line.indexOf('=');
  if (eq <= 0) return {};
  const QString trimmed = line.trimmed();
  if (trimmed.startsWith(';')) return {};
  return fold(line.left(eq));
}

QString valueOfLine(const QString &line) {
  QString value = line.mid(line.indexOf('=') + 1).trimmed();
  // The profile functions drop one pair of quotes around a value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return value;
}

void parseInto(Document &doc, const QString &text) {
  doc.sections.clear();
  doc.sections.emplace_back();
  const QStringList lines = TextEncoding::splitLines(text);
  for (const QString &raw : lines) {
    const QString trimmed = raw.trimmed();
    if (trimmed.startsWith('[')) {
      const int close = trimmed.indexOf(']');
      Section s;
      s.header = raw;
      s.nameFold = fold(close > 0 ? trimmed.mid(1, close - 1) : trimmed.mid(1));
      doc.sections.push_back(std::move(s));
      continue;
    }
    doc.sections.back().lines.push_back({raw, keyOfLine(raw)});
  }
  for (Section &s : doc.sections) s.reindex();
  doc.reindex();
}

QString serialize(const Document &doc) {
  QString out;
  auto append = [&out](const QString &line) {
    out += line;
    out += QLatin1String("\r\n");
  };
  for (const Section &s : doc.sections) {
    if (&s != &doc.sections.front()) append(s.header);
    for (const Line &l : s.lines) append(l.text);
  }
  return out;
}

class Cache {
 public:
  QMutex mutex;

  Document &open(const QString &path, Flavor flavor) {
    const QString key = canonical(path);
    auto it = m_docs.find(key);
    const QFileInfo info(path);
    if (it != m_docs.end()) {
      Document &doc = *it->second;
      if (doc.dirty || (info.size() == doc.diskSize && info.lastModified() == doc.diskTime &&
                        info.exists() == (doc.diskSize >= 0)))
        return doc;
    }
    auto doc = std::make_unique<Document>();
    load(*doc, path, flavor);
    Document &ref = *doc;
    m_docs[key] = std::move(doc);
    return ref;
  }

  bool flush(const QString &path, QString *reason) {
    auto it = m_docs.find(canonical(path));
    return it == m_docs.end() || write(*it->second, path, reason);
  }

  bool flushAll(QList<std::pair<QString, QString>> *failures) {
    bool ok = true;
    for (auto &[key, doc] : m_docs) {
      QString reason;
      if (write(*doc, key, &reason)) continue;
      ok = false;
      if (failures) failures->append({key, reason});
    }
    return ok;
  }

  void forget(const QString &path) {
    auto it = m_docs.find(canonical(path));
    if (it == m_docs.end()) return;
    write(*it->second, path);
    m_docs.erase(it);
  }

  // Probed once per batch of changes, so the caller learns at once when its
  // write can't land, though the file itself is written later.
  static bool ensureWritable(Document &doc, const QString &path, QString *reason) {
    if (doc.knownWritable) return true;
    if (doc.unreadable) return fail(reason, doc.problem);
    if ((doc.renewAsUnicode || doc.setAsideFirst) && !setAside(doc, path, reason)) return false;
    QFile f(path);
    if (f.exists()) {
      doc.knownWritable = f.open(QIODevice::ReadWrite | QIODevice::Append);
    } else {
      QDir().mkpath(QFileInfo(path).absolutePath());
      doc.knownWritable = f.open(QIODevice::WriteOnly);
      f.close();
      if (doc.knownWritable) stamp(doc, path);
    }
    return doc.knownWritable || fail(reason, f.errorString());
  }

 private:
  std::map<QString, std::unique_ptr<Document>> m_docs;

  static QString canonical(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

  static void stamp(Document &doc, const QString &path) {
    const QFileInfo info(path);
    doc.diskSize = info.exists() ? info.size() : -1;
    doc.diskTime = info.lastModified();
  }

  // The file as it stands is copied beside it before it is first rewritten;
  // without that copy nothing is written.
  static bool setAside(Document &doc, const QString &path, QString *reason) {
    const QString aside = asideName(path);
    QFile original(path);
    if (!original.copy(aside)) {
      qWarning().noquote() << "settings file" << path << "is not Unicode text and can't be copied"
                           << "aside; it is left as it is";
      return fail(reason, QStringLiteral("it can't be kept aside as %1 before it is written: %2")
                              .arg(aside, original.errorString()));
    }
    qWarning().noquote() << "settings file" << path << "kept as" << aside << "and written afresh";
    if (doc.renewAsUnicode) doc.encoding = TextEncoding::Kind::Utf16Le;
    doc.renewAsUnicode = false;
    doc.setAsideFirst = false;
    return true;
  }

  static void load(Document &doc, const QString &path, Flavor flavor) {
    // A save of this file that was killed before its rename left its temporary copy beside it;
    // the file itself is whole.
    TSafeSaveFile::RemoveLeftovers(path);
    // Never through another user's link: the next save would carry what it points to into a
    // settings file others may read.
    QByteArray bytes;
    QString reason;
    if (!TSafeSaveFile::ReadTarget(path, &bytes, &reason)) {
      doc.unreadable = true;
      doc.problem = reason;
      qWarning().noquote() << "settings file" << path << "can't be read:" << doc.problem;
    }
    if (bytes.isEmpty()) {
      doc.encoding =
          flavor == Flavor::Unicode ? TextEncoding::Kind::Utf16Le : TextEncoding::Kind::Ansi;
      doc.codePage = CodePages::systemAnsiCodePage();
      parseInto(doc, {});
    } else {
      const TextEncoding::Decoded decoded =
          TextEncoding::decode(bytes, CodePages::systemAnsiCodePage());
      doc.encoding = decoded.kind;
      doc.codePage = decoded.codePage;
      doc.renewAsUnicode = flavor == Flavor::Unicode && decoded.kind != TextEncoding::Kind::Utf16Le;
      if (doc.renewAsUnicode) doc.problem = kNotUnicodeProblem;
      // UTF-16 text with its mark is ours as written; damage shows in the
      // other forms, as bytes no text holds.
      const bool damaged = decoded.kind != TextEncoding::Kind::Utf16Le && isDamaged(decoded.text);
      if (damaged) {
        doc.setAsideFirst = true;
        doc.problem = kDamagedProblem;
        qWarning().noquote() << "settings file" << path << "is damaged: read as empty";
      }
      parseInto(doc, damaged ? QString() : decoded.text);
    }
    stamp(doc, path);
  }

  static bool write(Document &doc, const QString &path, QString *reason = nullptr) {
    if (!doc.dirty || doc.unreadable) return true;
    const QByteArray bytes = TextEncoding::encode(serialize(doc), doc.encoding, doc.codePage);
    QString failure;
    if (!saveWhole(path, bytes, &failure) && !writeInPlace(path, bytes, &failure)) {
      qWarning() << "ini file could not be written:" << path << failure;
      if (reason) *reason = failure;
      return false;
    }
    doc.dirty = false;
    doc.knownWritable = false;
    stamp(doc, path);
    return true;
  }
};

Cache &cache() {
  static Cache instance;
  return instance;
}

Section &sectionForWrite(Document &doc, const QString &name) {
  if (Section *s = doc.find(name)) return *s;
  Section s;
  s.header = '[' + name + ']';
  s.nameFold = fold(name);
  doc.sections.push_back(std::move(s));
  doc.firstSection.insert(doc.sections.back().nameFold, static_cast<int>(doc.sections.size()) - 1);
  return doc.sections.back();
}

// A new key goes after the last non-blank line of its section, so the blank
// line that separates it from the next section stays where it is.
int insertionPoint(const Section &s) {
  int i = static_cast<int>(s.lines.size());
  while (i > 0 && s.lines[i - 1].text.trimmed().isEmpty()) --i;
  return i;
}

}  // namespace

QString readString(const QString &path, Flavor flavor, const QString &section, const QString &key,
                   const QString &fallback) {
  QMutexLocker lock(&cache().mutex);
  Document &doc = cache().open(path, flavor);
  const Section *s = doc.find(section);
  if (!s) return fallback.left(kMaxValueChars);
  const auto it = s->firstKey.constFind(fold(key));
  if (it == s->firstKey.cend()) return fallback.left(kMaxValueChars);
  return valueOfLine(s->lines[*it].text).left(kMaxValueChars);
}

bool writeString(const QString &path, Flavor flavor, const QString &section, const QString &key,
                 const QString &value, QString *reason) {
  QMutexLocker lock(&cache().mutex);
  Document &doc = cache().open(path, flavor);
  if (!Cache::ensureWritable(doc, path, reason)) return false;
  Section &s = sectionForWrite(doc, section);
  const QString keyFold = fold(key);
  const QString line = key.trimmed() + '=' + value;
  const auto it = s.firstKey.constFind(keyFold);
  if (it != s.firstKey.cend()) {
    s.lines[*it].text = line;
  } else {
    const int at = insertionPoint(s);
    s.lines.insert(s.lines.begin() + at, Line{line, keyFold});
    s.reindex();
  }
  doc.dirty = true;
  return true;
}

bool deleteKey(const QString &path, Flavor flavor, const QString &section, const QString &key,
               QString *reason) {
  QMutexLocker lock(&cache().mutex);
  Document &doc = cache().open(path, flavor);
  Section *s = doc.find(section);
  if (!s) return true;
  const auto it = s->firstKey.constFind(fold(key));
  if (it == s->firstKey.cend()) return true;
  if (!Cache::ensureWritable(doc, path, reason)) return false;
  s->lines.erase(s->lines.begin() + *it);
  s->reindex();
  doc.dirty = true;
  return true;
}

bool eraseSection(const QString &path, Flavor flavor, const QString &section, QString *reason) {
  QMutexLocker lock(&cache().mutex);
  Document &doc = cache().open(path, flavor);
  const QString nameFold = fold(section);
  if (!doc.firstSection.contains(nameFold)) return Cache::ensureWritable(doc, path, reason);
  if (!Cache::ensureWritable(doc, path, reason)) return false;
  std::erase_if(doc.sections, [&](const Section &s) {
    return &s != &doc.sections.front() && s.nameFold == nameFold;
  });
  doc.reindex();
  doc.dirty = true;
  return true;
}

QStringList readSection(const QString &path, Flavor flavor, const QString &section) {
  QMutexLocker lock(&cache().mutex);
  Document &doc = cache().open(path, flavor);
  QStringList out;
  const Section *s = doc.find(section);
  if (!s) return out;
  int used = 0;
  for (const Line &l : s->lines) {
    const QString text = l.text.trimmed();
    if (text.isEmpty()) continue;
    if (used + text.size() + 1 > kMaxSectionChars) break;
    used += text.size() + 1;
    out << text;
  }
  return out;
}

QStringList readSectionNames(const QString &path, Flavor flavor) {
  QMutexLocker lock(&cache().mutex);
  Document &doc = cache().open(path, flavor);
  QStringList out;
  int used = 0;
  for (size_t i = 1; i < doc.sections.size(); ++i) {
    const QString header = doc.sections[i].header.trimmed();
    const int close = header.indexOf(']');
    const QString name = (close > 0 ? header.mid(1, close - 1) : header.mid(1)).trimmed();
    if (used + name.size() + 1 > kMaxSectionNameChars) break;
    used += name.size() + 1;
    out << name;
  }
  return out;
}

QList<std::pair<QString, QString>> readKeyOfAllSections(const QString &path, Flavor flavor,
                                                        const QString &key) {
  QMutexLocker lock(&cache().mutex);
  Document &doc = cache().open(path, flavor);
  const QString keyFold = fold(key);
  QList<std::pair<QString, QString>> out;
  for (size_t i = 1; i < doc.sections.size(); ++i) {
    const Section &s = doc.sections[i];
    const QString header = s.header.trimmed();
    const int close = header.indexOf(']');
    const auto it = s.firstKey.constFind(keyFold);
    out.append({(close > 0 ? header.mid(1, close - 1) : header.mid(1)).trimmed(),
                it == s.firstKey.cend() ? QString() : valueOfLine(s.lines[*it].text)});
  }
  return out;
}

ReadState readState(const QString &path, Flavor flavor, QString *problem) {
  QMutexLocker lock(&cache().mutex);
  const Document &doc = cache().open(path, flavor);
  if (problem) *problem = doc.problem;
  if (doc.unreadable) return ReadState::Unreadable;
  if (doc.setAsideFirst) return ReadState::Damaged;
  if (doc.renewAsUnicode) return ReadState::NotUnicode;
  return ReadState::Read;
}

bool flush(const QString &path, QString *reason) {
  QMutexLocker lock(&cache().mutex);
  return cache().flush(path, reason);
}

bool flushAll(QList<std::pair<QString, QString>> *failures) {
  QMutexLocker lock(&cache().mutex);
  return cache().flushAll(failures);
}

void forget(const QString &path) {
  QMutexLocker lock(&cache().mutex);
  cache().forget(path);
}

}  // namespace ProfileStore
