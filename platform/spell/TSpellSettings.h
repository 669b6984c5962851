#pragma once

#include <QString>
#include <QStringList>

// What the learner set for spelling.
struct TSpellOptions {
  QString Dictionary = QStringLiteral("en_US");  // Hunspell name: "<name>.aff", "<name>.dic"
  bool IgnoreUpperCase = false;                  // words all in capitals pass
  bool operator==(const TSpellOptions &) const = default;
};

// The spelling checker's user files: the settings file (an 8-bit ini file,
// section "Spelling") and the learned words (UTF-8, one a line). Main thread only.
class TSpellSettings {
 public:
  // Reads both files; missing or damaged values give the defaults.
  void Load(const QString &settingsFile, const QString &learnFile);
  bool SaveOptions(QString *reason);
  // Refused while an existing learned-words file could not be read, so its
  // words are never written over.
  bool SaveLearnedWords(QString *reason);

  TSpellOptions Options;
  QStringList LearnedWords;

 private:
  QString m_settingsFile;
  QString m_learnFile;
  bool m_learnUnreadable = false;
};
