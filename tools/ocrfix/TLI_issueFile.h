#pragma once

#include "platform/win/TextEncoding.h"
#include "tools/ocrfix/TLI_issueRules.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One SRT file as the l/I repair reads and rewrites it. Text with a byte-order mark is decoded by
// it and written back in the same encoding; text without one is UTF-8 when it is valid UTF-8,
// else 8-bit text in the code page the program reads subtitles in (the learner's choice, a
// detected one or the system's). Lines keep their own line ends, and a line the rules leave
// alone is written back byte for byte.
class TLI_issueFile {
 public:
  // False with *error set when the file can't be read.
  bool Load(const QString &path, QString *error = nullptr);

  const QStringList &Lines() const { return m_lines; }
  bool IsUnicode() const { return m_kind == TextEncoding::Kind::Utf16Le; }

  bool IsTrouble(const TLI_issueRules &rules) const;
  // The repaired text, lines joined with CR LF (for a preview).
  QString FixedText(const TLI_issueRules &rules) const;
  // The whole file after the repair, in the file's own encoding.
  QByteArray FixedBytes(const TLI_issueRules &rules) const;

  // Copies the file to its backup name (never replacing an earlier backup), then writes the
  // repair through a temporary file. Nothing is written when the backup fails; the file stays
  // whole when the write fails. *error names the file and the reason.
  bool Repair(const TLI_issueRules &rules, bool keepBackup, QString *error = nullptr) const;

  // "<file less its extension>.bak.srt", or, when that exists, the first free
  // "<file less its extension>.bak.<n>.srt", so the original of a first repair is kept.
  static QString BackupName(const QString &path);

  // Over lines that are not empty, not a number and not a time line: c counts characters that
  // take two bytes in `codePage`, w the places where a separator follows a non-separator. True
  // when c * 100 / max(w, 1) > 20.
  static bool IsMostlyNonLatin(const QStringList &lines, int codePage, int *doubleByteCount,
                               int *wordCount);

  // Every "*.srt" below `folder` (no case), sub-folders included, sorted by path. Symbolic links
  // to folders are not followed, so a link loop can't make the walk endless.
  static QStringList FindSrtFiles(const QString &folder);

 private:
  QByteArray encodeLine(const QString &line) const;

  QString m_path;
  TextEncoding::Kind m_kind = TextEncoding::Kind::Ansi;
  int m_codePage = 0;            // of unmarked text (UTF-8 when it is valid UTF-8)
  QList<QByteArray> m_rawLines;  // unmarked text: each line's bytes without its line end
  QStringList m_lines;           // decoded, without line ends
  QStringList m_ends;            // each line's own end ("\r\n", "\n", "\r" or none)
};
