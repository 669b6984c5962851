/*
 * Builds the replaced text in one pass over the source and keeps the histories free of repeats.
 */
#include "subtitle_views/search/TReplaceTextMatch.h"

#include "subtitle_views/search/TMultiTextMatch.h"

int TReplaceTextMatch::ReplaceInText(const QString &text, const QString &findText, QString &result,
                                     quint16 options, const QString &replaceText) {
  // `result` must not be the same string as `text`, which this would empty.
  result.clear();
  result.reserve(text.size() + replaceText.size());
  int count = 0;
  int from = 0;
  for (int p = TMultiTextMatch::FindWideFrom(findText, text, options, 0); p > 0;
       p = TMultiTextMatch::FindWideFrom(findText, text, options, from)) {
    result += QStringView(text).mid(from, p - 1 - from);
    result += replaceText;
    // Goes past the match in the source, so inserted text is never searched and "a" to "aa" ends.
    // "aXbX" with X to YY gives "aYYbYY" and 2.
    from = p - 1 + int(findText.size());
    ++count;
  }
  result += QStringView(text).mid(from);
  return count;
}

void TReplaceTextMatch::PushHistory(QStringList &history, const QString &text) {
  if (text.isEmpty() || (!history.isEmpty() && history.first() == text)) return;
  history.removeAll(text);
  history.prepend(text);
}

quint16 TReplaceTextMatch::OptionsWord() const { return MatchOptions(MatchCase, WholeWordMode); }
