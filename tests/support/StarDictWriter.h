#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes StarDict dictionaries for tests: ".ifo", ".idx" and ".dict.dz" in
// dictzip form (deflate cut into chunks by full flushes, the chunks' sizes in
// the gzip extra field), and copies installed dictionaries into test folders.
namespace StarDictWriter {

struct Entry {
  QByteArray headword;  // UTF-8
  QByteArray article;   // the fields as the same-type sequence lays them out
};

struct Options {
  QByteArray bookName = "Test dictionary";
  QByteArray sameTypeSequence = "m";  // empty: no "sametypesequence=" line
  int chunkLength = 4096;
  // Optional gzip header parts before the data.
  bool withFileName = false;
  bool withComment = false;
  bool withHeaderCrc = false;
};

// Sorts entries in the order this program searches (StarDictCompare).
void SortForSearch(QList<Entry> &entries);

// The index bytes for entries whose articles lie one after another.
QByteArray IndexBytes(const QList<Entry> &entries);
// `data` as a dictzip file.
QByteArray Dictzip(const QByteArray &data, const Options &options);

// Writes <folder>/<base>.ifo, .idx and .dict.dz in the given entry order;
// returns the ".ifo" path, empty on failure.
QString Write(const QString &folder, const QString &base, const QList<Entry> &entries,
              const Options &options = {});

// Copies /usr/share/stardict/dic/<base>.* into `folder` (the index cache is
// written beside the index, and the system folder stays untouched); returns
// the ".ifo" path, empty when the dictionary isn't installed.
QString CopyInstalled(const QString &base, const QString &folder);

// A field of an upper-case type: 4-byte big-endian length, then the bytes.
QByteArray SizedField(const QByteArray &bytes);

}  // namespace StarDictWriter
