#pragma once

#include "dictionary/engine/TDictZip.h"
#include "dictionary/engine/TslStarStrCmpW.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// One StarDict dictionary: the header ".ifo", the sorted index ".idx" and the
// article data ".dict.dz" (dictzip), with this program's index cache
// ".idx.off" (see IndexCacheFileName). Words are found by binary search in
// StarDict order, narrowed for plain-ASCII words by an index of first letters.
// Every length and offset read from the files is checked: a damaged cache is
// rebuilt, a damaged entry or field is left out, never read past.
// Main thread only: the index scan lets pending events run.
class TStarDicLib {
 public:
  // Lookup's index for a word that orders after the last headword.
  static constexpr qint32 kAfterLast = -99;
  // Headwords are read through a buffer of this many bytes.
  static constexpr int kHeadwordBuffer = 256;

  TStarDicLib();
  ~TStarDicLib();
  TStarDicLib(const TStarDicLib &) = delete;
  TStarDicLib &operator=(const TStarDicLib &) = delete;

  // Reads the header, opens the data and, when asked and the header is valid,
  // loads the index (from the cache, else by a scan that writes the cache).
  // Afterwards IsValid and the header values tell the result.
  void Open(const QString &ifoFileName, bool loadIndex);
  // True only when a non-empty "sametypesequence=" line was found.
  bool ReadIfo();
  // Where a dictionary's index cache is kept: in the learner's cache folder
  // under the index's own path, never beside the index (the program's own
  // dictionaries ship read-only, the desktop's lie in a system folder, and a
  // folder of dictionaries may be shared with others). Empty (no cache)
  // without a cache folder.
  static QString IndexCacheFileName(const QString &ifoFileName);
  void LoadIndex();

  // True and the entry number for an exact headword; else false and the
  // insertion point: 0 before the first headword, kAfterLast after the last.
  bool Lookup(const QString &word, qint32 &index);
  QString GetWord(qint32 entry);
  // Appends the headwords of up to `count` entries from `first` on.
  void ReadHeadwords(qint32 first, int count, QStringList &target);
  // The article's offset and size in the uncompressed data.
  bool GetEntryData(qint32 entry, quint32 &offset, quint32 &size);
  // Reads the article and splits it into ArticleFields(), one per letter of the
  // same-type sequence. False (after the message "err") when a length field is
  // cut off: the caller abandons what it was building.
  bool LoadArticle(qint32 entry);

  bool IsValid() const { return m_valid; }
  const QString &BookName() const { return m_bookName; }
  const QString &Version() const { return m_version; }
  qint32 WordCount() const { return m_wordCount; }
  qint32 EntryCount() const { return qint32(m_entryStarts.size()); }
  const QString &SameTypeSequence() const { return m_sameTypeSequence; }
  bool HasSameTypeSequence() const { return m_hasSameTypeSequence; }
  const QStringList &ArticleFields() const { return m_articleFields; }

  const QString &IfoFileName() const { return m_ifoFileName; }
  const QString &IdxFileName() const { return m_idxFileName; }
  const QString &CacheFileName() const { return m_cacheFileName; }
  const QString &DictzipFileName() const { return m_dictzipFileName; }
  // Byte offsets of the entries in the ".idx", and the first-letter index.
  const QList<qint32> &EntryStarts() const { return m_entryStarts; }
  const TslStarStrCmpW &FirstLetters() const { return m_firstLetters; }

 private:
  bool ReadIndexCache();
  bool WriteIndexCache() const;
  bool ScanIndex();
  void RecordFirstLetter(const QString &headword, qint32 entry, QString &previous);

  bool OpenIdx();
  qint64 EntryEnd(qint32 entry) const;
  QByteArray ReadIdx(qint64 from, qint64 to);
  QString HeadwordFrom(const QByteArray &bytes, qint64 at, qint64 limit) const;
  QString BlockWord(qint32 entry) const;
  void LoadHeadwordBlock(qint32 low, qint32 high);

  QString m_ifoFileName;
  QString m_idxFileName;
  QString m_cacheFileName;
  QString m_dictzipFileName;

  QByteArray m_block;
  qint32 m_blockFirst = 0;
  qint32 m_blockLast = -1;
  qint64 m_blockOffset = 0;

  QList<qint32> m_entryStarts;
  TslStarStrCmpW m_firstLetters;
  TDictZip m_dictzip;
  QFile m_dictzipFile;
  QFile m_idxFile;
  qint64 m_idxSize = 0;
  bool m_edgesCached = false;
  QString m_firstHeadword;
  QString m_lastHeadword;

  QString m_bookName;
  QString m_version;
  qint32 m_wordCount = -1;
  QString m_sameTypeSequence;
  bool m_hasSameTypeSequence = false;
  bool m_valid = true;
  QStringList m_articleFields;
};
