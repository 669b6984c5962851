#pragma once

#include <QString>
#include <QStringList>

// Converts subtitle files of every readable kind into the three kinds the program writes: SRT,
// LRC and LRC-RTF. A source is read by the handle class of its extension (the 8-bit twin for text
// without a byte-order mark, except LRC-RTF); LRC and LRC-RTF targets are made from an SRT, the
// source itself or a temporary SRT.
class TSubtitleConverter {
 public:
  // `tempSrtPath`: the intermediate SRT of LRC and LRC-RTF targets (removed before each use).
  explicit TSubtitleConverter(QString tempSrtPath);

  // Writes the source as SRT and gives the files written; none when the source is missing, a
  // folder, or of a kind without reader. A SAMI source with several classes gives one file per
  // class, an ASS source with several main styles one per style, "<destination less its
  // extension>.<name>.srt", unless `splitLanguages` is off (then the first class, every style).
  // *error tells why nothing or not everything was written.
  static QStringList ConvertToSrt(const QString &source, const QString &destination,
                                  QString *error = nullptr, bool splitLanguages = true);
  // The files a conversion of `source` into `destination` would write: the destination, or for
  // an SRT destination of a source that splits, one file per class or style (the source is read
  // to learn them).
  static QStringList TargetFiles(const QString &source, const QString &destination);

  // Converts by the destination's extension (".srt", ".lrc" or ".lrc-rtf", without case). True
  // when the target was written; false with *error set when nothing was (or a write failed).
  // *written gives the files written (several when a source splits).
  bool ConvertFile(const QString &source, const QString &destination, QString *error = nullptr,
                   QStringList *written = nullptr) const;

  static bool SameKind(const QString &source, const QString &destination);
  // `path` with its extension replaced by `ext`.
  static QString WithExtension(const QString &path, const QString &ext);

 private:
  QString m_tempSrt;
};
