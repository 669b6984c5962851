#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// One Hunspell dictionary (.aff and .dic). Words go to Hunspell in the
// dictionary's own encoding. Main thread only.
class THunspellDict {
 public:
  THunspellDict();
  ~THunspellDict();
  THunspellDict(const THunspellDict &) = delete;
  THunspellDict &operator=(const THunspellDict &) = delete;

  // Loads "<name>.aff" and "<name>.dic" from the first folder that holds
  // both; false, with a log line, when none does.
  bool Load(const QStringList &folders, const QString &name);
  bool IsLoaded() const { return m_hunspell != nullptr; }
  // A word with a typographic apostrophe passes when it does with a plain one.
  bool Check(const QString &word) const;
  // The characters the dictionary counts as parts of words besides letters.
  QString WordChars() const { return m_wordChars; }
  QStringList Suggest(const QString &word) const;
  // Accepts the word for this run (a learned word).
  void AddWord(const QString &word);
  void RemoveWord(const QString &word);

 private:
  std::string encode(const QString &word) const;
  QString decode(const std::string &text) const;

  std::unique_ptr<Hunspell> m_hunspell;
  QByteArray m_encoding;
  bool m_utf8 = false;
  QString m_wordChars;
  // Words already checked: a text repeats most of its words.
  mutable QHash<QString, bool> m_checked;
};
