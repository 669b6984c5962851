#pragma once

#include <QByteArray>
#include <QString>

// A subtitle file as the code-page tools read it: 8-bit text decoded with a code page the
// learner picks until it reads right, or Unicode text (with a byte-order mark, or UTF-8 without
// one, as the program's subtitles read it) decoded as such.
class TAnsiSubtitleFile {
 public:
  // False with *error set ("The file does not exist! ..." or the read failure).
  bool Load(const QString &path, QString *error = nullptr);

  const QString &Path() const { return m_path; }
  // Unicode text needs no code page: it has a byte-order mark, or is UTF-8 with other than ASCII.
  bool IsUnicode() const { return m_hasMark || m_utf8; }
  // 8-bit text in `codePage`; Unicode text as it is.
  QString Decoded(int codePage) const;
  // True when the bytes decode in `codePage` without a byte that has no character there.
  bool DecodesWhole(int codePage) const;
  // The code page to offer first, as the program's subtitles are read: the options' `chosen`
  // one when not 0, else a detected legacy one, else the system's.
  int GuessedCodePage(int chosen) const;

  static QString MissingFileText(const QString &path);
  static QString AlreadyUnicodeText() {
    return QStringLiteral(" This file is already an Unicode file.");
  }

  // The chosen save name, with the source's extension appended when the chosen name's
  // extension differs from it (without case).
  static QString UnicodeSaveName(const QString &sourcePath, const QString &chosen);

  // Writes the text's lines as UTF-16LE with a mark and CR LF through a temporary file. The
  // source itself is replaced only when its bytes decoded whole in `codePage`, so no byte of it
  // is lost. False with *error set.
  bool SaveUnicode(const QString &text, const QString &path, int codePage,
                   QString *error = nullptr) const;

 private:
  QString m_path;
  QByteArray m_bytes;
  bool m_hasMark = false;
  bool m_utf8 = false;
};
