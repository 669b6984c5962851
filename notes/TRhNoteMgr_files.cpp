/*
 * Loads, saves and exports the pane's document. LoadFile first saves the old pane through
 * SaveFile, then replaces the text and has the engine index it again. SaveFile and SaveFileAs both
 * go through saveAs, which settles the name, and WriteFile, which writes the file and then updates
 * the owner of the name: the main subtitle handle for a dictation, the project record for a note.
 * The editor's modified flag decides whether SaveFile does anything, so it is cleared only after a
 * successful write or at the end of a load. The SRT export reads the engine's index, which has to
 * be rebuilt before its ranges are used.
 */
#include "notes/TRhNoteMgr.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/RichEditFiles.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TQZFileOpenSave.h"
#include "foundation/UpwardServices.h"
#include "notes/INoteWindowHost.h"
#include "notes/NoteTexts.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TQuillan_To_LinkNote.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file that can't be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString userName() {
  ISaveNameDialog *dialog = SaveNameDialog();
  return dialog ? SafeNamePart(dialog->UserName()) : QString();
}

// "movie.note.rtf" -> "movie.note.srt".
QString withSrtExtension(const QString &name) {
  // The dot counts only behind the last slash, so "a.b/movie" becomes "a.b/movie.srt" and not
  // "a.srt".
  const int dot = int(name.lastIndexOf(u'.'));
  const int slash = int(name.lastIndexOf(u'/'));
  return (dot > slash ? name.left(dot) : name) + QStringLiteral(".srt");
}

// Lines of a link's text: blank lines at both ends go, each line is trimmed.
QString linkText(const QString &raw) {
  // All line ends become a single '\r' first, so one split serves every kind. Blank lines between
  // text lines stay: "\n A \n\nB\n" gives "A\r\n\r\nB".
  QString text = raw;
  text.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r');
  QStringList lines = text.split(u'\r');
  for (QString &line : lines) line = line.trimmed();
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  while (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
  return lines.join(QLatin1String("\r\n")).trimmed();
}

// The SRT blocks of every link in time order. A link's text runs from
// behind its tag to the next tag in the text. Its end is its stored end when
// that lies between its start and the next link, else 1 ms before the next
// link; the last link ends 10 s after its start.
QStringList linksAsSrt(const TRxLinkNote_base &engine) {
  // Two orders meet here: Times and EndTimes are in time order, TagRanges in text order, and
  // SortedToText leads from the first to the second. With tags of 9000 and 2000 in the text,
  // SortedToText is {1, 0}, so block 1 takes its time from Times[0] and its text from behind
  // TagRanges[1]. The index must match PlainText when this is called.
  QStringList out;
  const int count = engine.GetLinkCount();
  const QString &text = engine.PlainText;
  for (int i = 0; i < count; ++i) {
    const int j = engine.SortedToText[i];
    // The second value of a range is the tag's last character, so the link's text starts one
    // behind it.
    const int from = engine.TagRanges[j].second + 1;
    const int to = j + 1 < count ? engine.TagRanges[j + 1].first : int(text.size());
    const qint32 start = engine.Times[i];
    const bool last = i + 1 == count;
    // For the last link this is only a limit for the stored end: one less than 100 s after the
    // start is kept, any other gives way to start + 10000. Between links at 5000 and 9000, a
    // stored end of 7000 is kept, while 0 or 9500 gives 8999.
    const qint32 next = last ? start + 100000 : engine.Times[i + 1];
    const qint32 stored = engine.EndTimes[i];
    const qint32 end = stored > 0 && stored > start && stored < next ? stored
                       : last                                        ? start + 10000
                                                                     : next - 1;
    // The empty string closes the block with the blank line SRT needs. The length is held at 0 or
    // more because mid() takes a negative length as "up to the end of the text".
    out << QString::number(i + 1) << FormatSrtTimeRange(start, end)
        << linkText(text.mid(from, qMax(0, to - from))) << QString();
  }
  return out;
}

}  // namespace

const QString TRhNoteMgr::kNoTimeMarkMessage = QStringLiteral(
    "No time Mark! You have to add  at least 1 time mark  for this function to work.");

// The host's project comes first; the global project folder serves panes without a host or whose
// host has no project.
QString TRhNoteMgr::projectDir() const {
  const TMFOptsHandle_base *project = m_host ? m_host->Project() : nullptr;
  return project ? project->GetPrjPath() : CurrentProjectDir();
}

QString TRhNoteMgr::fileExtension() const {
  return IsDictation ? QStringLiteral(".lrc-rtf") : QStringLiteral(".note.rtf");
}

QString TRhNoteMgr::DefaultFileName(const QString &extension) const {
  // A pane that already has a name keeps it whatever extension is asked for. Otherwise "movie.mp3"
  // with the user part "user1" and ".note.rtf" gives "movie.user1.note.rtf".
  if (!FileName.isEmpty()) return FileName;
  const QString user = userName();
  return WithoutExt(CurrentMediaFile()) + (user.isEmpty() ? extension : '.' + user + extension);
}

bool TRhNoteMgr::saveAs(bool forceDialog) {
  const QString ext = fileExtension();
  // A read-only note is kept as it is: the learner hears why another name is asked for.
  if (!forceDialog && IsFileReadOnly(FileName)) {
    QzMessageBox(QStringLiteral(" The file is readonly! \r\n") + FileNameOf(FileName));
    forceDialog = true;
  }
  const QString name =
      TQZFileOpenSave::AskSaveFileName(forceDialog, CurrentMediaFile(), ext, userName(), QString(),
                                       QStringLiteral("calc"), DefaultFileName(ext), projectDir());
  // Cancelling counts as success, because false is kept for failed writes. The modified flag and
  // FileName stay as they are, and LoadFile goes on to the new file.
  if (name.isEmpty()) return true;  // the learner cancelled
  if (!WriteFile(name)) return false;
  // Set only after the write, so a failed save leaves the pane bound to its former file.
  FileName = name;
  return true;
}

bool TRhNoteMgr::SaveFile() { return !m_editor->isModified() || saveAs(false); }

bool TRhNoteMgr::SaveFileAs() { return saveAs(true); }

// A dictation is left out, as its file name belongs to the main subtitle handle.
void TRhNoteMgr::recordNoteFile() {
  TMFOptsHandle_base *project = m_host ? m_host->Project() : nullptr;
  if (project && !IsDictation) project->Record.NoteFile = FileName;
}

bool TRhNoteMgr::WriteFile(const QString &name) {
  QDir().mkpath(FolderOf(name));
  QString error, reason;
  if (!RichEditSaveToFile(*m_editor, name, &error, &reason)) {
    QzMessageBox(SaveErrorText(name, reason));
    return false;
  }
  // This runs only after the file is written, so neither the handle nor the project ever names a
  // file whose write failed. FileName itself is left to saveAs.
  if (IsDictation) {
    if (SubtitlePool && SubtitlePool->GetMainHandle())
      SubtitlePool->GetMainHandle()->FileName = name;
    if (m_host) m_host->RefreshSubtSnapshot();
  } else if (TMFOptsHandle_base *project = m_host ? m_host->Project() : nullptr) {
    project->Record.NoteFile = name;
  }
  m_editor->setModified(false);
  return true;
}

bool TRhNoteMgr::ConvertQuillanNoteOnLoad(const QString &name, QString *newName) {
  TQuillan_To_LinkNote importer;
  // A false result makes LoadFile load the original name unchanged, and *newName is written only
  // once the new file has been saved.
  if (!importer.LoadFile(name) || !importer.HasMarks()) return false;
  const QString media = CurrentMediaFile();
  const QString folder = TQZFileOpenSave::ResolveWritableFolder(media, projectDir());
  if (folder.isEmpty()) return false;
  const QString target = BuildQuillanNoteName(folder, FileNameOf(WithoutExt(media)));
  if (!importer.SaveToFile(target)) return false;
  *newName = target;
  return true;
}

bool TRhNoteMgr::LoadFile(QString name, QString *error) {
  // The engine is marked not ready while its text is replaced; both ways out of this method set it
  // back.
  m_engine->Ready = false;
  if (!FileName.isEmpty() && !SaveFile()) {
    m_engine->Ready = true;
    if (error) *error = SaveErrorText(FileName, QString());
    return false;
  }
  // Created only after the old pane is saved, so a failed save doesn't touch the view's loading
  // flag. The destructor runs the queued events before it clears the flag, so that handlers such
  // as SyncHighlight still see a loading view and do nothing.
  struct Loading {
    IRxScrollView *view;
    explicit Loading(IRxScrollView *v) : view(v) {
      if (view) view->SetLoading(true);
    }
    ~Loading() {
      QCoreApplication::processEvents();
      if (view) view->SetLoading(false);
    }
  } loading(m_view);
  m_editor->clear();
  m_editor->setSelection(0, 0);
  TFontSpec font;
  m_editor->DefAttributes().AssignTo(font);
  m_editor->SelAttributes().AssignFont(font);
  m_engine->iniparam();
  if (m_host) m_host->ApplySynchronize();
  if (!IsDictation) {
    if (m_host) {
      m_host->SetActionChecked("ActEditHideTimeMark", true);
      m_host->ApplyOpenControlMode();
    }
    // The search may also find nothing; the pane then stays empty and unnamed, and the load still
    // succeeds.
    if (name.isEmpty())
      name = TMediaFileManager(QList<TMediaFileManager::CdDrive>{})
                 .FindNoteFile(CurrentMediaFile(), projectDir());
    QString converted;
    if (!name.isEmpty() && QFileInfo::exists(name) && ConvertQuillanNoteOnLoad(name, &converted)) {
      QzMessageBox(QStringLiteral("The original .rtf file is quillan format and has been "
                                  "transformed  to a new file.\r\n original : ") +
                   name + QStringLiteral("\r\n") + QStringLiteral("      new : ") + converted);
      name = converted;
    }
  }
  FileName = name;
  bool ok = true;
  if (!name.isEmpty() && (!RichEditLoadFromFile(*m_editor, name, error) ||
                          LooksDamaged(fileBytes(name), m_editor->text()))) {
    // Nothing of an unreadable or damaged file is in the pane: it must not be saved over it.
    m_editor->clear();
    FileName.clear();
    ok = false;
  }
  // The text was replaced without the engine, so both caches are marked stale before Refresh, and
  // the marks of the old text are dropped after it.
  m_engine->IndexDirty = m_engine->PlainTextDirty = true;
  m_engine->Refresh();
  m_highlighter->ClearMarks();
  m_highlighter->ClearOldMarks();
  // A dictation with links keeps the caret where loading left it.
  if (!IsDictation || m_engine->GetLinkCount() == 0) m_editor->setSelection(0, 0);
  m_engine->Ready = true;
  recordNoteFile();
  // Comes after the steps that change the editor, so a freshly loaded pane isn't taken for an
  // edited one.
  m_editor->setModified(false);
  return ok;
}

bool TRhNoteMgr::ExportTimeMarks(const QString &fileName) { return ExportLinksAsSrt(fileName); }

bool TRhNoteMgr::ExportLinksAsSrt(QString fileName) {
  // Forces a new index, so that the exported ranges fit the text as it now stands.
  m_engine->IndexDirty = m_engine->PlainTextDirty = true;
  m_engine->BuildIndex();
  QCoreApplication::processEvents();
  if (m_engine->GetLinkCount() == 0) {
    QzMessageBox(kNoTimeMarkMessage);
    return false;
  }
  if (fileName.isEmpty()) {
    // The note's name with ".srt", or for a note never saved the media's name,
    // where it can be written. A file of that name (the lesson's own subtitle,
    // an earlier export) is replaced only when the learner picks it again in
    // the save dialog, which asks before it replaces.
    const auto ask = [this](bool always, const QString &proposed) {
      return TQZFileOpenSave::AskSaveFileName(always, CurrentMediaFile(), QStringLiteral(".srt"),
                                              userName(), QString(), QStringLiteral("calc"),
                                              proposed, projectDir());
    };
    fileName = FileName.isEmpty() ? ask(false, DefaultFileName(QStringLiteral(".srt")))
                                  : withSrtExtension(FileName);
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) fileName = ask(true, fileName);
    // Unlike in saveAs, cancelling returns false here, since no export was made.
    if (fileName.isEmpty()) return false;
  }
  QString reason;
  if (!SaveWideTextLines(fileName, linksAsSrt(*m_engine), &reason)) {
    QzMessageBox(SaveErrorText(fileName, reason));
    return false;
  }
  return true;
}
