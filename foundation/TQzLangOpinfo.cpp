/*
 * Turns locale names into LCIDs through ICU and answers code page questions from two text tables.
 * The constructor works out the LCIDs once and builds the table paths; the tables themselves are
 * read again at each call that needs them, so nothing from them is cached except CodePageList.
 * That list is rebuilt from scratch by each call to BuildCodePageList.
 */
#include "foundation/TQzLangOpinfo.h"

#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"

#include <QFile>
#include <QLocale>
#include <QSet>

#include <unicode/uloc.h>

namespace {

// The table's lines; false when the file can't be opened.
bool tableLines(const QString &path, QStringList *lines) {
  // Opened only to find out whether the file can be read, so that an unreadable table differs from
  // an empty one.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  *lines = LoadWideTextFile(path).split(QStringLiteral("\r\n"));
  return true;
}

}  // namespace

TQzLangOpinfo::TQzLangOpinfo() : TQzLangOpinfo(ProgramDir) {}

TQzLangOpinfo::TQzLangOpinfo(const QString &programDir)
    : codePagesFile_(programDir + QStringLiteral("system/codepages_Info.txt")),
      lcidFile_(programDir + QStringLiteral("system/Lcid_codepage.txt")) {
  systemLcid_ = LcidOfLocale(QLocale::system().name());
  userLcid_ = LcidOfLocale(QLocale().name());
  installLanguage_ = systemLcid_;
}

quint32 TQzLangOpinfo::LcidOfLocale(const QString &localeName) {
  return uloc_getLCID(localeName.toLatin1().constData());
}

bool TQzLangOpinfo::BuildCodePageList(const QList<int> &installedCodePages) {
  CodePageList.clear();
  QStringList lines;
  if (!tableLines(codePagesFile_, &lines)) return false;
  const QSet<int> installed(installedCodePages.begin(), installedCodePages.end());
  QSet<int> listed;
  for (const QString &line : std::as_const(lines)) {
    bool ok = false;
    const int codePage = line.section(' ', 0, 0).toInt(&ok);
    if (!ok || !installed.contains(codePage)) continue;
    CodePageList.append({codePage, line});
    listed.insert(codePage);
  }
  // Installed code pages without a table line follow the named ones, with their number as text.
  for (int codePage : installedCodePages)
    if (!listed.contains(codePage)) CodePageList.append({codePage, QString::number(codePage)});
  return true;
}

bool TQzLangOpinfo::IsEnglishLcid(quint32 lcid) {
  // The low byte of an LCID holds the primary language, 09 for English: 1033 is "409" and 2057 is
  // "809".
  return QString::number(lcid, 16).endsWith(QLatin1String("09"));
}

int TQzLangOpinfo::CodePageOfLcid(quint32 lcid, bool *ok) const {
  QStringList lines;
  const bool read = tableLines(lcidFile_, &lines);
  if (ok) *ok = read;
  // Table keys are '$' and at least four hex digits, so 0x409 is looked up as "$0409".
  const QString wanted = '$' + QString::number(lcid, 16).rightJustified(4, '0');
  for (const QString &line : std::as_const(lines)) {
    if (line.trimmed().isEmpty()) continue;
    const QStringList fields = line.split(',');
    // The code page needs a comma after it.
    if (fields.size() < 3 || fields[0].compare(wanted, Qt::CaseInsensitive) != 0) continue;
    bool number = false;
    const int codePage = fields[1].toInt(&number);
    // A zero or unreadable code page doesn't end the search; a later line for the same LCID can
    // still answer.
    if (number && codePage != 0) return codePage;
  }
  return 0;
}
