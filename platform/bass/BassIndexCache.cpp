/*
 * Keeps packet indexes on disk, one file per media path, so that a long file need not be scanned
 * at each opening. KeyOf describes the media file, Load reads an entry back and accepts it only if
 * the whole key still matches, and Save writes one after a scan. Serialize and Parse must agree
 * field by field, since the format has no tags. The folder path is the only shared state and is
 * read and set under a mutex.
 */
#include "platform/bass/BassIndexCache.h"

#include "platform/win/TSafeSaveFile.h"
#include "platform/win/WholeWrite.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

const QByteArray kSignature("SNVPKIX1");
constexpr int kMaxKeptFiles = 200;
constexpr qint64 kMaxPathBytes = 4096;

std::mutex &folderMutex() {
  static std::mutex m;
  return m;
}

QString &folderPath() {
  static QString folder;
  return folder;
}

// Returns a copy taken under the lock, so the caller can go on using it while SetFolder changes
// the path.
QString folder() {
  std::lock_guard lock(folderMutex());
  return folderPath();
}

// The name depends on the path alone, so a media file that has changed overwrites its old entry
// instead of adding a second one.
QString fileOf(const QString &folder, const QString &media) {
  const QByteArray hash = QCryptographicHash::hash(media.toUtf8(), QCryptographicHash::Sha1);
  return QDir(folder).filePath(QString::fromLatin1(hash.toHex()) + ".idx");
}

// Little-endian fixed fields and unsigned LEB128 numbers.
class Writer {
 public:
  void fixed(qint64 v) {
    for (int i = 0; i < 8; ++i) bytes.append(char((quint64(v) >> (8 * i)) & 0xFF));
  }
  // Writes seven bits at a time, lowest first, with the top bit set while more follow: 300 becomes
  // AC 02. Zero still takes one byte, which the count check in readPackets relies on.
  void number(quint64 v) {
    do {
      const char low = char(v & 0x7F);
      v >>= 7;
      bytes.append(v ? char(low | 0x80) : low);
    } while (v);
  }
  QByteArray bytes;
};

class Reader {
 public:
  explicit Reader(const QByteArray &b) : bytes(b) {}
  bool fixed(qint64 *v) {
    if (bytes.size() - at < 8) return false;
    quint64 out = 0;
    for (int i = 0; i < 8; ++i) out |= quint64(uchar(bytes[at + i])) << (8 * i);
    at += 8;
    *v = qint64(out);
    return true;
  }
  // Gives up after ten bytes, the most a 64-bit number takes, or when the data ends first; v is
  // written only on success.
  bool number(quint64 *v) {
    quint64 out = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= bytes.size()) return false;
      const uchar b = uchar(bytes[at++]);
      out |= quint64(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        *v = out;
        return true;
      }
    }
    return false;
  }
  bool take(qsizetype n, QByteArray *out) {
    if (n < 0 || bytes.size() - at < n) return false;
    *out = bytes.mid(at, n);
    at += n;
    return true;
  }
  qsizetype left() const { return bytes.size() - at; }

 private:
  // Held by reference: the array must outlive the Reader.
  const QByteArray &bytes;
  qsizetype at = 0;
};

void writeKey(Writer &w, const BassIndexCache::Key &key) {
  const QByteArray path = key.media.toUtf8();
  w.number(quint64(path.size()));
  w.bytes.append(path);
  w.fixed(key.size);
  w.fixed(key.modifiedMs);
  w.number(quint64(key.rate));
  w.number(quint64(key.channels));
  w.number(key.demuxerVersion);
}

// Reads the fields in the order writeKey wrote them, and leaves the reader just behind the key for
// Parse to continue. The && chain stops at the first field that fails.
bool keyMatches(Reader &r, const BassIndexCache::Key &key) {
  quint64 pathBytes = 0, rate = 0, channels = 0, version = 0;
  qint64 size = 0, modified = 0;
  QByteArray path;
  return r.number(&pathBytes) && pathBytes <= quint64(kMaxPathBytes) &&
         r.take(qsizetype(pathBytes), &path) && r.fixed(&size) && r.fixed(&modified) &&
         r.number(&rate) && r.number(&channels) && r.number(&version) &&
         path == key.media.toUtf8() && size == key.size && modified == key.modifiedMs &&
         rate == quint64(key.rate) && channels == quint64(key.channels) &&
         version == key.demuxerVersion;
}

// Packets lie in file order, each starting where the one before ended or later.
bool readPackets(Reader &r, const BassIndexCache::Key &key, BassIndexCache::Index *index) {
  quint64 count = 0;
  // A packet takes at least three bytes, one for each number, so a count above a third of what is
  // left must be false. Checking it first keeps a damaged file from reserving huge memory.
  if (!r.number(&count) || count > quint64(r.left()) / 3) return false;
  index->packets.reserve(size_t(count));
  qint64 end = 0, sample = 0;
  for (quint64 i = 0; i < count; ++i) {
    quint64 gap = 0, size = 0, samples = 0;
    if (!r.number(&gap) || !r.number(&size) || !r.number(&samples)) return false;
    // The gap is checked before it is subtracted, so nothing wraps, and end never passes key.size.
    // With a size of 1000 and end at 400, a gap of 100 leaves room for a packet of 500 bytes, not
    // 501.
    if (gap > quint64(key.size - end) || size > quint64(key.size - end) - gap ||
        samples > quint64(std::numeric_limits<qint32>::max()))
      return false;
    const qint64 pos = end + qint64(gap);
    index->packets.push_back({pos, sample, qint64(size)});
    end = pos + qint64(size);
    sample += qint64(samples);
  }
  index->samples = sample;
  return true;
}

// The file keeps each packet as the gap after the one before, its size and its
// samples, which needs packets in file order that do not overlap.
bool inFileOrder(const BassIndexCache::Index &index) {
  qint64 end = 0, sample = 0;
  for (const BassIndexCache::Packet &p : index.packets) {
    // A step backwards would be a negative difference, which Serialize would store as a huge
    // unsigned number.
    if (p.pos < end || p.size < 0 || p.firstSample < sample) return false;
    end = p.pos + p.size;
    sample = p.firstSample;
  }
  return index.samples >= sample && index.startSkip >= 0 && index.endPadding >= 0;
}

// Keeps the folder from growing without end: the least recently written go.
void trim(const QString &folder) {
  QFileInfoList files = QDir(folder).entryInfoList({"*.idx"}, QDir::Files, QDir::Time);
  // QDir::Time sorts the newest first, so everything from this index on is the oldest.
  for (qsizetype i = kMaxKeptFiles; i < files.size(); ++i) QFile::remove(files[i].filePath());
}

}  // namespace

void BassIndexCache::SetFolder(const QString &path) {
  std::lock_guard lock(folderMutex());
  folderPath() = path;
}

bool BassIndexCache::KeyOf(const QString &media, int rate, int channels, Key *key) {
  const QFileInfo info(media);
  // An empty path is what a source over the caller's procedures reports, so such streams are
  // scanned each time.
  if (media.isEmpty() || !info.isFile()) return false;
  // The absolute form gives one entry however the path was written relative to the current folder.
  key->media = info.absoluteFilePath();
  key->size = info.size();
  key->modifiedMs = info.lastModified().toMSecsSinceEpoch();
  key->rate = rate;
  key->channels = channels;
  // Part of the key, so an index made under another libavformat version is not reused.
  key->demuxerVersion = avformat_version();
  return true;
}

bool BassIndexCache::Load(const Key &key, Index *index) {
  const QString dir = folder();
  if (dir.isEmpty()) return false;
  QFile file(fileOf(dir, key.media));
  if (!file.open(QIODevice::ReadOnly)) return false;
  return Parse(file.readAll(), key, index);
}

void BassIndexCache::Save(const Key &key, const Index &index) {
  const QString dir = folder();
  // Short files are left out, as is an index whose order the format cannot express; the folder is
  // created only once there is something to write.
  if (dir.isEmpty() || index.packets.size() < kMinPackets || !inFileOrder(index) ||
      !QDir().mkpath(dir))
    return;
  TSafeSaveFile file(fileOf(dir, key.media));
  if (!file.Open(TSafeSaveFile::ReadOnly::Replaced) ||
      !WriteWhole(file.File(), Serialize(key, index)) || !file.Commit())
    return;  // a cache that cannot be written only costs the next open a scan
  trim(dir);
}

QByteArray BassIndexCache::Serialize(const Key &key, const Index &index) {
  Writer w;
  w.bytes = kSignature;
  writeKey(w, key);
  w.number(quint64(index.startSkip));
  w.number(quint64(index.endPadding));
  w.number(index.packets.size());
  qint64 end = 0;
  for (size_t i = 0; i < index.packets.size(); ++i) {
    const Packet &p = index.packets[i];
    // A packet's sample count is the distance to the next packet's first sample, or to the total
    // for the last one. First samples 0 and 1152 with a total of 2304 give 1152 twice, and
    // readPackets adds them up again.
    const qint64 next =
        i + 1 < index.packets.size() ? index.packets[i + 1].firstSample : index.samples;
    w.number(quint64(p.pos - end));
    w.number(quint64(p.size));
    w.number(quint64(next - p.firstSample));
    end = p.pos + p.size;
  }
  return w.bytes;
}

bool BassIndexCache::Parse(const QByteArray &bytes, const Key &key, Index *index) {
  *index = Index();
  Reader r(bytes);
  QByteArray signature;
  quint64 startSkip = 0, endPadding = 0;
  // The order of these tests is the order of the fields, as each reads on from where the last
  // stopped. Leftover bytes refuse the entry, and so does an empty packet list, because prescan
  // takes the first packet without asking.
  const bool ok = r.take(kSignature.size(), &signature) && signature == kSignature &&
                  keyMatches(r, key) && r.number(&startSkip) && r.number(&endPadding) &&
                  readPackets(r, key, index) && r.left() == 0 && !index->packets.empty() &&
                  startSkip + endPadding <= quint64(index->samples);
  // Packets read before the failure are dropped: prescan hands the same index to scanPackets,
  // which appends to it.
  if (!ok) {
    *index = Index();
    return false;
  }
  index->startSkip = qint64(startSkip);
  index->endPadding = qint64(endPadding);
  return true;
}
