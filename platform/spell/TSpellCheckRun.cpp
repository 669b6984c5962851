/*
 * Searches a copy of the document's text for misspelt words in two parts: from m_origin to the
 * end, then from 0 up to m_origin. Next() leaves the found word in m_word and m_start, and the
 * answers act on it until the next call. Offsets found in the copy are used on the document, so
 * both must hold the same text; replaceAt() renews the copy after its edit.
 */
#include "platform/spell/TSpellCheckRun.h"

#include "platform/richedit/RichDocument.h"
#include "platform/spell/TchiAddictSpell.h"

TSpellCheckRun::TSpellCheckRun(TchiAddictSpell &checker, RichDocument &document)
    : m_checker(checker), m_document(document), m_text(document.text() + u'\r') {
  // The word the caret stands in is checked too.
  m_origin = document.selStart();
  while (m_origin > 0 && m_text[m_origin - 1].isLetter()) --m_origin;
  m_pos = m_origin;
  m_stop = document.length();
}

bool TSpellCheckRun::Next() {
  m_word.clear();
  if (!m_checker.Ready()) return false;
  for (;;) {
    int pos = m_pos, start = 0, length = 0;
    if (!m_checker.Parser()->NextWord(m_text, &pos, &start, &length) || start >= m_stop) {
      // With m_origin at 0 the first part covered everything, so there is no second one.
      if (m_wrapped || m_origin == 0) return false;
      m_wrapped = true;
      m_pos = 0;
      m_stop = m_origin;
      continue;
    }
    m_pos = pos;
    const QString word = m_text.mid(start, length);
    if (!m_checker.IsMisspelt(word)) continue;
    if (const auto to = m_changeAll.constFind(word); to != m_changeAll.constEnd()) {
      // This moves the position behind the replacement, so the new text is not checked in its
      // turn.
      replaceAt(start, length, *to);
      continue;
    }
    m_start = start;
    m_word = word;
    m_document.setSelection(start, start + length);
    return true;
  }
}

QStringList TSpellCheckRun::Suggestions() const {
  return m_word.isEmpty() ? QStringList() : m_checker.Suggestions(m_word);
}

void TSpellCheckRun::replaceAt(int start, int length, const QString &to) {
  m_document.setSelection(start, start + length);
  m_document.replaceSelection(to);
  // In the second part the end moves with the text: a 3-letter word at 10 replaced by 5 letters
  // gives delta 2 and m_pos 15, and an m_stop of 40 becomes 42.
  const int delta = int(to.size()) - length;
  m_pos = start + int(to.size());
  m_stop = m_wrapped ? m_stop + delta : m_document.length();
  m_text = m_document.text() + u'\r';
}

void TSpellCheckRun::Change(const QString &to) {
  if (!m_word.isEmpty()) replaceAt(m_start, int(m_word.size()), to);
}

void TSpellCheckRun::ChangeAll(const QString &to) {
  if (m_word.isEmpty()) return;
  m_changeAll.insert(m_word, to);
  Change(to);
}

void TSpellCheckRun::IgnoreAll() { m_checker.IgnoreAll(m_word); }

bool TSpellCheckRun::Add(QString *reason) { return m_checker.AddWord(m_word, reason); }
