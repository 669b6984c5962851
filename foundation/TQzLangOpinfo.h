#pragma once

#include <QList>
#include <QString>

// Facts about the system's language: the install language, the default
// locales as Windows LCIDs (through ICU), the names of the installed code
// pages and the ANSI code page of an LCID, from two tables in the program's
// "system/" folder. Linux has no install-language setting; it is the system
// default LCID.
class TQzLangOpinfo {
 public:
  struct CodePageEntry {
    int codePage;
    QString text;  // "<number> <name>", or the bare number without a table line
  };

  TQzLangOpinfo();  // tables below ProgramDir
  explicit TQzLangOpinfo(const QString &programDir);

  quint32 InstallLanguage() const { return installLanguage_; }
  quint32 SystemDefaultLcid() const { return systemLcid_; }
  quint32 UserDefaultLcid() const { return userLcid_; }

  // Fills CodePageList with the installed code pages; false (list empty) when
  // "codepages_Info.txt" can't be read.
  bool BuildCodePageList(const QList<int> &installedCodePages);
  QList<CodePageEntry> CodePageList;

  static bool IsEnglishLcid(quint32 lcid);
  bool IsEnglishSystem() const { return IsEnglishLcid(installLanguage_); }
  // The ANSI code page of the LCID, or 0; false in *ok when "Lcid_codepage.txt"
  // can't be read.
  int CodePageOfLcid(quint32 lcid, bool *ok = nullptr) const;

  // The LCID ICU gives for a locale name ("en_US" → 0x409), or 0.
  static quint32 LcidOfLocale(const QString &localeName);

 private:
  quint32 installLanguage_ = 0;
  quint32 systemLcid_ = 0;
  quint32 userLcid_ = 0;
  QString codePagesFile_;
  QString lcidFile_;
};
