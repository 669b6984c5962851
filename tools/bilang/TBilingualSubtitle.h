#pragma once

#include <QString>

class TSrtHandle_base;

// Bilingual subtitles: one SRT whose rows hold an English and a Chinese part split into two SRT
// texts, and two subtitles merged into one bilingual SRT text. Both work on the sources' decoded
// texts (the previews), never on the files.
class TBilingualSubtitle {
 public:
  // After the subtitle tags are stripped, more than four fifths of the characters are below 256.
  static bool IsEnglishLike(const QString &text);
  // English first when more than half of the rows have an English-like first line.
  static bool EnglishFirst(const TSrtHandle_base &handle);
  // Blank lines dropped; one line goes by its language; an even count splits in halves; an odd
  // count at the first change of language from the third line on, else in the middle.
  static void SplitBilingualText(const QString &text, bool englishFirst, QString *english,
                                 QString *chinese);

  // The source (read by the class of `sourcePath`'s extension) as an English and a Chinese SRT
  // text, every row kept. False with *error set when no subtitle class reads its kind.
  static bool Split(const QString &sourcePath, const QString &sourceText, QString *englishSrt,
                    QString *chineseSrt, QString *error = nullptr);
  // Per row of the first subtitle: number, time range, its text, the second subtitle's text
  // aligned to it and a line of two blanks, as CR LF lines.
  static bool Merge(const QString &firstPath, const QString &firstText, const QString &secondPath,
                    const QString &secondText, QString *merged, QString *error = nullptr);

  // The source path with its extension replaced by `suffix` (".eng.srt", ".chi.srt", ".biL.srt").
  static QString ProposedName(const QString &sourcePath, const QString &suffix);
  // The chosen name, with ".srt" appended unless it ends in ".srt" (without case).
  static QString SrtFileName(const QString &chosen);
  // The text's lines as UTF-16LE with a mark and CR LF, through a temporary file.
  static bool Save(const QString &text, const QString &path, QString *error = nullptr);
};
