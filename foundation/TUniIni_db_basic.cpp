/*
 * Ties together the three files behind one extension's options: the ini with the records, the
 * index that finds them and the folder table the index keys depend on. Either open call sets the
 * folder table first, then the ini and index. Lookups check the index against the media path
 * stored in the record and rebuild the index from the ini when they disagree. Trimming shortens
 * the index first and then removes the same ids from the ini.
 */
#include "foundation/TUniIni_db_basic.h"

#include "foundation/FileUtils.h"
#include "foundation/TUniIni_db_Idx_dir.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UpwardServices.h"
#include "platform/win/ProfileStore.h"

#include <QDebug>
#include <QSet>

namespace {

// The section a raw ini line opens, or a null string.
QString sectionOfLine(const QString &line) {
  const QString trimmed = line.trimmed();
  if (trimmed.size() > 2 && trimmed.startsWith('[') && trimmed.endsWith(']'))
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
  return QString();
}

}  // namespace

TUniIni_db_basic::TUniIni_db_basic() : index_(nullptr) {}
TUniIni_db_basic::~TUniIni_db_basic() = default;

QString TUniIni_db_basic::FileWithExt(const QString &dataFile, const QString &ext,
                                      const QString &suffix) {
  const int slash = int(dataFile.lastIndexOf('/'));
  const int dot = int(dataFile.lastIndexOf('.'));
  // A dot counts as the start of an extension only after the last slash: "/a.b/data" keeps its
  // whole name, "/a/data.ini" loses ".ini".
  const QString base = dot > slash ? dataFile.left(dot) : dataFile;
  return base + ext + suffix;
}

void TUniIni_db_basic::Open(const QString &dataFile, const QString &ext) {
  ownedFolders_ = std::make_unique<TUniIni_db_Idx_dir>();
  ownedFolders_->LoadFolderTable(FileWithExt(dataFile, QString(), QStringLiteral(".dir")));
  folders_ = ownedFolders_.get();
  OpenFiles(dataFile, ext);
}

void TUniIni_db_basic::OpenShared(const QString &dataFile, const QString &ext,
                                  TUniIni_db_Idx_dir *folders) {
  // The caller keeps ownership of a shared table, which must outlive the use of this database.
  ownedFolders_.reset();
  folders_ = folders;
  OpenFiles(dataFile, ext);
}

void TUniIni_db_basic::OpenFiles(const QString &dataFile, const QString &ext) {
  ext_ = ext;
  iniFile_ = FileWithExt(dataFile, ext, QStringLiteral(".ini"));
  ini_ = std::make_unique<TUnicIniFile>(iniFile_);
  // A new index object, because the index takes its folder table only at construction.
  index_ = TUniIni_db_Idx(folders_);
  index_.Open(FileWithExt(dataFile, ext, QStringLiteral(".idx")));
}

std::unique_ptr<TUniIni_db_Idx_dir> TUniIni_db_basic::TakeFolderTable() {
  // Only ownership moves: folders_ and the index still point to the table, so the new owner must
  // keep it alive while this database is in use.
  return std::move(ownedFolders_);
}

int TUniIni_db_basic::FindRecordLine(const QString &mediaPath) {
  const int line = index_.FindKey(mediaPath);
  if (line >= 0 && RecordNames(index_.IdAt(line), mediaPath)) return line;
  // Reached when the key is missing or its record names other media. Mending can add or correct
  // lines, so the key is searched again; if the index already matches the records, the first
  // answer stands, which may be -1.
  return MendIndexIfStale() ? index_.FindKey(mediaPath) : line;
}

// Records written before they named their media are taken at the index's word.
bool TUniIni_db_basic::RecordNames(const QString &id, const QString &mediaPath) {
  const QString named = ini_->ReadString(id, kMediaKey, QString());
  return named.isEmpty() || named.compare(mediaPath, Qt::CaseInsensitive) == 0;
}

// Every record section's id and the media it names, whole (the section list
// of the ini calls is cut at 8190 characters).
QList<std::pair<QString, QString>> TUniIni_db_basic::RecordMedia() {
  return ProfileStore::readKeyOfAllSections(iniFile_, ProfileStore::Flavor::Unicode, kMediaKey);
}

bool TUniIni_db_basic::MendIndexIfStale() {
  const QList<std::pair<QString, QString>> records = RecordMedia();
  // Tested first so that media that are simply new don't cause a rewrite of the index files.
  if (!index_.IsStale(records)) return false;
  const bool saved = index_.Mend(records);
  qWarning().noquote() << "options index of" << iniFile_ << "did not match its records:"
                       << (saved ? "rebuilt from them" : "rebuilt for this run, not saved");
  return true;
}

bool TUniIni_db_basic::TrimIfOver(int limit, int keep) {
  // Being below the limit counts as success. With limit 1000 and keep 800, nothing happens up to
  // 999 records; at 1000 the index is cut to 801.
  if (index_.Count() < limit) return true;
  QStringList dropped;
  if (!index_.TrimIndex(keep, &dropped)) return false;
  return RewriteIniWithout(dropped);
}

bool TUniIni_db_basic::RewriteIniWithout(const QStringList &ids) {
  // The file is rewritten as raw lines: pending writes go out first, and the
  // cached copy is dropped so nothing stale is written over the new file.
  ini_->UpdateFile();
  ProfileStore::forget(iniFile_);
  QSet<QString> droppedIds;
  // Ids are case-folded here and below, so section names match whatever their case.
  for (const QString &id : ids) droppedIds.insert(id.toCaseFolded());
  QStringList lines = LoadWideSettingsFile(iniFile_).split(QStringLiteral("\r\n"));
  // The final line break leaves an empty last element, which would otherwise be saved as an extra
  // line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QStringList kept;
  bool dropping = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString section = sectionOfLine(lines[i]);
    // Only a section header changes the state; the lines after it share its fate until the next
    // header. Lines before the first section are kept.
    if (!section.isNull()) dropping = droppedIds.contains(section.toCaseFolded());
    if (!dropping) kept.append(lines[i]);
    if (i % 1000 == 0 && i > 0)
      ShowMainCaptionText(QString::number(i) + QStringLiteral(" trim database 7 ..... "));
  }
  const bool saved = SaveWideTextLines(iniFile_, kept);
  ProfileStore::forget(iniFile_);
  return saved;
}
