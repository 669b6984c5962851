#include "dictionary/engine/LookupInflected.h"

#include "dictionary/engine/StarDictCompare.h"
#include "dictionary/engine/TirregularTb.h"

namespace {

bool isVowel(QChar c) { return QStringLiteral("AEIOUaeiou").contains(c); }
bool isCapital(QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; }

// Each letter in the other case, one for one: a full case mapping would make
// German "groß" the English "GROSS" and "ﬁn" "FIN".
QString eachLetterCased(const QString &word, bool upper) {
  QList<uint> chars = word.toUcs4();
  for (uint &c : chars) c = upper ? QChar::toUpper(c) : QChar::toLower(c);
  return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), chars.size());
}

// The suffix reducer: candidates are tried until one is found. A candidate
// that isn't found is tried in lower case too when its suffix was matched in
// capitals or it begins with a capital.
class SuffixReducer {
 public:
  SuffixReducer(const QString &word, qint32 &entry, const WordLookup &lookup)
      : w(word), m_entry(entry), m_lookup(lookup) {}

  bool Run() {
    if (w.isEmpty()) return false;
    TryCaseForms();
    if (m_found || !IsPlainAscii(w)) return m_found;
    RunRules();
    return m_found;
  }

 private:
  void TryCaseForms() {
    const QString lower = eachLetterCased(w, false);
    const QString upper = eachLetterCased(w, true);
    if (lower != w) TryPlain(lower);
    if (upper != w) TryPlain(upper);
    if (isCapital(w[0].toUpper()) && w[0].unicode() < 128) {
      const QString capital = w[0].toUpper() + w.mid(1);
      if (capital != w) TryPlain(capital);
    }
  }

  void TryPlain(const QString &candidate) {
    if (!m_found && !candidate.isEmpty()) m_found = m_lookup(candidate, m_entry);
  }

  void Try(const QString &c) {
    if (m_found || c.isEmpty()) return;
    m_found = m_lookup(c, m_entry);
    if (!m_found && (m_upper || isCapital(c[0]))) {
      const QString lower = c.toLower();
      if (lower != c) m_found = m_lookup(lower, m_entry);
    }
  }

  // Whether the word ends in `suffix` written all in capitals or all in small
  // letters; sets the case of the letters the rule adds.
  bool Ends(const char *suffix) {
    const QString s = QString::fromLatin1(suffix);
    if (w.endsWith(s.toUpper())) {
      m_upper = true;
      return true;
    }
    if (w.endsWith(s.toLower())) {
      m_upper = false;
      return true;
    }
    return false;
  }

  QString Cased(const char *letters) const {
    const QString s = QString::fromLatin1(letters);
    return m_upper ? s.toUpper() : s.toLower();
  }

  QString Without(int suffixLength) const { return w.left(w.size() - suffixLength); }
  QChar At(int k) const { return w[k - 1]; }  // 1-based, as the rules count
  bool Open(int minLength) const { return !m_found && w.size() > minLength; }

  // Tries c less one letter of a doubled consonant ("stopp" -> "stop"), then
  // c as it stands. `pair` is the 1-based position of the pair's first letter
  // in the word; `removed` the position taken out of c.
  void TryDoubled(QString &c, int minLength, int pair, int removed) {
    const int n = int(w.size());
    if (n >= minLength && At(pair + 1) == At(pair) && !isVowel(At(pair)) && isVowel(At(pair - 1))) {
      c.remove(removed - 1, 1);
      Try(c);
      if (!m_found) c += c.right(1);
    }
    Try(c);
  }

  // Tries c with a closing "I" turned into "Y", then sets it back.
  void TryIToY(QString &c) {
    if (!c.endsWith(Cased("i"))) return;
    c.back() = Cased("y")[0];
    Try(c);
    if (!m_found) c.back() = Cased("i")[0];
  }

  void RunRules() {
    const int n = int(w.size());
    if (Open(1) && (Ends("s") || Ends("ed"))) Try(w.left(n - 1));
    if (Open(2) && Ends("ly")) {
      QString c = Without(2);
      TryDoubled(c, 6, n - 4, n - 3);
    }
    if (Open(3) && Ends("ing")) {
      QString c = Without(3);
      TryDoubled(c, 7, n - 4, n - 4);
      Try(c + Cased("e"));
    }
    if (Open(3) && Ends("es") && EsAfterSibilant()) Try(Without(2));
    if (Open(3) && Ends("'s")) Try(Without(2));
    if (Open(3) && Ends("ied")) Try(Without(3) + Cased("y"));
    if (Open(3) && Ends("ed")) {
      QString c = Without(2);
      TryDoubled(c, 6, n - 3, n - 3);
      Try(c + Cased("e"));
    }
    if (Open(3) && Ends("ies")) Try(Without(3) + Cased("y"));
    if (Open(3) && Ends("ier")) Try(Without(3) + Cased("y"));
    if (Open(4) && Ends("ves")) {
      const QString c = Without(3) + Cased("fe");
      Try(c);
      Try(c.left(c.size() - 1));
    }
    if (Open(5) && Ends("est")) {
      QString c = Without(3);
      TryIToY(c);
      TryDoubled(c, 7, n - 4, n - 3);
      Try(c + Cased("e"));
    }
    if (Open(4) && Ends("er")) {
      QString c = Without(2);
      TryIToY(c);
      TryDoubled(c, 6, n - 3, n - 2);
      Try(c + Cased("e"));
    }
  }

  // "ES" after O, S or X, or after CH or SH in words longer than 4.
  bool EsAfterSibilant() const {
    const int n = int(w.size());
    const QChar before = At(n - 2).toLower();
    if (before == u'o' || before == u's' || before == u'x') return true;
    if (n <= 4) return false;
    const QString pair = w.mid(n - 4, 2).toLower();
    return pair == u"ch" || pair == u"sh";
  }

  const QString &w;
  qint32 &m_entry;
  const WordLookup &m_lookup;
  bool m_found = false;
  bool m_upper = false;
};

}  // namespace

bool LookupInflected(const QString &word, qint32 &entry, bool useIrregular,
                     const WordLookup &lookup) {
  qint32 found = 0;
  if (SuffixReducer(word, found, lookup).Run()) {
    entry = found;
    return true;
  }
  if (!useIrregular) return false;
  QString base;
  if (!TirregularTb::Shared().Lookup(word, base) || !lookup(base, found)) return false;
  entry = found;
  return true;
}
