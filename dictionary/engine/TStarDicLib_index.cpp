// The index of a StarDict dictionary: the scan of the ".idx" and the cache
// ".idx.off" that spares the scan on later opens.
#include "dictionary/engine/TStarDicLib.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

constexpr int kIdxEntryDataBytes = 8;
// How long the scan runs between two turns of the event loop.
constexpr qint64 kPumpIntervalMs = 30;

void appendLe32(QByteArray &out, qint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

qint32 le32At(const QByteArray &bytes, qint64 at) {
  return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// The letter the first-letter index keeps for a first character: through the
// 8-bit code page and lower-cased.
QString letterOf(QChar c) {
  if (c.unicode() < 128) return QString(c.toLower());
  static QHash<char16_t, QString> cache;
  auto it = cache.find(c.unicode());
  if (it == cache.end()) {
    const int cp = CodePages::systemAnsiCodePage();
    it = cache.insert(c.unicode(),
                      CodePages::toUnicode(CodePages::fromUnicode(QString(c), cp), cp).toLower());
  }
  return *it;
}

}  // namespace

void TStarDicLib::LoadIndex() {
  m_edgesCached = false;
  m_blockLast = -1;
  m_idxSize = QFileInfo(m_idxFileName).size();
  if (ReadIndexCache()) return;
  m_entryStarts.clear();
  if (!ScanIndex()) return;
  // A cache that can't be written costs only the next scan.
  if (!WriteIndexCache())
    qWarning().noquote() << "dictionary index cache not written:" << m_cacheFileName;
  m_firstLetters.Sort();
}

// The cache is used only when it matches the index: its counts fill the file,
// its offsets start at 0, rise and stay inside the ".idx", its letters point at
// entries, and the ".idx" is not newer than it.
bool TStarDicLib::ReadIndexCache() {
  const QFileInfo cacheInfo(m_cacheFileName);
  const QFileInfo idxInfo(m_idxFileName);
  if (!cacheInfo.exists()) return false;
  if (idxInfo.exists() && idxInfo.lastModified() > cacheInfo.lastModified()) return false;
  const QByteArray bytes = ReadFileBytes(m_cacheFileName);
  const qint64 size = bytes.size();
  if (size < 8) return false;
  const qint64 n = le32At(bytes, 0);
  if (n < 0 || 8 + 4 * n > size) return false;
  QList<qint32> starts(n);
  for (qint64 i = 0; i < n; ++i) {
    starts[i] = le32At(bytes, 4 + 4 * i);
    const qint64 floor = i == 0 ? 0 : qint64(starts[i - 1]) + 1;
    if ((i == 0 && starts[i] != 0) || starts[i] < floor) return false;
  }
  if (n > 0 && qint64(starts.last()) + 1 + kIdxEntryDataBytes > idxInfo.size()) return false;
  const qint64 m = le32At(bytes, 4 + 4 * n);
  const qint64 numbersAt = 8 + 4 * n;
  if (m < 0 || numbersAt + 4 * m > size) return false;
  const QStringList letters = TextEncoding::splitLines(
      TextEncoding::decode(bytes.mid(numbersAt + 4 * m), CodePages::systemAnsiCodePage()).text);
  if (letters.size() != m) return false;
  TslStarStrCmpW index;
  for (qint64 j = 0; j < m; ++j) {
    const qint32 number = le32At(bytes, numbersAt + 4 * j);
    if (number < 0 || number >= n || letters[j].isEmpty()) return false;
    index.Add(letters[j], number);
  }
  index.Sort();
  m_entryStarts = std::move(starts);
  m_firstLetters = std::move(index);
  return true;
}

bool TStarDicLib::WriteIndexCache() const {
  if (m_cacheFileName.isEmpty() || !QDir().mkpath(FolderOf(m_cacheFileName))) return false;
  QByteArray out;
  appendLe32(out, EntryCount());
  for (qint32 start : m_entryStarts) appendLe32(out, start);
  appendLe32(out, m_firstLetters.Count());
  QString text;
  for (const TslStarStrCmpW::Item &item : m_firstLetters.Items()) {
    appendLe32(out, item.number);
    text += item.text + QStringLiteral("\r\n");
  }
  out += TextEncoding::encode(text, TextEncoding::Kind::Utf16Le);
  return SaveFileWhole(m_cacheFileName, out);
}

bool TStarDicLib::ScanIndex() {
  if (!QFileInfo::exists(m_idxFileName)) {
    QzMessageBox(QStringLiteral("file not found\r\n") + m_idxFileName);
    return false;
  }
  QFile file(m_idxFileName);
  const qint64 size = file.size();
  if (!file.open(QIODevice::ReadOnly) || size > std::numeric_limits<qint32>::max()) {
    QzMessageBox(QStringLiteral("can not read the index\r\n") + m_idxFileName);
    return false;
  }
  QByteArray copy;
  const uchar *data = size > 0 ? file.map(0, size) : nullptr;
  if (!data && size > 0) {
    copy = file.readAll();
    if (copy.size() != size) return false;
    data = reinterpret_cast<const uchar *>(copy.constData());
  }
  m_idxSize = size;
  m_firstLetters.Clear();
  QList<qint32> starts{0};
  QString previous;
  QElapsedTimer sincePump;
  sincePump.start();
  qint64 pos = 0;
  while (pos < size) {
    const auto *zero = static_cast<const uchar *>(std::memchr(data + pos, 0, size_t(size - pos)));
    // A headword without its end, or an entry whose 8 data bytes are cut off,
    // ends the index.
    if (!zero || (zero - data) + 1 + kIdxEntryDataBytes > size) break;
    const qint64 end = zero - data;
    RecordFirstLetter(QString::fromUtf8(reinterpret_cast<const char *>(data + pos), end - pos),
                      qint32(starts.size() - 1), previous);
    pos = end + 1 + kIdxEntryDataBytes;
    starts.append(qint32(pos));
    if (sincePump.elapsed() >= kPumpIntervalMs) {
      QCoreApplication::processEvents();
      sincePump.restart();
    }
  }
  starts.removeLast();  // it points past the last entry
  m_entryStarts = std::move(starts);
  return true;
}

void TStarDicLib::RecordFirstLetter(const QString &headword, qint32 entry, QString &previous) {
  const bool sameRun =
      !headword.isEmpty() && !previous.isEmpty() &&
      QString::compare(headword.left(1), previous.left(1), Qt::CaseInsensitive) == 0;
  if (!headword.isEmpty() && !sameRun) m_firstLetters.Add(letterOf(headword[0]), entry);
  previous = headword;
}
