#pragma once

#include "platform/win/TextEncoding.h"

#include <QList>
#include <QString>
#include <QStringList>

// The text the LRC trimmer edits: one "[mm:ss.cc]text" line per row of an LRC file, the line
// times read back from the edited lines, the length classes that colour them and the play mark.
// The file is saved in the encoding it was read in, so Unicode text survives the round trip.
class TLrcTrimmerText {
 public:
  enum class TLength { Normal, Short, Long };

  // Reads `path` as LRC whatever its extension; a row lasting less than `mergeMs` (above 0) until
  // the next is merged into the row before it. False with *error set when it can't be read.
  bool Load(const QString &path, qint32 mergeMs, QString *error = nullptr);
  const QStringList &Lines() const { return m_lines; }

  // Writes `lines` with CR LF through a temporary file, in the encoding the file was read in.
  // 8-bit text that its code page can't hold is written as UTF-16LE with a mark instead, so no
  // character is lost (*widened tells). The old file stays whole when the write fails.
  bool Save(const QStringList &lines, const QString &path, QString *error = nullptr,
            bool *widened = nullptr) const;

  // The time between each line's first "[" and first "]", -1 when that is not a time.
  static QList<qint32> LineTimes(const QStringList &lines);
  static QStringList WithoutBlankLines(const QStringList &lines);
  // Each line by its gap to the next (the last line is Normal): a gap that isn't negative is
  // Short at or below `shortMs` and Long at or above `longMs`.
  static QList<TLength> LineLengths(const QList<qint32> &times, qint32 shortMs, qint32 longMs);
  // The last line whose time is at or below `positionMs`; -1 before the first or with none.
  static int CurrentLine(const QList<qint32> &times, qint32 positionMs);
  // The line to mark when the play position moved from `previousMs` into it; -1 for none.
  static int LineToMark(const QList<qint32> &times, qint32 previousMs, qint32 positionMs);

 private:
  TextEncoding::Decoded m_form;  // how the file was read; its text unused
  QStringList m_lines;
};
