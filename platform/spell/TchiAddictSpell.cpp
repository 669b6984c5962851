#include "platform/spell/TchiAddictSpell.h"

QList<QPair<int, int>> TchiAddictSpell::Misspelt(const QString &text) const {
  QList<QPair<int, int>> out;
  if (!Ready()) return out;
  int pos = 0, start = 0, length = 0;
  while (m_parser->NextWord(text, &pos, &start, &length))
    if (!m_dict.Check(text.mid(start, length))) out.append({start, length});
  return out;
}
