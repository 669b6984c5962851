#pragma once

#include "foundation/TMediaFileOptions.h"

#include <QObject>
#include <QString>

// A study project: the subtitle set, note file, project folder and window
// layout of a media file. The base class keeps the program-wide layouts
// ("FMFOpts_prog", "FMFOpts_def") in "sets.ini"; TMFOptsHandle keeps the
// project of the open media in the per-media options database.
class TMFOptsHandle_base : public QObject {
 public:
  static constexpr const char *kDefaultLayoutAction = "ActLout_subtEd_Note_LR";
  static constexpr const char *kDefaultSlAll = "50!50!50!50!50!50!1!1!0!110!50!0";
  enum NotePaneMode : qint32 { kNotesOnly = 0, kDictationOnly = 1, kNotesAndDictation = 2 };

  explicit TMFOptsHandle_base(QObject *owner = nullptr);

  // Saves or loads the layout part of the record and the note-pane values.
  // False, with the reason in *error, when the settings couldn't be written.
  virtual bool Persist(bool save, const QString &mediaFile, QString *error = nullptr);
  // Applies the record's layout to the main window; with `sizesOnly` only
  // the pane sizes and layout options.
  virtual void RestoreLayout(bool sizesOnly);

  void SetHandleName(const QString &name);
  QString GetPrjPath() const { return Record.ProjectDir; }
  void ResetOptions() { ResetMediaFileOptions(Record); }
  void SetOptions(const TMediaFileOptions &options) { CopyMediaFileOptions(options, Record); }
  void CollectFromUI();
  void ApplyLayoutSettings();

  // "slAll": the pane sizes, the three layout options, the bottom panel
  // height and the note-pane share and mode, joined by '!'.
  QString SlAllText() const;
  // Items that are missing or not numbers keep their defaults.
  void ReadSlAll(const QString &text);

  TMediaFileOptions Record;
  QString SectionName;
  qint32 NotePaneMode = kNotesOnly;
  qint32 NotePaneShare = 50;
};

class TMFOptsHandle : public TMFOptsHandle_base {
 public:
  using TMFOptsHandle_base::TMFOptsHandle_base;

  // The whole record into, or out of, the options database for `mediaFile`.
  bool Persist(bool save, const QString &mediaFile, QString *error = nullptr) override;
  void RestoreLayout(bool) override {}
  QString GetWaveFormFileName() const;
};
