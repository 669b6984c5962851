#pragma once

#include "tools/ocrfix/TLI_issueRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The file list of the l/I repair: SRT files found below a folder or dropped on the window, the
// language filter that drops files of mostly double-byte text, and the trouble files the rules
// find among them.
class TLI_issueSearch {
 public:
  struct TEntry {
    QString path;
    bool unicode = false;  // starts with FF FE
  };
  using Progress = std::function<void(const QString &path)>;

  // Appends the "*.srt" files below `folder` not listed yet (sorted by path).
  void AddFolder(const QString &folder, const Progress &onPath = {});
  // Adds a dropped file; false when it is listed already.
  bool AddFile(const QString &path);
  // From the last entry to the first: files of mostly double-byte text in the system ANSI code
  // page (the one their 8-bit text is read in) leave the list. Report() gets the two counts and the
  // path of every file read, EnglishReport() those of the files kept. Missing files are passed
  // over.
  void FilterLanguage(const Progress &onPath = {});
  QList<TEntry> TroubleFiles(const TLI_issueRules &rules) const;

  const QList<TEntry> &Entries() const { return m_entries; }
  const QStringList &Report() const { return m_report; }
  const QStringList &EnglishReport() const { return m_englishReport; }

  static QString CountLine(int doubleByteCount, int wordCount, const QString &path);
  static QString OverText(int troubleCount);

 private:
  bool listed(const QString &path) const;

  QList<TEntry> m_entries;
  QStringList m_report, m_englishReport;
};
