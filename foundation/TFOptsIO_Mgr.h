#pragma once

#include <QString>

#include <memory>

struct TMediaFileOptions;
class TUniIni_FileOptions_Hd;

// Saves the options record of the media being closed and loads the record of
// the media being opened. The disk store of a save is kept for the next load,
// so one folder table serves both.
class TFOptsIO_Mgr {
 public:
  static constexpr int kTrimLimit = 6000;
  static constexpr int kTrimKeep = 5000;

  TFOptsIO_Mgr();
  ~TFOptsIO_Mgr();

  void SetDataDir(const QString &dataFile) { dataFile_ = dataFile; }

  // Nothing to do for an empty MediaFile. False, with the reason in *error,
  // when the record couldn't be written.
  bool Save(const TMediaFileOptions &record, QString *error = nullptr);
  // Resets `record` (NoteFile and LayoutAction stay), reads what is stored
  // for the media and trims an oversized database. Found tells whether
  // anything was stored; unreadable or damaged files give the defaults. The
  // database is the one of the media's extension in lower case, so "A.MP3"
  // and "a.mp3" share one.
  void Load(TMediaFileOptions &record, const QString &mediaFile, const QString &discId);

 private:
  int ReadFromDisk(TMediaFileOptions &record, const QString &ext);
  void Trim(const QString &ext);

  QString dataFile_;
  QString lastSavedExt_;
  bool lastSaveWasDvd_ = false;
  std::unique_ptr<TUniIni_FileOptions_Hd> keptStore_;
};
