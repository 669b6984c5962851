// The result page bodies of a dictionary set: the head line of looked-up words
// and, per dictionary, the entries of those words.
#include "dictionary/engine/ResultPageMarkup.h"
#include "dictionary/engine/TStarDicLib.h"
#include "dictionary/engine/TStarDicLibS.h"
#include "dictionary/engine/WordCollator.h"
#include "dictionary/engine/WordSplit.h"
#include "foundation/UiLanguage.h"

#include <algorithm>

using namespace ResultPageMarkup;

namespace {

const QString kWordSeparator = QStringLiteral("   ") + Indent(4);

}  // namespace

bool TStarDicLibS::RenderWordSet1Html(const QString &sentence, QString &body) {
  QStringList words;
  SplitTextToWords(sentence, words);
  // The line's language decides for all its words at once: in a line that is not English each word
  // gets kUnknownLevel, whatever level the set holds for it.
  const bool english = m_wordSet1.lesson.IsEnglishLine(sentence);
  return RenderWordSetHtml(m_wordSet1, words, english ? LineLevels::English : LineLevels::Other,
                           body);
}

bool TStarDicLibS::RenderWordSet2Html(const QStringList &words, QString &body) {
  return RenderWordSetHtml(m_wordSet2, words, LineLevels::AsInLesson, body);
}

// Keeps one collator and rebuilds it when the language changes, so a returned reference holds only
// until the next call with another language.
const WordCollator &TStarDicLibS::CollatorFor(const QString &language) {
  if (!m_collator || language != m_collatorLanguage) {
    m_collator = std::make_unique<WordCollator>(language);
    m_collatorLanguage = language;
  }
  return *m_collator;
}

// Each given word once, if the set looked it up, hardest first; words of one
// level in the order of their lesson's language.
bool TStarDicLibS::RenderWordSetHtml(const TwordsSetShInfo &set, const QStringList &words,
                                     LineLevels levels, QString &body) {
  QStringList forms;
  // The set stored its words through LookupForm, so the words to find must take the same form.
  for (const QString &word : words) forms.append(LookupForm(word));
  TWordTable given;
  given.AssignWords(forms);
  QList<PageWord> page;
  for (const QString &word : given.Words()) {
    int pos = 0;
    // Words the set never looked up are left out of the page. For the others, pos is the row of
    // the word's level, entries and states.
    if (word.isEmpty() || !set.words.Find(word, pos)) continue;
    const qint32 level = levels == LineLevels::English ? set.lesson.LevelInEnglishLine(word)
                         : levels == LineLevels::Other
                             ? TwdFreq::kUnknownLevel
                             : set.levels.value(pos, TwdFreq::kUnknownLevel);
    PageWord item{word, level, {}, {}};
    // Uses the dictionary count saved with the set, which gives its row length, not the count of
    // dictionaries open now.
    for (int d = 0; d < set.dictCount; ++d) {
      item.entries.append(set.Entry(pos, d));
      item.states.append(set.State(pos, d));
    }
    page.append(item);
  }
  const WordCollator &letters = CollatorFor(set.lesson.Language());
  // Two stable sorts, the less important key first: the sort by level keeps the letter order among
  // equal levels. With b at level 2, a at 2 and c at 5, the first gives a, b, c and the second c,
  // a, b.
  std::stable_sort(page.begin(), page.end(), [&letters](const PageWord &a, const PageWord &b) {
    return letters.Less(a.word, b.word);
  });
  std::stable_sort(page.begin(), page.end(),
                   [](const PageWord &a, const PageWord &b) { return a.level > b.level; });
  return RenderPage(page, m_showLevel, body);
}

bool TStarDicLibS::RenderWordHtml(const QString &typed, QString &body) {
  const QString word = LookupForm(typed);
  QList<PageWord> page;
  // The entries are those of the last LookupWord, so that must have been called for this same
  // word. Level 0 is only a filler, since this page is rendered without levels. An empty word
  // still gives a page, with an empty head line.
  if (!word.isEmpty()) page.append({word, 0, m_oneWord.entries, m_oneWord.states});
  return RenderPage(page, false, body);
}

bool TStarDicLibS::RenderPage(const QList<PageWord> &words, bool withLevels, QString &page) {
  // The page is collected in a local string and assigned at the end, so a failed article leaves
  // the caller's string untouched.
  QString body;
  for (int d = 0; d < DictCount(); ++d) {
    bool named = false;
    for (int w = 0; w < words.size(); ++w) {
      // Results looked up with fewer dictionaries than are open now have shorter lists; the
      // missing ones count as not found.
      if (d >= words[w].states.size() || words[w].states[d] == FsNotFound) continue;
      QString entry;
      if (!RenderEntry(Dict(d), words[w].entries[d], entry)) return false;
      // The name waits for the first word found here, so a dictionary without any hit adds
      // nothing, not even its name.
      if (!named) {
        if (!body.isEmpty()) body += kLineBreak.repeated(3);
        body += Span(QStringLiteral("DicName"), Escape(Dict(d).BookName()));
        named = true;
      }
      body += kLineBreak;
      // Depends on the word's place in the list, not on what was printed: if only the second word
      // is found, its entry still gets the extra break.
      if (w > 0) body += kLineBreak;
      body += entry;
    }
  }
  page = Span(QStringLiteral("Line1Span"), HeadLine(words, withLevels)) + kLineBreak + kLineBreak +
         body;
  return true;
}

// The headword (for a word found through its base form, the base form's) and
// the article's fields.
bool TStarDicLibS::RenderEntry(TStarDicLib &dict, qint32 entry, QString &out) {
  // Must come before ArticleFields() is read below, as it fills those fields for this entry.
  if (!dict.LoadArticle(entry)) return false;
  out = Span(QStringLiteral("MainWord"), Escape(dict.GetWord(entry)));
  const QString &types = dict.SameTypeSequence();
  const QStringList &fields = dict.ArticleFields();
  // Field i belongs to letter i of the sequence, and the shorter of the two ends the loop. For
  // "tm", field 0 is shown as phonetic and field 1 as Meaning.
  for (int i = 0; i < fields.size() && i < types.size(); ++i) {
    const QChar type = types[i].toLower();
    if (type == u'k')
      out += RenderKingXml(fields[i]);
    else if (type == u't')
      out += kLineBreak + Span(QStringLiteral("phonetic"), Escape(fields[i]));
    else
      out +=
          kLineBreak + Span(QStringLiteral("Meaning"), MeaningText(FieldToHtml(type, fields[i])));
  }
  return true;
}

QString TStarDicLibS::HeadLine(const QList<PageWord> &words, bool withLevels) {
  // The names are read from the language file once per interface language.
  if (withLevels && (m_levelNames.isEmpty() || m_levelNamesLanguage != CurrentUiLangId())) {
    TwdFreq::ListLevelNames(m_levelNames);
    m_levelNamesLanguage = CurrentUiLangId();
  }
  QStringList parts;
  for (const PageWord &w : words) {
    QString part = Font(QStringLiteral("Line1Wd"), Escape(w.word));
    if (withLevels) {
      const QString name = TwdFreq::LevelName(m_levelNames, w.level);
      part += Font(QStringLiteral("Line1WdExpn"), Escape(QStringLiteral(" (%1)").arg(name)));
    }
    parts.append(part);
  }
  return parts.join(kWordSeparator);
}

// Turns the parsed pieces into paragraphs in their order. The parser is made on first use and
// kept. An article that does not parse gives an empty string, so RenderEntry still shows the
// headword and the other fields.
QString TStarDicLibS::RenderKingXml(const QString &article) {
  if (article.isEmpty()) return {};
  if (!m_kingXml) m_kingXml = std::make_unique<TkingXml>();
  if (!m_kingXml->Parse(article)) return {};
  QString out;
  QString baseForm;
  int counter = 0;
  for (const TWordValue &piece : m_kingXml->Pieces()) {
    const int number = piece.value;
    QString text = Escape(piece.word);
    if (!text.isEmpty()) {
      // One counter runs through both kinds of explanation, giving (1), (2), (3) and so on; empty
      // pieces take no number. The text is added after arg() has run, so a percent sign in it is
      // not taken for a placeholder.
      if (number == TkingXml::kExplanation || number == TkingXml::kSubExplanation)
        text = QStringLiteral("(%1)").arg(++counter) + Indent(1) + text;
      else
        text = Indent(5) + text;
    }
    if (number == TkingXml::kBaseForm) {
      // The base form is only remembered, not printed. It has to come before the syllables to be
      // compared with them.
      baseForm = text;
    } else if (number == TkingXml::kSyllables) {
      // Syllables that match the base form, apart from case, are dropped as a repetition. Both
      // texts carry the same escaping and indent by now, so these do not disturb the comparison.
      if (QString::compare(text, baseForm, Qt::CaseInsensitive) != 0)
        out += kLineBreak + Paragraph(TkingXml::ParagraphClass(number), text);
    } else if (number >= 6 && number <= TkingXml::kEtymology) {
      out += Paragraph(TkingXml::ParagraphClass(number), text);
    } else {
      out += Paragraph(QStringLiteral("KingOthers"), text);
    }
  }
  return out;
}
