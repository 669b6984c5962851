#pragma once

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
  bool Check(const QString &word) const;
  QStringList Suggest(const QString &word) const;
  // Accepts the word for this run (a learned word).
  void AddWord(const QString &word);
  void RemoveWord(const QString &word);

 private:
  std::string encode(const QString &word) const;

  std::unique_ptr<Hunspell> m_hunspell;
  QByteArray m_encoding;
};
