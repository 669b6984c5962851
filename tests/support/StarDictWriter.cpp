/*
 * Builds a StarDict dictionary from headword and article pairs and saves it as three files. Write
 * joins the articles into one block for Dictzip, while IndexBytes works out offsets into that same
 * uncompressed block, so both must walk the entries in the same order. The order is kept as given:
 * a caller that needs it sorted calls SortForSearch first. Failures come back as an empty path.
 */
#include "support/StarDictWriter.h"

#include "dictionary/engine/StarDictCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace StarDictWriter {
namespace {

void appendLe16(QByteArray &out, quint16 v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8));
}

void appendBe32(QByteArray &out, quint32 v) {
  char b[4];
  qToBigEndian(v, b);
  out.append(b, 4);
}

bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

void SortForSearch(QList<Entry> &entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
    return StarDictCompare(QString::fromUtf8(a.headword), QString::fromUtf8(b.headword)) < 0;
  });
}

// Each record is the headword, a zero byte, then the article's offset and size, both big-endian.
// Articles of 5 and 7 bytes get offsets 0 and 5.
QByteArray IndexBytes(const QList<Entry> &entries) {
  QByteArray idx;
  quint32 offset = 0;
  for (const Entry &e : entries) {
    idx += e.headword;
    idx.append('\0');
    appendBe32(idx, offset);
    appendBe32(idx, quint32(e.article.size()));
    offset += quint32(e.article.size());
  }
  return idx;
}

QByteArray Dictzip(const QByteArray &data, const Options &options) {
  const int chunkLength = options.chunkLength;
  QList<QByteArray> chunks;
  z_stream z{};
  // Negative window bits give raw deflate, since the gzip header and trailer are written by hand
  // below.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // The second condition gives empty data one chunk. 10000 bytes at a chunk length of 4096 start
  // chunks at 0, 4096 and 8192, the last holding 1808 bytes.
  for (qsizetype at = 0; at < data.size() || chunks.isEmpty(); at += chunkLength) {
    QByteArray in = data.mid(at, chunkLength);
    const bool last = at + chunkLength >= data.size();
    QByteArray out(int(deflateBound(&z, uLong(in.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef *>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    // A full flush ends the chunk on a byte boundary and drops the history, so a reader can
    // inflate it without the chunks before it.
    deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    out.resize(out.size() - qsizetype(z.avail_out));
    chunks.append(out);
  }
  deflateEnd(&z);

  QByteArray extra("RA");
  // The length leaves out the subfield's own 4-byte head: three chunks give 12. Chunk length,
  // count and compressed sizes must each fit in 16 bits.
  appendLe16(extra, quint16(6 + 2 * chunks.size()));
  appendLe16(extra, 1);  // version
  appendLe16(extra, quint16(chunkLength));
  appendLe16(extra, quint16(chunks.size()));
  for (const QByteArray &c : chunks) appendLe16(extra, quint16(c.size()));

  int flags = 4;
  if (options.withFileName) flags |= 8;
  if (options.withComment) flags |= 16;
  if (options.withHeaderCrc) flags |= 2;
  QByteArray file;
  file.append("\x1f\x8b\x08", 3);
  file.append(char(flags));
  file.append(QByteArray(4, '\0'));  // modification time
  file.append(char(2));
  file.append(char(3));
  appendLe16(file, quint16(extra.size()));
  file += extra;
  // The 10 takes in the literal's closing zero, which ends the name in a gzip header; the comment
  // below works alike.
  if (options.withFileName) file.append("test.dict", 10);
  if (options.withComment) file.append("a comment", 10);
  if (options.withHeaderCrc) appendLe16(file, 0);
  for (const QByteArray &c : chunks) file += c;
  char trailer[8];
  qToLittleEndian(
      quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))),
      trailer);
  qToLittleEndian(quint32(data.size()), trailer + 4);
  file.append(trailer, 8);
  return file;
}

QString Write(const QString &folder, const QString &base, const QList<Entry> &entries,
              const Options &options) {
  QByteArray data;
  for (const Entry &e : entries) data += e.article;
  QByteArray ifo = "StarDict's dict ifo file\nversion=2.4.2\n";
  ifo += "wordcount=" + QByteArray::number(entries.size()) + "\n";
  ifo += "idxfilesize=" + QByteArray::number(IndexBytes(entries).size()) + "\n";
  ifo += "bookname=" + options.bookName + "\n";
  if (!options.sameTypeSequence.isEmpty())
    ifo += "sametypesequence=" + options.sameTypeSequence + "\n";
  const QString stem = folder + '/' + base;
  if (!writeFile(stem + ".ifo", ifo) || !writeFile(stem + ".idx", IndexBytes(entries)) ||
      !writeFile(stem + ".dict.dz", Dictzip(data, options)))
    return {};
  return stem + ".ifo";
}

QString CopyInstalled(const QString &base, const QString &folder) {
  const QString from = QStringLiteral("/usr/share/stardict/dic/") + base;
  for (const char *ext : {".ifo", ".idx", ".dict.dz"}) {
    if (!QFileInfo::exists(from + ext)) return {};
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(folder + '/' + base + ext);
    if (!QFile::copy(from + ext, folder + '/' + base + ext)) return {};
  }
  return folder + '/' + base + ".ifo";
}

QByteArray SizedField(const QByteArray &bytes) {
  QByteArray out;
  appendBe32(out, quint32(bytes.size()));
  return out + bytes;
}

}  // namespace StarDictWriter
