#include "subtitles/TA4Styles.h"

#include "subtitles/SubtitleTime.h"
#include "subtitles/TSSARec.h"

void TA4Styles::ParseStyleLines() {
  for (TA4Style &style : m_styles) {
    QString rest = TrimControls(style.Line.mid(6));
    style.Name = TSSARec::NextField(rest);
    style.FontName = TSSARec::NextField(rest);
    for (int i = 0; i < fieldsBeforeEncoding(); ++i) TSSARec::NextField(rest);
    bool ok = false;
    const int encoding = TrimControls(rest).toInt(&ok);
    style.Encoding = ok ? encoding : 1;
  }
}

int TA4Styles::IndexOfName(const QString &name) const {
  for (int i = 0; i < Count(); ++i)
    if (m_styles[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}
