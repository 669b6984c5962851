/*
 * Turns rule text into pattern and replacement pairs, then tests or rewrites single lines with
 * them. BuildRules must run before the other two have rules to work with. IsTroubleLine and
 * FixLine look at the same places, so a line the first finds nothing in comes back unchanged from
 * the second.
 */
#include "tools/ocrfix/TLI_issueRules.h"

namespace {

const QString kSeparator = QStringLiteral("===");

QString withBlanks(QString text) { return text.replace(u'_', u' '); }

}  // namespace

QStringList TLI_issueRules::DefaultStartLines() {
  return {"l_===I_", "lt_===It_", "ln_===In_", "lf_===If_", "ls_===Is_",
          "l~===I~", "lt~===It~", "ln~===In~", "lf~===If~", "ls~===Is~"};
}

QStringList TLI_issueRules::DefaultMiddleLines() {
  return {"_l_===_I_", "_lt_===_It_", "_ln_===_In_", "_lf_===_If_", "_ls_===_Is_",
          "_l~===_I~", "_lt~===_It~", "_ln~===_In~", "_lf~===_If~", "_ls~===_Is~"};
}

QStringList TLI_issueRules::DefaultEndLines() {
  return {"_l===_I", "_lt===_It", "_ln===_In", "_lf===_If", "_ls===_Is"};
}

QString TLI_issueRules::DefaultPunctuation() { return QStringLiteral(",.?'\";:!)]}"); }

void TLI_issueRules::BuildRules(const QStringList &startLines, const QStringList &middleLines,
                                const QStringList &endLines, const QString &punctuation) {
  // Set before the lists are parsed, because parseRules expands "~" with it.
  m_punctuation = punctuation.trimmed();
  m_start = parseRules(startLines);
  m_middle = parseRules(middleLines);
  m_end = parseRules(endLines);
}

QList<TLI_issueRules::TRule> TLI_issueRules::parseRules(const QStringList &lines) const {
  QList<TRule> rules;
  for (const QString &line : lines) {
    // The first "===" divides the line: "l_===I_" gives the pattern "l " and the replacement "I ".
    const qsizetype at = line.indexOf(kSeparator);
    if (line.trimmed().isEmpty() || at < 0) continue;
    const QString pattern = withBlanks(line.left(at));
    const QString replacement = withBlanks(line.mid(at + kSeparator.size()));
    // An empty pattern would match every line everywhere.
    if (pattern.isEmpty()) continue;
    if (!pattern.contains(u'~') && !replacement.contains(u'~')) {
      rules.append({pattern, replacement});
      continue;
    }
    // The same mark goes into both sides, so "lt~===It~" with ",." gives "lt," to "It," and "lt."
    // to "It.". With no punctuation set, a "~" line gives no rule.
    for (const QChar mark : m_punctuation)
      rules.append(
          {QString(pattern).replace(u'~', mark), QString(replacement).replace(u'~', mark)});
  }
  return rules;
}

bool TLI_issueRules::bracketRange(const QString &line, qsizetype *open, qsizetype *close) {
  *open = line.indexOf(u'[');
  *close = line.indexOf(u']');
  // Both positions are first occurrences, so there is a range only when the first "]" comes after
  // the first "[".
  return *open >= 0 && *close > *open;
}

bool TLI_issueRules::IsTroubleLine(const QString &line) const {
  for (const TRule &rule : m_start)
    if (line.startsWith(rule.pattern)) return true;
  for (const TRule &rule : m_middle)
    if (line.contains(rule.pattern)) return true;
  for (const TRule &rule : m_end)
    if (line.endsWith(rule.pattern)) return true;
  qsizetype open = 0, close = 0;
  return m_removeBrackets && bracketRange(line, &open, &close);
}

QString TLI_issueRules::FixLine(const QString &line) const {
  // Each rule sees the changes of the ones before it, so rules whose
  // replacements hold their own patterns can double a line again and again:
  // such a line is left as it was rather than grown without end.
  const qsizetype limit = 16 * line.size() + 1024;
  // For a line of 40 characters the limit is 16 * 40 + 1024 = 1664. The rules change this copy, so
  // the original can still be returned.
  QString text = line;
  for (const TRule &rule : m_start)
    if (text.startsWith(rule.pattern)) text.replace(0, rule.pattern.size(), rule.replacement);
  for (const TRule &rule : m_middle) {
    text.replace(rule.pattern, rule.replacement);
    if (text.size() > limit) return line;
  }
  for (const TRule &rule : m_end)
    if (text.endsWith(rule.pattern))
      text.replace(text.size() - rule.pattern.size(), rule.pattern.size(), rule.replacement);
  qsizetype open = 0, close = 0;
  // Comes last, so the end rules still see a closing bracket. "Yes [sighs] no" loses 7 characters
  // for one blank, and the blanks around them stay.
  if (m_removeBrackets && bracketRange(text, &open, &close))
    text.replace(open, close - open + 1, QStringLiteral(" "));
  return text;
}
