#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The files that belong to a media file: subtitles, notes, the VobSub index
// and the waveform file, found in the media's project folder first and then
// beside the media. A related file's name starts with the media's name and a
// dot, compared without case; where several differ only in case, the exact
// spelling wins. Folders are listed sorted by name without case, so results
// never depend on the file system's order. Folders end with '/'.
class TMediaFileManager {
 public:
  enum class RelatedKind { Subtitle, Note };

  // Marks the stored form of a file that lies in the project folder.
  static const QString kProjectMarker;

  struct CdDrive {
    QString root;  // mount point, ending with '/'
    bool ready;    // a medium was mounted when the list was made
  };

  TMediaFileManager();  // lists the optical drives once
  explicit TMediaFileManager(QList<CdDrive> drives) : drives_(std::move(drives)) {}

  const QList<CdDrive> &CdDrives() const { return drives_; }
  bool IsOnCdDrive(const QString &path) const;
  // The id of the disc a DVD file lies on (empty elsewhere); kept as the last id.
  QString DiscTitleId(const QString &path);
  const QString &LastDiscId() const { return lastDiscId_; }

  // (primary, secondary) subtitle paths; either may be empty.
  std::pair<QString, QString> FindSubtitleFiles(const QString &media,
                                                const QString &projectDir) const;
  QString FindNoteFile(const QString &media, const QString &projectDir) const;
  QString FindIdxFile(const QString &media, const QString &projectDir) const;

  bool HasFilesOfKind(RelatedKind kind, const QString &media, const QString &projectDir) const;
  // Subtitles of the open media and its study project.
  bool HasRelatedSrtFiles() const;

  void ListRelatedSubtitleFiles(const QString &media, const QString &projectDir, bool suffixes,
                                QStringList &target, const QString &currentMain,
                                const QString &currentAux1, const QString &currentAux2) const;
  void ListRelatedNoteFiles(const QString &media, const QString &projectDir, bool suffixes,
                            QStringList &target, const QString &currentNote) const;

  // The first existing LRC file of the open media by the suffix lists.
  QString FindFirstPrioritySubtitle() const;

 private:
  QStringList Gather(RelatedKind kind, const QString &media, const QString &projectDir) const;
  void ListRelated(RelatedKind kind, const QString &media, const QString &projectDir, bool suffixes,
                   QStringList &target, const QStringList &current) const;

  QList<CdDrive> drives_;
  QString lastDiscId_;
};

// The waveform file of the media ("<name>.wForm"), in the project folder
// first; empty when there is none. A waveform the media is newer than is
// passed over, as none.
QString FindWaveformCacheFile(const QString &media, const QString &projectDir);
// Whether the media file changed after the waveform file was written: the
// waveform was made from the recording the lesson had before it was replaced,
// and is to be made again. False when either file's time is unknown.
bool WaveformPredatesMedia(const QString &waveform, const QString &media);

// The part of `file` after the media path without its extension (".en.srt"
// for "/a/film.en.srt" and "/a/film.avi"); `file` itself when it doesn't start
// with it. Compared with case, so the suffix always expands to `file` again.
QString RelatedSuffix(const QString &media, const QString &file, bool *found);
// The suffix against the media, else against the project folder with
// kProjectMarker appended, else the full path.
QString GetRelatedSuffix(const QString &media, const QString &projectDir, const QString &file);
QString ExpandRelatedPath(const QString &media, const QString &projectDir, const QString &stored);

// The id of the DVD mounted at `root`: a 64-bit hash, as signed decimal text,
// of the names and sizes of its VIDEO_TS files and the start of VIDEO_TS.IFO.
// Empty when there is no readable VIDEO_TS.IFO.
QString DvdDiscId(const QString &root);

// "No. <whole number>" (without case, the number not -99).
bool IsNumberPlaceholder(const QByteArray &text);
