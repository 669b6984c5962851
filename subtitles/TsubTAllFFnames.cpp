/*
 * Lists the subtitle files related to a media file as two parallel lists, paths and display names,
 * and finds entries by path. Each Rebuild chooses the main and auxiliary files, from the pool or
 * from a search beside the media, and hands them to rebuildWith, which refills the lists. Indexes
 * hold only until the next rebuild.
 */
#include "subtitles/TsubTAllFFnames.h"

#include "foundation/ConstStrings.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/UpwardServices.h"
#include "subtitles/TsrtH_Pool.h"

namespace {

const TMediaFileManager &fileManager() {
  static const TMediaFileManager manager{QList<TMediaFileManager::CdDrive>{}};
  return manager;
}

// Empty before the pool exists, which IndexOfFile turns into -1.
QString poolFile(QString (TsrtH_Pool::*getter)() const) {
  return SubtitlePool ? (SubtitlePool->*getter)() : QString();
}

}  // namespace

void TsubTAllFFnames::SetMediaFile(const QString &mediaFile, bool markCurrent) {
  MediaFile = mediaFile;
  // Set before Rebuild, because MarkFile reads it.
  MarkCurrent = markCurrent;
  Rebuild();
}

int TsubTAllFFnames::IndexOfFile(const QString &name) const {
  if (name.isEmpty()) return -1;
  for (int i = 0; i < Paths.size(); ++i)
    if (Paths[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int TsubTAllFFnames::IndexOfMain() const {
  return IndexOfFile(poolFile(&TsrtH_Pool::GetMainFileName));
}

int TsubTAllFFnames::IndexOfAux1() const {
  return IndexOfFile(poolFile(&TsrtH_Pool::GetAux1FileName));
}

int TsubTAllFFnames::IndexOfAux2() const {
  return IndexOfFile(poolFile(&TsrtH_Pool::GetAux2FileName));
}

bool TsubTAllFFnames::HandleOfEntry(int index, TSrtHandle_base *&handle) const {
  handle = nullptr;
  // An index kept from before a rebuild may be out of range, so it is checked here.
  if (!SubtitlePool || index < 0 || index >= Paths.size()) return false;
  return SubtitlePool->HandleOfFile(Paths[index], handle);
}

void TsubTAllFFnames::Rebuild() {
  rebuildWith(CurrentProjectDir(), poolFile(&TsrtH_Pool::GetMainFileName),
              poolFile(&TsrtH_Pool::GetAux1FileName), poolFile(&TsrtH_Pool::GetAux2FileName));
}

void TsubTAllFFnames::rebuildWith(const QString &projectDir, const QString &main,
                                  const QString &aux1, const QString &aux2) {
  Paths.clear();
  Names.clear();
  CurrentIndex = -1;
  // Without a media file the lists stay empty and CurrentIndex stays -1.
  if (MediaFile.isEmpty()) return;
  fileManager().ListRelatedSubtitleFiles(MediaFile, projectDir, false, Paths, main, aux1, aux2);
  for (const QString &path : std::as_const(Paths))
    Names.append(GetRelatedSuffix(MediaFile, projectDir, path));
  // Comes last because it changes an entry of Names, which must already match Paths one to one.
  MarkFile(main);
}

void TsubTAllFFnames::MarkFile(const QString &mainFile) {
  CurrentIndex = IndexOfFile(mainFile);
  // CurrentIndex is set even without MarkCurrent; the flag only controls the label added to the
  // name.
  if (CurrentIndex >= 0 && MarkCurrent) Names[CurrentIndex] += "    ( " + cnts_MainSubt + " )";
}

// This list isn't tied to the pool, so no entry has a handle.
bool TsubTAllFFnames_independ::HandleOfEntry(int, TSrtHandle_base *&handle) const {
  handle = nullptr;
  return false;
}

void TsubTAllFFnames_independ::Rebuild() {
  MainFile.clear();
  Aux1File.clear();
  // Nothing fills this one, so IndexOfAux2 gives -1 after a rebuild.
  Aux2File.clear();
  if (!MediaFile.isEmpty()) {
    auto [mainFile, aux1File] = fileManager().FindSubtitleFiles(MediaFile, QString());
    // The same rule as in TsrtH_Pool::LoadForMedia: a lone auxiliary file counts as the main one.
    if (mainFile.isEmpty()) std::swap(mainFile, aux1File);
    MainFile = mainFile;
    Aux1File = aux1File;
  }
  rebuildWith(QString(), MainFile, Aux1File, Aux2File);
}
