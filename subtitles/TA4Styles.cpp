/*
 * Splits stored style lines into name, font and encoding. Adding or replacing a line stores only
 * its text, so the parsed fields and IndexOfName follow only after ParseStyleLines runs.
 */
#include "subtitles/TA4Styles.h"

#include "subtitles/SubtitleTime.h"
#include "subtitles/TSSARec.h"

void TA4Styles::ParseStyleLines() {
  m_byName.clear();
  for (int i = 0; i < Count(); ++i) {
    TA4Style &style = m_styles[i];
    QString rest = TrimControls(style.Line.mid(6));
    style.Name = TSSARec::NextField(rest);
    style.FontName = TSSARec::NextField(rest);
    for (int i = 0; i < fieldsBeforeEncoding(); ++i) TSSARec::NextField(rest);
    bool ok = false;
    const int encoding = TrimControls(rest).toInt(&ok);
    // An unreadable encoding becomes 1.
    style.Encoding = ok ? encoding : 1;
    const QString key = style.Name.toCaseFolded();
    // Of names equal without case, the first entry wins.
    if (!m_byName.contains(key)) m_byName.insert(key, i);
  }
}

int TA4Styles::IndexOfName(const QString &name) const {
  return m_byName.value(name.toCaseFolded(), -1);
}
