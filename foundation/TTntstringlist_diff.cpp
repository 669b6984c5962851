/*
 * Converts a list of lines in place between full text and front-coded text. Each line depends on
 * the full text of the one before it, which decides the direction of both loops.
 */
#include "foundation/TTntstringlist_diff.h"

#include <algorithm>

namespace {

// The count of a coded line, or -1 when its first three characters aren't digits.
int sharedCount(const QString &coded) {
  if (coded.size() < TTntstringlist_diff::kPrefixWidth) return -1;
  int count = 0;
  for (int i = 0; i < TTntstringlist_diff::kPrefixWidth; ++i) {
    const QChar c = coded.at(i);
    if (c < '0' || c > '9') return -1;
    count = count * 10 + (c.unicode() - '0');
  }
  return count;
}

}  // namespace

QString TTntstringlist_diff::FrontCode(const QString &previous, const QString &line) {
  const int limit = std::min({int(previous.size()), int(line.size()), kMaxShared});
  int shared = 0;
  while (shared < limit && previous.at(shared) == line.at(shared)) ++shared;
  // After "c:/ab", the line "c:/ac" shares four characters and becomes "004c".
  return QString::number(shared).rightJustified(kPrefixWidth, '0') + line.mid(shared);
}

void TTntstringlist_diff::Transcode(bool expand, bool *damaged) {
  if (damaged) *damaged = false;
  if (!expand) {
    // Runs from the end, so that Lines[i - 1] is still full text when line i is coded against it.
    for (int i = int(Lines.size()) - 1; i >= 1; --i) Lines[i] = FrontCode(Lines[i - 1], Lines[i]);
    return;
  }
  for (int i = 1; i < Lines.size(); ++i) {
    const int count = sharedCount(Lines[i]);
    if (count < 0) {
      if (damaged) *damaged = true;
      continue;
    }
    // Line i - 1 is already expanded here.
    Lines[i] = Lines[i - 1].left(count) + Lines[i].mid(kPrefixWidth);
  }
}
