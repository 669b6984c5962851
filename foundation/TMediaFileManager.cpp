/*
 * Finds the subtitle, note, index and waveform files that belong to a media file, and turns their
 * paths into short suffixes and back. The subtitle, note and index searches build one Candidates
 * list per folder, try the project folder before the media's own, and take files out of the list
 * by falling priority. Paths are made by plain joining, so a folder passed in must end with '/'.
 * The last part computes an id for a DVD from its files, which DiscTitleId keeps as the last id.
 */
#include "foundation/TMediaFileManager.h"

#include "foundation/FileUtils.h"
#include "foundation/MediaFileKinds.h"
#include "foundation/TSubtitleSuffixLists.h"
#include "foundation/UpwardServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

QString mediaName(const QString &media) { return WithoutExt(FileNameOf(media)); }

// The exact comparison breaks ties between names that differ only in case. That makes the order
// fixed, and puts identical entries side by side, which std::unique in ListRelated needs.
bool lessNoCase(const QString &a, const QString &b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

// Plain visible files of the folder, sorted by name without case.
QStringList plainFiles(const QString &folder) {
  // QDir takes an empty path as the current directory, so without this check a missing project
  // folder would list unrelated files.
  if (folder.isEmpty()) return {};
  QStringList names = QDir(folder).entryList(QDir::Files);
  std::sort(names.begin(), names.end(), lessNoCase);
  return names;
}

// The name in `names` equal to `wanted` without case, the exact spelling
// first; -1 when none. Scans from the last to the first.
int indexNoCase(const QStringList &names, const QString &wanted) {
  // An exact match ends the scan even after a looser one was noted. Otherwise the last loose match
  // stays: for "A.srt" in {"A.SRT", "a.srt"} the result is 1.
  int found = -1;
  for (int i = int(names.size()) - 1; i >= 0; --i) {
    if (names[i] == wanted) return i;
    if (found < 0 && names[i].compare(wanted, Qt::CaseInsensitive) == 0) found = i;
  }
  return found;
}

// The path of `name` in `folder` matched without case, or empty.
QString findNoCase(const QString &folder, const QString &name) {
  const QStringList names = plainFiles(folder);
  const int i = indexNoCase(names, name);
  return i < 0 ? QString() : folder + names[i];
}

bool isSrtOrLrc(const QString &suffix) {
  return suffix.compare(QLatin1String(".srt"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QLatin1String(".lrc"), Qt::CaseInsensitive) == 0;
}

// The related files of one folder, taken one by one by the search passes.
class Candidates {
 public:
  // The dot in the prefix keeps "film2.srt" out of the files of "film". all_ keeps the whole
  // folder and isn't shortened by take, so the twin check also sees files outside names_.
  Candidates(const QString &folder, const QString &name) : folder_(folder), name_(name) {
    all_ = plainFiles(folder);
    for (const QString &file : std::as_const(all_))
      if (file.startsWith(name + '.', Qt::CaseInsensitive)) names_.append(file);
  }

  QString takeNamed(const QString &suffix) { return take(indexNoCase(names_, name_ + suffix)); }
  // names_ is sorted, so the last name in order wins: of "film.a.srt" and "film.b.srt", ".srt"
  // takes the second.
  QString takeEndingWith(const QString &suffix) {
    for (int i = int(names_.size()) - 1; i >= 0; --i)
      if (names_[i].endsWith(suffix, Qt::CaseInsensitive)) return take(i);
    return {};
  }
  // The file named after the media with `ext`, else any file with `ext`.
  QString takeOfExt(const QString &ext) {
    const QString named = takeNamed(ext);
    return named.isEmpty() ? takeEndingWith(ext) : named;
  }
  // The bare ".srt" and ".lrc" are passed over here because subtitlesIn tries them later as a
  // fallback. Longer suffixes such as ".en.srt" are still tried, in list order.
  QString takeFirstNamed(const QStringList &suffixes) {
    for (const QString &s : suffixes) {
      if (isSrtOrLrc(s)) continue;
      const QString found = takeNamed(s);
      if (!found.isEmpty()) return found;
    }
    return {};
  }
  QString takeFirstEnding(const QStringList &suffixes) {
    for (const QString &s : suffixes) {
      if (isSrtOrLrc(s)) continue;
      const QString found = takeEndingWith(s);
      if (!found.isEmpty()) return found;
    }
    return {};
  }
  // The VobSub index whose ".sub" twin is in the folder too.
  QString takeIdxWithTwin() {
    const auto hasTwin = [&](const QString &idx) {
      return indexNoCase(all_, WithoutExt(idx) + ".sub") >= 0;
    };
    // An index without its ".sub" is of no use here, so even the one named exactly after the media
    // is passed over for another that has its twin.
    const int named = indexNoCase(names_, name_ + ".idx");
    if (named >= 0 && hasTwin(names_[named])) return take(named);
    for (int i = int(names_.size()) - 1; i >= 0; --i)
      if (names_[i].endsWith(QLatin1String(".idx"), Qt::CaseInsensitive) && hasTwin(names_[i]))
        return take(i);
    return {};
  }

 private:
  // Removes the file from the list, so a later search can't return it again. A negative index
  // means no match and gives an empty path.
  QString take(int i) {
    if (i < 0) return {};
    return folder_ + names_.takeAt(i);
  }

  QString folder_;
  QString name_;
  QStringList all_;
  QStringList names_;
};

// Both subtitles come from one Candidates object, so one file can't fill both places. If no list
// suffix matches, "film.srt" and "film.old.srt" become primary and secondary in that order; with
// "film.srt" alone the secondary stays empty.
std::pair<QString, QString> subtitlesIn(const QString &folder, const QString &name) {
  const TSubtitleSuffixLists &lists = TSubtitleSuffixLists::Shared();
  Candidates c(folder, name);
  QString primary = c.takeFirstNamed(lists.lbSrtEng);
  QString secondary = c.takeFirstNamed(lists.lbSrtChi);
  // The looser passes start only after both exact ones, so the primary can't take by its ending a
  // file that the secondary matches by its full name.
  if (primary.isEmpty()) primary = c.takeFirstEnding(lists.lbSrtEng);
  if (secondary.isEmpty()) secondary = c.takeFirstEnding(lists.lbSrtChi);
  if (primary.isEmpty()) primary = c.takeOfExt(".srt");
  if (secondary.isEmpty()) secondary = c.takeOfExt(".srt");
  // LRC files count only when no subtitle at all was found; one found subtitle is not paired with
  // an LRC file.
  if (primary.isEmpty() && secondary.isEmpty()) {
    primary = c.takeOfExt(".lrc");
    secondary = c.takeOfExt(".lrc");
  }
  return {primary, secondary};
}

// All suffixes are tried as exact names before any is tried as an ending, so an exact match late
// in the list beats a loose one early in it. ".rtf" comes last.
QString noteIn(const QString &folder, const QString &name) {
  const QStringList &suffixes = TSubtitleSuffixLists::Shared().LbxNoteExt;
  Candidates c(folder, name);
  for (const QString &s : suffixes)
    if (QString found = c.takeNamed(s); !found.isEmpty()) return found;
  for (const QString &s : suffixes)
    if (QString found = c.takeEndingWith(s); !found.isEmpty()) return found;
  return c.takeOfExt(".rtf");
}

// An ".lrc-rtf" file counts as a subtitle; only a plain ".rtf" is a note.
bool passesFilter(TMediaFileManager::RelatedKind kind, const QString &file, const QString &name) {
  if (!file.startsWith(name + '.', Qt::CaseInsensitive)) return false;
  const QString ext = LowerFileExt(file);
  if (kind == TMediaFileManager::RelatedKind::Note) return ext == QLatin1String(".rtf");
  return ext == QLatin1String(".srt") || ext == QLatin1String(".lrc") ||
         ext == QLatin1String(".lrc-rtf");
}

// One FNV-1a step per byte, taking the hash so far, so calls can be chained over several pieces.
// The quint8 cast keeps bytes from 0x80 up from being sign-extended where char is signed.
quint64 fnv1a(quint64 hash, const QByteArray &bytes) {
  for (char b : bytes) hash = (hash ^ quint8(b)) * 0x100000001b3ULL;
  return hash;
}

}  // namespace

// The leading spaces are part of the marker. ExpandRelatedPath recognises stored values by this
// text and cuts off its length, so values stored with another text would no longer expand.
const QString TMediaFileManager::kProjectMarker = QStringLiteral("    ( in Project path )");

TMediaFileManager::TMediaFileManager() {
  for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
    const QByteArray type = volume.fileSystemType();
    // Either sign is enough: an optical device name or a disc file system. A mounted disc image
    // therefore counts as a drive too.
    if (!volume.device().startsWith("/dev/sr") && type != "iso9660" && type != "udf") continue;
    QString root = volume.rootPath();
    // The closing slash makes the prefix tests match whole folder names: "/media/disc/" doesn't
    // match "/media/disc2/a.vob".
    if (!root.endsWith('/')) root += '/';
    drives_.append({root, volume.isReady()});
  }
}

bool TMediaFileManager::IsOnCdDrive(const QString &path) const {
  return std::any_of(drives_.begin(), drives_.end(),
                     [&](const CdDrive &d) { return path.startsWith(d.root); });
}

QString TMediaFileManager::DiscTitleId(const QString &path) {
  // Cleared first, so asking about a file that is no DVD file, or lies on no listed drive, also
  // empties the last id.
  lastDiscId_.clear();
  if (!IsDvdFileName(path)) return lastDiscId_;
  for (const CdDrive &d : std::as_const(drives_))
    if (path.startsWith(d.root)) lastDiscId_ = DvdDiscId(d.root);
  return lastDiscId_;
}

// The project folder wins as a whole: if it gives just one of the two, the other stays empty and
// the media's folder isn't searched for it.
std::pair<QString, QString> TMediaFileManager::FindSubtitleFiles(const QString &media,
                                                                 const QString &projectDir) const {
  const QString name = mediaName(media);
  if (!projectDir.isEmpty()) {
    const auto found = subtitlesIn(projectDir, name);
    if (!found.first.isEmpty() || !found.second.isEmpty()) return found;
  }
  return subtitlesIn(FolderOf(media), name);
}

QString TMediaFileManager::FindNoteFile(const QString &media, const QString &projectDir) const {
  const QString name = mediaName(media);
  if (!projectDir.isEmpty())
    if (QString found = noteIn(projectDir, name); !found.isEmpty()) return found;
  return noteIn(FolderOf(media), name);
}

QString TMediaFileManager::FindIdxFile(const QString &media, const QString &projectDir) const {
  const QString name = mediaName(media);
  if (!projectDir.isEmpty())
    if (QString found = Candidates(projectDir, name).takeIdxWithTwin(); !found.isEmpty())
      return found;
  return Candidates(FolderOf(media), name).takeIdxWithTwin();
}

// If both folders are the same, each file is listed twice; ListRelated removes the repeats.
QStringList TMediaFileManager::Gather(RelatedKind kind, const QString &media,
                                      const QString &projectDir) const {
  const QString name = mediaName(media);
  QStringList files;
  for (const QString &folder : {FolderOf(media), projectDir})
    for (const QString &file : plainFiles(folder))
      if (passesFilter(kind, file, name)) files.append(folder + file);
  return files;
}

bool TMediaFileManager::HasFilesOfKind(RelatedKind kind, const QString &media,
                                       const QString &projectDir) const {
  return !Gather(kind, media, projectDir).isEmpty();
}

bool TMediaFileManager::HasRelatedSrtFiles() const {
  const QString media = CurrentMediaFile();
  return !media.isEmpty() && HasFilesOfKind(RelatedKind::Subtitle, media, CurrentProjectDir());
}

// The files in use are listed even when they lie elsewhere or don't match the media's name.
// Results are appended, so what target already holds stays in front.
void TMediaFileManager::ListRelated(RelatedKind kind, const QString &media,
                                    const QString &projectDir, bool suffixes, QStringList &target,
                                    const QStringList &current) const {
  QStringList work;
  for (const QString &file : current)
    if (!file.isEmpty()) work.append(file);
  work += Gather(kind, media, projectDir);
  std::sort(work.begin(), work.end(), lessNoCase);
  work.erase(std::unique(work.begin(), work.end()), work.end());
  for (const QString &file : std::as_const(work))
    target.append(suffixes ? GetRelatedSuffix(media, projectDir, file) : file);
}

void TMediaFileManager::ListRelatedSubtitleFiles(const QString &media, const QString &projectDir,
                                                 bool suffixes, QStringList &target,
                                                 const QString &currentMain,
                                                 const QString &currentAux1,
                                                 const QString &currentAux2) const {
  ListRelated(RelatedKind::Subtitle, media, projectDir, suffixes, target,
              {currentMain, currentAux1, currentAux2});
}

void TMediaFileManager::ListRelatedNoteFiles(const QString &media, const QString &projectDir,
                                             bool suffixes, QStringList &target,
                                             const QString &currentNote) const {
  ListRelated(RelatedKind::Note, media, projectDir, suffixes, target, {currentNote});
}

QString TMediaFileManager::FindFirstPrioritySubtitle() const {
  const QString media = CurrentMediaFile();
  if (media.isEmpty()) return {};
  const TSubtitleSuffixLists &lists = TSubtitleSuffixLists::Shared();
  // The preferred language's list is used up before the other one starts, so its last suffix still
  // beats the other's first.
  const QStringList &first = lists.cbxEngSrtPrior ? lists.lbSrtEng : lists.lbSrtChi;
  const QStringList &second = lists.cbxEngSrtPrior ? lists.lbSrtChi : lists.lbSrtEng;
  const QString folder = FolderOf(media);
  const QString name = mediaName(media);
  for (const QStringList *list : {&first, &second})
    for (const QString &suffix : *list)
      if (suffix.right(4).compare(QLatin1String(".lrc"), Qt::CaseInsensitive) == 0)
        if (QString found = findNoCase(folder, name + suffix); !found.isEmpty()) return found;
  return {};
}

// Equal times count as up to date. A waveform written at 10:00 is outdated by a media file changed
// at 10:05, but not by one changed at 10:00.
bool WaveformPredatesMedia(const QString &waveform, const QString &media) {
  const QDateTime written = QFileInfo(waveform).lastModified();
  const QDateTime changed = QFileInfo(media).lastModified();
  return written.isValid() && changed.isValid() && changed > written;
}

QString FindWaveformCacheFile(const QString &media, const QString &projectDir) {
  const QString waveName = mediaName(media) + ".wForm";
  for (const QString &folder : {projectDir, FolderOf(media)}) {
    if (folder.isEmpty()) continue;
    const QString found = findNoCase(folder, waveName);
    // An outdated waveform in the project folder doesn't end the search; the one beside the media
    // still gets its turn.
    if (!found.isEmpty() && !WaveformPredatesMedia(found, media)) return found;
  }
  return {};
}

// found must not be null. The test is a plain prefix without a dot, so "/a/film2.srt" against
// "/a/film.avi" gives "2.srt", which still expands to the same path.
QString RelatedSuffix(const QString &media, const QString &file, bool *found) {
  const QString base = WithoutExt(media);
  *found = file.startsWith(base);
  return *found ? file.mid(base.size()) : file;
}

// With media "/a/film.avi" and project "/p/", the file "/p/film.en.srt" becomes ".en.srt" plus the
// marker. A file that fits neither comes back as its full path.
QString GetRelatedSuffix(const QString &media, const QString &projectDir, const QString &file) {
  bool found = false;
  QString suffix = RelatedSuffix(media, file, &found);
  if (found || projectDir.isEmpty()) return suffix;
  suffix = RelatedSuffix(projectDir + FileNameOf(media), file, &found);
  return found ? suffix + TMediaFileManager::kProjectMarker : suffix;
}

// Reverses GetRelatedSuffix. A leading '/' means a full path was stored. The marker has to be
// tested before the last line, or it would end up in the file name.
QString ExpandRelatedPath(const QString &media, const QString &projectDir, const QString &stored) {
  if (stored.startsWith('/')) return stored;
  if (stored.endsWith(TMediaFileManager::kProjectMarker, Qt::CaseInsensitive))
    return projectDir + mediaName(media) + stored.chopped(TMediaFileManager::kProjectMarker.size());
  return WithoutExt(media) + stored;
}

QString DvdDiscId(const QString &root) {
  const QStringList top = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  const int at = indexNoCase(top, QStringLiteral("VIDEO_TS"));
  if (at < 0) return {};
  const QString folder = root + top[at] + '/';
  const QString ifo = findNoCase(folder, QStringLiteral("VIDEO_TS.IFO"));
  QFile file(ifo);
  if (ifo.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
  // Only the first 64 KiB of the file are hashed; the loop below adds the name and size of each
  // file without reading its content.
  quint64 hash = fnv1a(0xcbf29ce484222325ULL, file.read(64 * 1024));
  // Upper-casing the names and sorting them without case keeps the id the same when a mount shows
  // them in another case. The '/' can't occur in a file name, so it separates name and size
  // clearly.
  for (const QString &name : plainFiles(folder))
    hash = fnv1a(
        hash, (name.toUpper() + '/' + QString::number(QFileInfo(folder + name).size())).toUtf8());
  // Hashes from 2^63 up come out negative: all 64 bits set gives "-1".
  return QString::number(qint64(hash));
}

// "No. 12" and " no. 7 " pass; "No. -99" and "No. x" don't. A bare "No. " fails on length, since
// trimming leaves three characters.
bool IsNumberPlaceholder(const QByteArray &text) {
  const QByteArray trimmed = text.trimmed();
  if (trimmed.size() < 4 || qstrnicmp(trimmed.constData(), "No. ", 4) != 0) return false;
  bool ok = false;
  const qint64 number = trimmed.mid(4).toLongLong(&ok);
  return ok && number != -99;
}
