#pragma once

#include <QString>

// The names of the separate sentence files: folder + prefix + counter + " " +
// the sentence text made safe for a file name + ".mp3"; the text's blanks and
// closing dots are left out before ".mp3", and without a text so is the blank.
class TSentenceFileNamer {
 public:
  // Digits of the counter: 1 without a subtitle, 2 up to 99 rows, 3 up to 999, 4 above.
  static int CounterDigits(bool hasSubtitle, int rows);
  // The room left for the text: the maximum length, lowered to 250 - the
  // folder's length when both together pass 250, less the prefix and 10.
  static int TextLengthLimit(int folderLength, int maxLength, int prefixLength);
  // Tab, line feed and carriage return become a blank; other control
  // characters and " * / : < > ? \ | become '_'; the text is cut before the
  // character that takes its length in the code page's bytes past the limit.
  static QString SentenceNamePart(const QString &text, int limit, int codePage);
  static QString FileName(const QString &folder, const QString &prefix, int counter, int digits,
                          const QString &text);
};
