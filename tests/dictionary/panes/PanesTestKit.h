#pragma once

#include "DictionaryTestKit.h"
#include "support/EnvGuard.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

// A program folder of its own for a test: ProgramDir points into a temporary
// folder while the kit lives, with the dictionary folders the windows use,
// UserDir (the learner's settings folder) to its "user/" folder and the
// learner's cache folder to its "cache/" folder.
class ProgramFolderKit {
 public:
  ProgramFolderKit();
  ~ProgramFolderKit();

  QString Root() const { return m_root; }
  // Writes `bytes` to a file below the program folder, making its folders.
  QString Write(const QString &relative, const QByteArray &bytes) const;
  // The level table "dict/system/wdFreqTb.txt" with its values.
  void WriteLevels(const QStringList &words, const QList<qint32> &values) const;
  // A "meaning of <word>" dictionary below "dict/" (or `folder`).
  QString Dictionary(const QString &base, const QStringList &words,
                     const QString &folder = "dict/") const;
  // Stores the manager's rows with every dictionary below "dict/" ticked.
  void TickAllDictionaries() const;
  // The irregular forms "go -> went, gone" as the shared table.
  void UseIrregularForms() const;

 private:
  QTemporaryDir m_dir;
  QString m_root;
  EnvGuard m_cacheHome;
  QString m_savedProgramDir;
  QString m_savedUserDir;
  QString m_savedSystemFolder;
};

// UTF-16LE text with a mark, CR LF line ends.
QByteArray WideText(const QString &text);
