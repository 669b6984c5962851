#pragma once

#include <QString>

#include <array>

class TUnicCustomIniFile;

// The study set-up remembered for one media file or DVD title.
struct TMediaFileOptions {
  QString DiscId;
  bool Found = false;  // set by a load: something was stored
  QString MediaFile;   // selects the record; never stored
  QString ProjectDir;  // ends with '/', or empty
  QString MainSubFile;
  QString AuxSub1File;
  QString AuxSub2File;
  QString NoteFile;
  QString LayoutAction;
  std::array<qint32, 6> PaneSizes{50, 50, 50, 50, 50, 50};
  bool ShowCaptions = true;
  bool SubBarDefault = true;
  bool SubBarUnderFilm = false;
  qint32 BottomPanelHeight = 110;
  bool SubFileMissing = false;  // derived on load
  bool HasSubFiles = false;     // derived on load
  qint32 CompareSourceKind = 0;
  QString CompareFile;
  QString CpfFile;
  qint32 WaveAmplitude = -1;
  qint32 LastPositionMs = -1;
  qint32 AudioStream = -1;
  qint32 AudioChannel = 0;
};

// Every field to its default, except NoteFile and LayoutAction.
void ResetMediaFileOptions(TMediaFileOptions &options);
// Every field except DiscId, MediaFile, ProjectDir, NoteFile and LayoutAction.
void CopyMediaFileOptions(const TMediaFileOptions &from, TMediaFileOptions &to);

// The record in `section` of `ini` (a database section or a DVD title). Found
// tells whether the section holds any key; when not, nothing else changes.
// Values that aren't numbers read as the field's default; nothing here fails.
void ReadMediaFileOptions(TUnicCustomIniFile &ini, const QString &section,
                          TMediaFileOptions &options);
// Writes the record's keys into `section`. Raises EIniFileException.
void WriteMediaFileOptions(TUnicCustomIniFile &ini, const QString &section,
                           const TMediaFileOptions &options);

// A companion file's name as stored for the media: ".en.srt" beside the media,
// "$.srt" in the project folder, else the full path. The media path must match
// with case: on a case-sensitive file system a name that matched only without
// case would expand to a file that doesn't exist.
QString StoredFileName(const TMediaFileOptions &options, const QString &fileName);
QString ExpandStoredFileName(const TMediaFileOptions &options, const QString &stored);

// Derives HasSubFiles and SubFileMissing from the three subtitle names.
void DeriveSubtitleFlags(TMediaFileOptions &options);
