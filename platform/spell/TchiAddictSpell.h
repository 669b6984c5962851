#pragma once

#include "platform/spell/ISpellParser.h"
#include "platform/spell/THunspellDict.h"
#include "platform/spell/TSpellSettings.h"

#include <QList>
#include <QPair>
#include <QSet>

#include <memory>

// The spelling checker of the note window: a dictionary, a replaceable word
// parser, the learner's settings and learned words, and the words ignored for
// this run. Main thread only.
class TchiAddictSpell {
 public:
  // The checker owns the parser; a new one replaces the old.
  void SetParser(std::unique_ptr<ISpellParser> parser);
  const ISpellParser *Parser() const { return m_parser.get(); }
  THunspellDict &Dictionary() { return m_dict; }
  // Loads the dictionary from the first of `folders` that holds it; the
  // parser takes the dictionary's word characters.
  bool LoadDictionary(const QStringList &folders, const QString &name);
  bool Ready() const { return m_parser && m_dict.IsLoaded(); }

  // Reads the user files and loads the dictionary they name from the first
  // of `folders` that holds it; false (spelling off) when none does.
  bool Configure(const QStringList &folders, const QString &settingsFile, const QString &learnFile);
  bool Configured() const { return m_configured; }
  const TSpellSettings &Settings() const { return m_settings; }
  QStringList Folders() const { return m_folders; }
  // The dictionaries ("<name>.aff" with "<name>.dic") in `folders`, sorted, once each.
  static QStringList AvailableDictionaries(const QStringList &folders);
  // New options: saved; another dictionary is loaded with the learned words.
  bool ApplyOptions(const TSpellOptions &options, QString *reason);

  bool IsMisspelt(const QString &word) const;
  QStringList Suggestions(const QString &word) const { return m_dict.Suggest(word); }
  // The misspelt words of `text` as (start, length), in text order.
  QList<QPair<int, int>> Misspelt(const QString &text) const;

  // A learned word passes from now on and is kept in the learned-words file.
  bool AddWord(const QString &word, QString *reason);
  bool RemoveLearnedWords(const QStringList &words, QString *reason);
  // Passes until the program ends.
  void IgnoreAll(const QString &word) { m_ignored.insert(word); }

 private:
  bool loadDictionary();

  THunspellDict m_dict;
  std::unique_ptr<ISpellParser> m_parser;
  TSpellSettings m_settings;
  QStringList m_folders;
  QSet<QString> m_ignored;
  bool m_configured = false;
};
