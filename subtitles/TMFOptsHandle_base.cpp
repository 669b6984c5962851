/*
 * Moves a study project's layout and file names between the record in the handle, the main window
 * with the subtitle pool, and storage. CollectFromUI fills the record from the window and the
 * pool, and Persist can then write it. On the way back Persist loads the record and RestoreLayout
 * puts it on the window. The base handle keeps only layout values in an ini section, so
 * SetHandleName has to run before Persist. The derived handle hands the whole record to the
 * options manager instead. Without a main window the steps that need one are skipped.
 */
#include "subtitles/TMFOptsHandle_base.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TFOptsIO_Mgr.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UpwardServices.h"
#include "subtitles/IStudyLayoutWindow.h"
#include "subtitles/TsrtH_Pool.h"

#include <QStringList>

namespace {

const QString kMainFormClass = QStringLiteral("TFmSvPlayer_Main");
const QString kShowCaptions = QStringLiteral("ActLoutO_opt_showFmCaption");
const QString kSubBarNormal = QStringLiteral("ActLoutO_Wform_srtBar_Normal");
const QString kSubBarFilmBtm = QStringLiteral("ActLoutO_Wform_srtBar_FilmBtm");
// The note panes' choices, by mode.
const QString kNotePaneActions[] = {QStringLiteral("ActLoutO_NotePnl_Note"),
                                    QStringLiteral("ActLoutO_NotePnl_Dcta"),
                                    QStringLiteral("ActLoutO_NotePnl_Both")};
// Six pane sizes, three flags, then the bottom height, note-pane share and note-pane mode: 6 + 3 +
// 3. kDefaultSlAll must have as many items, because ReadSlAll reads a default at an index without
// checking the list's size.
constexpr int kSlAllItems = 12;

// Tests for a missing pool in one place; without a pool the name comes back empty.
QString poolFileName(QString (TsrtH_Pool::*getter)() const) {
  return SubtitlePool ? (SubtitlePool->*getter)() : QString();
}

}  // namespace

TMFOptsHandle_base::TMFOptsHandle_base(QObject *owner) : QObject(owner) {
  Record.LayoutAction = kDefaultLayoutAction;
}

void TMFOptsHandle_base::SetHandleName(const QString &name) {
  setObjectName(name);
  SectionName = kMainFormClass + name;
}

// ReadSlAll picks the items by index, so the order written here is a storage format: a new item
// belongs at the end, here, there and in kDefaultSlAll.
QString TMFOptsHandle_base::SlAllText() const {
  QStringList items;
  for (qint32 size : Record.PaneSizes) items.append(QString::number(size));
  for (bool flag : {Record.ShowCaptions, Record.SubBarDefault, Record.SubBarUnderFilm})
    items.append(flag ? "1" : "0");
  items << QString::number(Record.BottomPanelHeight) << QString::number(NotePaneShare)
        << QString::number(NotePaneMode);
  return items.join('!');
}

void TMFOptsHandle_base::ReadSlAll(const QString &text) {
  const QStringList given = text.split('!');
  const QStringList defaults = QString(kDefaultSlAll).split('!');
  std::array<qint32, kSlAllItems> values{};
  for (int i = 0; i < kSlAllItems; ++i) {
    bool ok = false;
    // ok stays false for an index past the end of the given text, so a missing item falls back
    // just like one that isn't a number. "60!x" gives 60 for the first size, the default 50 for
    // the second and defaults for the other ten; items past the twelfth are ignored.
    values[i] = i < given.size() ? given[i].trimmed().toInt(&ok) : 0;
    if (!ok) values[i] = defaults[i].toInt();
  }
  for (int i = 0; i < 6; ++i) Record.PaneSizes[i] = values[i];
  Record.ShowCaptions = values[6] != 0;
  Record.SubBarDefault = values[7] != 0;
  Record.SubBarUnderFilm = values[8] != 0;
  Record.BottomPanelHeight = values[9];
  NotePaneShare = values[10];
  NotePaneMode = values[11];
}

bool TMFOptsHandle_base::Persist(bool save, const QString &, QString *error) {
  try {
    TIniFile ini(SetsIniFile);
    if (save) {
      ini.WriteString(SectionName, "slAll", SlAllText());
      ini.WriteString(SectionName, "LayoutActname", Record.LayoutAction);
      ini.UpdateFile();
    } else {
      Record.LayoutAction = ini.ReadString(SectionName, "LayoutActname", kDefaultLayoutAction);
      ReadSlAll(ini.ReadString(SectionName, "slAll", kDefaultSlAll));
    }
  } catch (const EIniFileException &e) {
    if (error) *error = e.message();
    return false;
  }
  return true;
}

void TMFOptsHandle_base::CollectFromUI() {
  // The subtitle names come from the pool, so they are taken before the window is tested and are
  // refreshed even when there is none.
  Record.MainSubFile = poolFileName(&TsrtH_Pool::GetMainFileName);
  Record.AuxSub1File = poolFileName(&TsrtH_Pool::GetAux1FileName);
  Record.AuxSub2File = poolFileName(&TsrtH_Pool::GetAux2FileName);
  IStudyLayoutWindow *window = StudyLayoutWindow();
  if (!window) return;
  Record.NoteFile = window->NoteFile();
  Record.LayoutAction = window->CurrentLayoutAction();
  Record.PaneSizes = window->PaneSizes();
  Record.ShowCaptions = window->ActionChecked(kShowCaptions);
  Record.SubBarDefault = window->ActionChecked(kSubBarNormal);
  Record.SubBarUnderFilm = window->ActionChecked(kSubBarFilmBtm);
  Record.BottomPanelHeight = window->BottomPanelHeight();
  // The panes' choice lives in the open media's project while it plays; the
  // program keeps the one the menu shows at the end.
  for (qint32 mode : {kNotesOnly, kDictationOnly, kNotesAndDictation})
    if (window->ActionChecked(kNotePaneActions[mode])) NotePaneMode = mode;
}

void TMFOptsHandle_base::ApplyLayoutSettings() {
  IStudyLayoutWindow *window = StudyLayoutWindow();
  if (!window) return;
  window->SetPaneSizes(Record.PaneSizes);
  window->SetActionChecked(kShowCaptions, Record.ShowCaptions);
  window->SetActionChecked(kSubBarNormal, Record.SubBarDefault);
  window->SetActionChecked(kSubBarFilmBtm, Record.SubBarUnderFilm);
  // Has to follow the lines above, since it overrides the stored choice for media without video.
  // Only the menu changes; Record keeps its flags.
  if (!CurrentMediaHasVideo()) window->SetActionChecked(kSubBarNormal, true);
}

void TMFOptsHandle_base::RestoreLayout(bool sizesOnly) {
  ApplyLayoutSettings();
  IStudyLayoutWindow *window = StudyLayoutWindow();
  if (sizesOnly || !window) return;
  window->SetBottomPanelHeight(Record.BottomPanelHeight);
  // Asks the action and not Record, because ApplyLayoutSettings may just have forced the normal
  // bar for media without video.
  window->ExecuteAction(window->ActionChecked(kSubBarNormal) ? kSubBarNormal : kSubBarFilmBtm);
  WriteDebugLine("FMFOpts_Restore_Layout02");
  window->RunLayoutAction(Record.LayoutAction);
  WriteDebugLine("FMFOpts_Restore_Layout03");
  window->RefreshSlotWindows();
  WriteDebugLine("FMFOpts_Restore_Layout04");
}

bool TMFOptsHandle::Persist(bool save, const QString &mediaFile, QString *error) {
  TFOptsIO_Mgr manager;
  manager.SetDataDir(FileOptsDataFile);
  if (save) {
    // An empty name keeps the media file already in the record.
    if (!mediaFile.isEmpty()) Record.MediaFile = mediaFile;
    return manager.Save(Record, error);
  }
  IStudyLayoutWindow *window = StudyLayoutWindow();
  manager.Load(Record, mediaFile, window ? window->CurrentDiscId() : QString());
  return true;
}

QString TMFOptsHandle::GetWaveFormFileName() const {
  return FindWaveformCacheFile(Record.MediaFile, Record.ProjectDir);
}
