/*
 * Decides whether a word is misspelt from the ignored words, the options and the dictionary, and
 * keeps learned words in both the dictionary and the settings. Checking text needs a parser and a
 * loaded dictionary, which may be set in either order: whichever comes later, the parser is given
 * the dictionary's word characters.
 */
#include "platform/spell/TchiAddictSpell.h"

#include <QDir>

bool TchiAddictSpell::Configure(const QStringList &folders, const QString &settingsFile,
                                const QString &learnFile) {
  m_configured = true;
  m_folders = folders;
  m_settings.Load(settingsFile, learnFile);
  return loadDictionary();
}

void TchiAddictSpell::SetParser(std::unique_ptr<ISpellParser> parser) {
  m_parser = std::move(parser);
  if (m_parser) m_parser->SetWordChars(m_dict.WordChars());
}

bool TchiAddictSpell::LoadDictionary(const QStringList &folders, const QString &name) {
  const bool loaded = m_dict.Load(folders, name);
  if (m_parser) m_parser->SetWordChars(m_dict.WordChars());
  return loaded;
}

bool TchiAddictSpell::loadDictionary() {
  if (!LoadDictionary(m_folders, m_settings.Options.Dictionary)) return false;
  // The learned words are kept in the settings and must be put in after each load;
  // LoadDictionary() alone doesn't do it.
  for (const QString &word : std::as_const(m_settings.LearnedWords)) m_dict.AddWord(word);
  return true;
}

QStringList TchiAddictSpell::AvailableDictionaries(const QStringList &folders) {
  QStringList names;
  for (const QString &folder : folders) {
    const QDir dir(folder);
    for (const QString &aff : dir.entryList({QStringLiteral("*.aff")}, QDir::Files)) {
      const QString name = aff.chopped(4);
      if (dir.exists(name + ".dic") && !names.contains(name)) names << name;
    }
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

bool TchiAddictSpell::ApplyOptions(const TSpellOptions &options, QString *reason) {
  // Compared before the options are overwritten, or a change of dictionary would go unseen.
  const bool otherDictionary = options.Dictionary != m_settings.Options.Dictionary;
  m_settings.Options = options;
  if (otherDictionary) loadDictionary();
  return m_settings.SaveOptions(reason);
}

bool TchiAddictSpell::IsMisspelt(const QString &word) const {
  if (word.isEmpty() || m_ignored.contains(word)) return false;
  // With the option on, "NASA" and "123" equal their upper-case form and pass, while "Nasa" goes
  // on to the dictionary.
  if (m_settings.Options.IgnoreUpperCase && word == word.toUpper()) return false;
  return !m_dict.Check(word);
}

QList<QPair<int, int>> TchiAddictSpell::Misspelt(const QString &text) const {
  QList<QPair<int, int>> out;
  if (!Ready()) return out;
  int pos = 0, start = 0, length = 0;
  while (m_parser->NextWord(text, &pos, &start, &length))
    if (IsMisspelt(text.mid(start, length))) out.append({start, length});
  return out;
}

bool TchiAddictSpell::AddWord(const QString &word, QString *reason) {
  m_dict.AddWord(word);
  // A word already learned needs no second entry and no write.
  if (m_settings.LearnedWords.contains(word)) return true;
  m_settings.LearnedWords << word;
  return m_settings.SaveLearnedWords(reason);
}

bool TchiAddictSpell::RemoveLearnedWords(const QStringList &words, QString *reason) {
  for (const QString &word : words) {
    // A word that isn't in the learned list is skipped, so this doesn't take out one of the
    // dictionary's own.
    if (!m_settings.LearnedWords.removeAll(word)) continue;
    m_dict.RemoveWord(word);
  }
  return m_settings.SaveLearnedWords(reason);
}
