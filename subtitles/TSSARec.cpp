/*
 * Takes a dialogue line apart by cutting comma fields off its front, then makes the display text
 * from what remains.
 */
#include "subtitles/TSSARec.h"

#include "subtitles/SubtitleTime.h"
#include "subtitles/TA4Styles.h"

QString TSSARec::NextField(QString &rest) {
  const qsizetype comma = rest.indexOf(',');
  QString field;
  if (comma < 0) {
    field = rest;
    rest.clear();
  } else {
    field = rest.left(comma);
    // The caller's string shrinks with each call, so the order of the calls decides which field is
    // read.
    rest = TrimControls(rest.mid(comma + 1));
  }
  return TrimControls(field);
}

QString TSSARec::StripOverrideTags(const QString &text) {
  QString out;
  qsizetype from = 0;
  for (;;) {
    const qsizetype open = text.indexOf("{\\", from);
    const qsizetype close = open < 0 ? -1 : text.indexOf('}', open + 2);
    // An override block that is not closed stays in the text.
    if (close < 0) {
      out += text.mid(from);
      break;
    }
    out += text.mid(from, open - from);
    from = close + 1;
  }
  return out.replace("\\n", "\r\n", Qt::CaseInsensitive);
}

void TSSARec::ParseDialogue(const QString &line, const TA4Styles &styles) {
  // Skips the 9 characters of "Dialogue:".
  QString rest = TrimControls(line.mid(9));
  NextField(rest);  // layer or "Marked"
  Start = ParseTimeCentis(NextField(rest));
  End = ParseTimeCentis(NextField(rest));
  StyleIndex = styles.IndexOfName(NextField(rest));
  Actor = NextField(rest);
  for (int i = 0; i < 4; ++i) NextField(rest);  // margins and effect
  // Nine fields are gone by now, so commas inside the dialogue survive.
  DialogueText = rest;
  Text = StripOverrideTags(DialogueText);
}
