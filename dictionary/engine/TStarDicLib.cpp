/*
 * Opens a StarDict dictionary, finds headwords in its index and splits articles into fields.
 * Opening reads the .ifo settings, attaches the compressed article file and, if asked, loads the
 * index. Later calls work from the table of entry starts: a lookup turns a word into an entry
 * number, the number leads to the 8 bytes behind its headword, and these give the offset and size
 * to read from the article file. Headwords are not kept in memory as a whole but read from the
 * .idx file when needed, through a file that is opened on first use and then stays open.
 */
#include "dictionary/engine/TStarDicLib.h"

#include "dictionary/engine/StarDictCompare.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace {

// Below this many entries a lookup reads the rest of its range in one piece.
constexpr qint32 kBlockEntries = 4096;
constexpr int kEntryDataBytes = 8;

// The path with the extension of its file name replaced.
QString changeExt(const QString &path, const QString &ext) {
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension, so the new one is
  // appended.
  const qsizetype slash = path.lastIndexOf('/');
  const qsizetype dot = path.lastIndexOf('.');
  return (dot > slash ? path.left(dot) : path) + ext;
}

QByteArray valueAfter(const QByteArray &line, const char *key) {
  return line.mid(qsizetype(qstrlen(key)));
}

}  // namespace

TStarDicLib::TStarDicLib() = default;
TStarDicLib::~TStarDicLib() = default;

QString TStarDicLib::IndexCacheFileName(const QString &ifoFileName) {
  const QString absolute =
      QDir::cleanPath(QFileInfo(changeExt(ifoFileName, ".idx.off")).absoluteFilePath());
  const QString cacheFolder = LearnerCacheDir();
  // The whole absolute path is repeated below the cache folder, so dictionaries with the same file
  // name in different folders do not share a cache file.
  return cacheFolder.isEmpty() ? QString() : cacheFolder + QStringLiteral("dict index") + absolute;
}

void TStarDicLib::Open(const QString &ifoFileName, bool loadIndex) {
  m_ifoFileName = ifoFileName;
  m_idxFileName = changeExt(ifoFileName, ".idx");
  m_cacheFileName = IndexCacheFileName(ifoFileName);
  m_dictzipFileName = changeExt(ifoFileName, ".dict.dz");
  m_valid = ReadIfo();

  // A QFile must be closed before it gets another name, so this lets Open be called again for
  // another dictionary.
  m_dictzipFile.close();
  m_dictzipFile.setFileName(m_dictzipFileName);
  if (QFileInfo::exists(m_dictzipFileName))
    m_dictzipFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  QString error;
  // A file that is missing or cannot be opened goes in as a null stream, so it ends in the same
  // branch as a damaged one, with the reason in error.
  if (!m_dictzip.SetStream(m_dictzipFile.isOpen() ? &m_dictzipFile : nullptr, &error)) {
    qWarning().noquote() << "dictionary" << ifoFileName << "not opened:" << error;
    m_valid = false;
    return;
  }
  if (loadIndex && m_valid) LoadIndex();
}

bool TStarDicLib::ReadIfo() {
  m_hasSameTypeSequence = false;
  QFile file(m_ifoFileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (QByteArray line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    // The lower-case copy serves only to find the key. Values come from the original line, because
    // the case of a type letter decides in LoadArticle how its field is stored.
    const QByteArray lower = line.toLower();
    // The key is looked for anywhere in the line but taken to stand at its start.
    if (lower.contains("bookname=")) {
      m_bookName = QString::fromUtf8(valueAfter(line, "bookname="));
    } else if (lower.contains("sametypesequence=")) {
      m_sameTypeSequence = QString::fromLatin1(valueAfter(line, "sametypesequence="));
      m_hasSameTypeSequence = !m_sameTypeSequence.isEmpty();
    } else if (lower.contains("version=")) {
      // The order of the tests matters, as the first key found wins: a book name that contains
      // "version=" is still taken as the book name.
      m_version = QString::fromLatin1(valueAfter(line, "version="));
    } else if (lower.contains("wordcount=") && !lower.contains("synwordcount")) {
      bool ok = false;
      m_wordCount = valueAfter(line, "wordcount=").trimmed().toInt(&ok);
      if (!ok) m_wordCount = -1;
    }
  }
  // Without a type sequence the dictionary is not valid, since LoadArticle has only that sequence
  // to tell it how an article is divided.
  return m_hasSameTypeSequence;
}

bool TStarDicLib::OpenIdx() {
  if (m_idxFile.isOpen()) return true;
  m_idxFile.setFileName(m_idxFileName);
  // Unbuffered: lookups seek and read a few bytes at a time.
  return m_idxFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 TStarDicLib::EntryEnd(qint32 entry) const {
  // An entry ends where the next one starts; the last has no successor and ends with the index
  // itself.
  return entry + 1 < m_entryStarts.size() ? m_entryStarts[entry + 1] : m_idxSize;
}

QByteArray TStarDicLib::ReadIdx(qint64 from, qint64 to) {
  if (to <= from || !OpenIdx() || !m_idxFile.seek(from)) return {};
  return m_idxFile.read(to - from);
}

// The headword of an entry whose bytes start at `at`: up to its 0 byte, never
// past `limit` (where its 8 data bytes begin) nor past the headword buffer.
QString TStarDicLib::HeadwordFrom(const QByteArray &bytes, qint64 at, qint64 limit) const {
  // Three bounds apply at once: the entry's own headword area, the buffer length and the bytes
  // really read. A short read thus gives a shorter or empty word, never a read past the array.
  limit = std::min({limit, at + kHeadwordBuffer, qint64(bytes.size())});
  if (at < 0 || limit <= at) return {};
  const char *begin = bytes.constData() + at;
  const char *end = std::find(begin, bytes.constData() + limit, '\0');
  return QString::fromUtf8(begin, end - begin);
}

QString TStarDicLib::GetWord(qint32 entry) {
  if (entry < 0 || entry >= EntryCount()) return {};
  const qint64 start = m_entryStarts[entry];
  const qint64 limit = std::min<qint64>(EntryEnd(entry) - kEntryDataBytes, start + kHeadwordBuffer);
  const QByteArray bytes = ReadIdx(start, limit);
  return HeadwordFrom(bytes, 0, bytes.size());
}

// Reads the entries low to high, both included, in one piece. Both must be valid entry numbers,
// with low not above high. BlockWord subtracts the block offset from the entry starts to find its
// place in these bytes.
void TStarDicLib::LoadHeadwordBlock(qint32 low, qint32 high) {
  m_blockFirst = low;
  m_blockLast = high;
  m_blockOffset = m_entryStarts[low];
  m_block = ReadIdx(m_blockOffset, EntryEnd(high));
}

QString TStarDicLib::BlockWord(qint32 entry) const {
  if (entry < m_blockFirst || entry > m_blockLast) return {};
  const qint64 at = m_entryStarts[entry] - m_blockOffset;
  return HeadwordFrom(m_block, at, EntryEnd(entry) - kEntryDataBytes - m_blockOffset);
}

// Binary search in the order of StarDictCompare. On a hit index is the entry. On a miss it is 0
// for an empty index or a word before the first headword, kAfterLast for one behind the last, and
// otherwise the place where the word would stand.
bool TStarDicLib::Lookup(const QString &word, qint32 &index) {
  const qint32 count = EntryCount();
  index = 0;
  if (count == 0) return false;
  qint32 high = count - 1;
  // The edge words are read once and kept, so a word outside the index costs later lookups no file
  // access.
  if (!m_edgesCached) {
    m_firstHeadword = GetWord(0);
    m_lastHeadword = GetWord(count - 1);
    m_edgesCached = true;
  }
  if (StarDictCompare(word, m_firstHeadword) < 0) return false;
  if (StarDictCompare(word, m_lastHeadword) > 0) {
    index = kAfterLast;
    return false;
  }
  qint32 low = 0;
  int k = 0;
  // The empty test must come first: IsPlainAscii is true for an empty word, which has no first
  // character. Words with other characters search the whole range.
  if (!word.isEmpty() && IsPlainAscii(word) && m_firstLetters.Find(QString(word[0].toLower()), k)) {
    low = m_firstLetters.At(k).number;
    // An index sorted otherwise (by upper-case folding, as some tools write)
    // can put the next letter's run first: keep the range then.
    if (k + 1 < m_firstLetters.Count() && m_firstLetters.At(k + 1).number >= low)
      high = m_firstLetters.At(k + 1).number;
  }
  bool inBlock = false;
  while (low <= high) {
    const qint32 mid = low + (high - low) / 2;
    // The range only shrinks, so a block loaded once covers every later step. With 100000 entries
    // about five single reads bring the range below 4096, and one block read serves the rest.
    if (!inBlock && high - low < kBlockEntries) {
      LoadHeadwordBlock(low, high);
      inBlock = true;
    }
    const int c = StarDictCompare(word, inBlock ? BlockWord(mid) : GetWord(mid));
    if (c < 0) {
      high = mid - 1;
    } else if (c > 0) {
      low = mid + 1;
    } else {
      index = mid;
      return true;
    }
  }
  // When the range is used up, low is the first entry that orders after the word. Between "bat" at
  // 7 and "bed" at 8, "bear" gives 8.
  index = low;
  return false;
}

void TStarDicLib::ReadHeadwords(qint32 first, int count, QStringList &target) {
  if (first < 0 || first >= EntryCount() || count <= 0) return;
  // The sum is made in 64 bits so that a very large count is cut to the last entry instead of
  // overflowing.
  const qint32 last = qint32(std::min<qint64>(qint64(first) + count - 1, EntryCount() - 1));
  const qint64 base = m_entryStarts[first];
  const QByteArray bytes = ReadIdx(base, EntryEnd(last));
  for (qint32 e = first; e <= last; ++e)
    target.append(
        HeadwordFrom(bytes, m_entryStarts[e] - base, EntryEnd(e) - kEntryDataBytes - base));
}

bool TStarDicLib::GetEntryData(qint32 entry, quint32 &offset, quint32 &size) {
  offset = size = 0;
  if (entry < 0 || entry >= EntryCount()) return false;
  // An entry is headword, 0 byte, then offset and size as 4 bytes each, high byte first. An entry
  // from 100 to 114 has its data at 106, behind a 5-letter word and its 0.
  const qint64 at = EntryEnd(entry) - kEntryDataBytes;
  if (at <= m_entryStarts[entry]) return false;
  const QByteArray data = ReadIdx(at, at + kEntryDataBytes);
  if (data.size() != kEntryDataBytes) return false;
  offset = qFromBigEndian<quint32>(data.constData());
  size = qFromBigEndian<quint32>(data.constData() + 4);
  return true;
}

bool TStarDicLib::LoadArticle(qint32 entry) {
  m_articleFields.clear();
  quint32 offset = 0;
  quint32 size = 0;
  GetEntryData(entry, offset, size);
  // A failed GetEntryData leaves the size 0, which makes the article empty.
  const QByteArray article = m_dictzip.Read(offset, size);
  qsizetype pos = 0;
  for (const QChar type : std::as_const(m_sameTypeSequence)) {
    const qsizetype left = article.size() - pos;
    // An upper-case type has a 4-byte length before its field, a lower-case type ends its field
    // with a 0 byte. For "tX", the bytes "ab", 0, the length 2 and "hi" give the fields "ab" and
    // "hi", with pos going from 0 to 3 to 9.
    if (type != type.toLower()) {
      if (left < 4) {
        QzMessageBox(QStringLiteral("err"));
        return false;
      }
      const quint32 length = qFromBigEndian<quint32>(article.constData() + pos);
      // Subtracting from left, known to be at least 4, avoids the wrap that adding 4 to a huge
      // 32-bit length could cause.
      if (length > quint64(left - 4)) {
        // A length past the article's end: the field and the rest are dropped.
        qWarning().noquote() << "dictionary" << m_ifoFileName << "entry" << entry
                             << "has a damaged field";
        m_articleFields.append(QString());
        pos = article.size();
        continue;
      }
      m_articleFields.append(QString::fromUtf8(article.constData() + pos + 4, length));
      pos += 4 + length;
    } else {
      const qsizetype zero = article.indexOf('\0', pos);
      // The last field may have no 0 byte, as the entry's size already ends it; it then runs to
      // the article's end.
      const qsizetype end = zero < 0 ? article.size() : zero;
      m_articleFields.append(QString::fromUtf8(article.constData() + pos, end - pos));
      pos = zero < 0 ? end : zero + 1;
    }
  }
  return true;
}
