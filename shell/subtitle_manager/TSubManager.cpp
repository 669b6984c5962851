/*
 * Chooses which subtitle files the pool holds for the open media and carries out the switch.
 * LoadSubtsForMedia takes the stored set or searches for files; later commands go through
 * OpenSubtFile or SetSubtFiles, or have the media reopened. These two follow one order: hold the
 * timer and pause, empty the editor grid, load, update m_mainLoaded, hook and bind the handles,
 * refresh the views, then resume. SetSubtFiles asks nothing, so SwapMainAndAux1 and
 * ConfigOrGenerate put the close question before it.
 */
#include "shell/subtitle_manager/TSubManager.h"

#include "foundation/ConfirmSaveW.h"
#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TQZFileOpenSave.h"
#include "foundation/UpwardServices.h"
#include "shell/subtitle_manager/IGraphicSubtExtractor.h"
#include "shell/subtitle_manager/ISubManagerHost.h"
#include "shell/subtitle_manager/ISubtDialogs.h"
#include "shell/subtitle_manager/ISubtEditorView.h"
#include "shell/subtitle_manager/ISubtPlayer.h"
#include "shell/subtitle_manager/IWaveformGenerator.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace {

TSubManager *g_mainManager = nullptr;

// A tick that pumps messages into a switch would otherwise be waited for
// forever; after this long the switch goes on under the hold flag alone.
constexpr qint64 kTickWaitLimitMs = 5000;

bool differs(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) != 0; }

TMediaFileManager mediaFiles() { return TMediaFileManager{QList<TMediaFileManager::CdDrive>{}}; }

bool hasRows(const TSrtHandle_base *handle) { return handle && handle->GetCount() > 0; }

// The first subtitle of the open media, other than `taken`, that holds rows; dictations are
// left out, as they show no rows before they are bound to an editor.
QString firstSubtitleWithRows(const QStringList &taken) {
  QStringList related;
  mediaFiles().ListRelatedSubtitleFiles(CurrentMediaFile(), CurrentProjectDir(), false, related, {},
                                        {}, {});
  for (const QString &file : std::as_const(related)) {
    if (!differs(TsrtH_Pool::ExtensionOf(file), QStringLiteral(".lrc-rtf"))) continue;
    if (taken.contains(file, Qt::CaseInsensitive)) continue;
    TSrtHandle_base *handle = nullptr;
    // Each candidate is loaded into a handle of its own outside the pool, just to count rows, and
    // deleted before the next; a handle left null counts as having no rows.
    TsrtH_Pool::LoadHandle(file, handle);
    const bool rows = hasRows(handle);
    delete handle;
    if (rows) return file;
  }
  return {};
}

}  // namespace

// Holds the main timer, pauses playback and waits for a running tick to end;
// on scope exit resumes what was playing and releases the timer.
class TSubManager::SwitchFrame {
 public:
  explicit SwitchFrame(TSubManager &manager) : m_manager(manager) {
    // The hold comes before pumping, so ticks delivered by processEvents already see it; the
    // playing state is read afterwards, since pumped events may change it.
    m_manager.m_host.SetTimerHold(true);
    QCoreApplication::processEvents();
    m_wasPlaying = m_manager.m_player.IsPlaying();
    if (m_wasPlaying) m_manager.m_player.PauseByUser();
    QElapsedTimer waited;
    waited.start();
    while (m_manager.m_host.MainTimerInTick() && waited.elapsed() < kTickWaitLimitMs) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
  }
  ~SwitchFrame() {
    // The frame outlives RefreshViews in OpenSubtFile and SetSubtFiles, so playback resumes with
    // the new handles in place, and the hold ends last.
    if (m_wasPlaying) m_manager.m_player.ResumeWithRewind();
    m_manager.m_host.SetTimerHold(false);
  }
  SwitchFrame(const SwitchFrame &) = delete;
  SwitchFrame &operator=(const SwitchFrame &) = delete;

 private:
  TSubManager &m_manager;
  bool m_wasPlaying = false;
};

TSubManager::TSubManager(ISubManagerHost &host, ISubtPlayer &player, QObject *owner)
    : QObject(owner), m_host(host), m_player(player) {
  if (!g_mainManager) g_mainManager = this;
}

TSubManager::~TSubManager() {
  if (g_mainManager == this) g_mainManager = nullptr;
  // SetSubtitleManager returns the one registered before; if that was another manager, it is put
  // back.
  ISubtitleManager *registered = SetSubtitleManager(nullptr);
  if (registered != this) SetSubtitleManager(registered);
  // Hooks call back into this object; handles may outlive it.
  if (!SubtitlePool) return;
  for (TSrtHandle_base *handle : {SubtitlePool->Main, SubtitlePool->Aux1, SubtitlePool->Aux2}) {
    if (!handle) continue;
    handle->OnChanged = nullptr;
    handle->OnRowSelected = nullptr;
    handle->OnBeforeEdit = nullptr;
    handle->OnAfterEdit = nullptr;
    handle->SaveDialog = nullptr;
  }
}

TSubManager *MainSubManager() { return g_mainManager; }

QObject *TSubManager::FollowMarker() {
  static QObject marker;
  return &marker;
}

// The editor reads the pool's handles whenever it paints; it lets them go before the pool
// replaces any, and takes the new ones when the views are refreshed.
void TSubManager::releaseEditor() {
  if (m_editor) m_editor->ResetGrid();
}

void TSubManager::LoadSubtsForMedia() {
  releaseEditor();
  const TMediaFileOptions record = m_host.StudyRecord();
  if (!record.Found) {
    // Extraction runs before the search, so that LoadFoundSubts can find the SRT it wrote.
    if (!mediaFiles().HasRelatedSrtFiles()) AutoExtractGraphicSubtTimes();
    AutoPromptWaveform();
    LoadFoundSubts();
  } else if (!record.HasSubFiles) {
    LoadFoundSubts();
  } else if (record.SubFileMissing) {
    QzMessageBox("missing subtitle files. reset it!");
    ShowSubtConfigDlgWith(record.MainSubFile, record.AuxSub1File, record.AuxSub2File);
  } else {
    // Also the files of the media before (a reopen) are read anew, so a code
    // page chosen since reaches them, as it reaches the files of a first open.
    if (SubtitlePool) {
      QStringList messages;
      // SetSubtFiles skips a place whose name is unchanged, so the pool is emptied first to force
      // the reading.
      SubtitlePool->SaveAndFreeAll(&messages);
      tell(messages);
    }
    SetSubtFiles(record.MainSubFile, record.AuxSub1File, record.AuxSub2File);
  }
  // Runs after loading and binding, because an LRC-RTF main has no rows to count before it has an
  // editor.
  LeadWithRows();
  UpdateSubtButtons();
  if (SubtitlePool && SubtitlePool->Main)
    SubtitlePool->Main->MediaLength = qint32(m_player.GetDuration());
}

// A subtitle without rows (a dictation just begun) never hides one with rows: the one with rows
// leads and the empty one stays beside it as the first auxiliary subtitle.
void TSubManager::LeadWithRows() {
  if (!SubtitlePool || !SubtitlePool->Main || hasRows(SubtitlePool->Main)) return;
  const TsrtH_Pool &pool = *SubtitlePool;
  // The names are copied before SetSubtFiles replaces the handles. With an empty "a.lrc-rtf" as
  // main and "a.srt" with rows as first auxiliary, the call becomes SetSubtFiles("a.srt",
  // "a.lrc-rtf", aux2).
  const QString empty = pool.GetMainFileName();
  const QString aux2 = pool.GetAux2FileName();
  QString lead = hasRows(pool.Aux1) ? pool.GetAux1FileName() : QString();
  // When the first auxiliary has no rows either, the related files are searched for one not yet in
  // the pool; finding none leaves the set as it is. A file found takes the main place, and the
  // former first auxiliary drops out.
  if (lead.isEmpty()) lead = firstSubtitleWithRows({empty, pool.GetAux1FileName(), aux2});
  if (lead.isEmpty()) return;
  SetSubtFiles(lead, empty, aux2);
}

void TSubManager::AutoExtractGraphicSubtTimes() {
  const TMediaFileManager files = mediaFiles();
  const QString idx = files.FindIdxFile(CurrentMediaFile(), CurrentProjectDir());
  m_host.EnableGraphicSubtImport(!idx.isEmpty());
  // Existing subtitle files win over the extraction. The name in srt isn't used here, as
  // LoadSubtsForMedia searches for files afterwards.
  if (idx.isEmpty() || files.HasRelatedSrtFiles()) return;
  QString srt;
  extractGraphicSubtTimes(idx, &srt);
}

bool TSubManager::extractGraphicSubtTimes(const QString &idxFile, QString *srtFile) {
  *srtFile = TQZFileOpenSave::BuildIdxSubSrtName(CurrentMediaFile(), CurrentProjectDir(), idxFile);
  if (srtFile->isEmpty() || !m_extractor) return false;
  try {
    return m_extractor->ExtractTimeCodes(idxFile, srtFile);
  } catch (...) {
    // A damaged index leaves no SRT behind; the media opens without it.
    return false;
  }
}

void TSubManager::AutoPromptWaveform() {
  if (!m_generator) return;
  try {
    const quint8 mode = m_host.CurrentProgType();
    if (m_generator->AutoPromptForMedia(mode == 1 || mode == 5)) m_host.ShowGeneratedWaveform();
  } catch (...) {
    // The offer is a convenience; the media opens without a waveform.
  }
}

void TSubManager::LoadFoundSubts() {
  if (!SubtitlePool) return;
  QStringList messages;
  SubtitlePool->LoadForMedia(CurrentMediaFile(), &messages);
  tell(messages);
  updateLoadedFlag();
  if (m_mainLoaded) HookHandle(SubtitlePool->Main);
  // A found auxiliary dictation has no rows until it has an editor of its own.
  for (TSrtHandle_base *handle : {SubtitlePool->Main, SubtitlePool->Aux1}) BindLrcRtfEditor(handle);
}

void TSubManager::OpenSubtFile(const QString &fileName, bool isMain, QObject *editorToSkip) {
  if (!SubtitlePool) return;
  // Asked before the frame is built, so cancelling neither pauses playback nor empties the editor
  // grid. The first auxiliary is replaced without a question.
  if (isMain && TSubIOMgr::CloseQuerySubt(SubtitlePool->Main) == kSaveAnswerCancel) return;
  SwitchFrame frame(*this);
  releaseEditor();
  QStringList messages;
  const bool loaded = isMain ? SubtitlePool->LoadMain(fileName, false, false, &messages)
                             : SubtitlePool->LoadAux1(fileName, &messages);
  tell(messages);
  updateLoadedFlag();
  if (loaded) {
    TSrtHandle_base *handle = isMain ? SubtitlePool->Main : SubtitlePool->Aux1;
    HookHandle(handle);
    BindLrcRtfEditor(handle);
  }
  // Runs after a failed load too: releaseEditor has emptied the grid, and the editor needs its
  // rows back.
  RefreshViews(isMain, editorToSkip);
}

void TSubManager::OpenFromMenuItem(const QString &parentName, const QString &storedName) {
  const bool isMain = parentName == QLatin1String("popSrtSelParent");
  OpenSubtFile(ExpandRelatedPath(CurrentMediaFile(), CurrentProjectDir(), storedName), isMain);
}

void TSubManager::SetSubtFiles(const QString &main, const QString &aux1, const QString &aux2) {
  if (!SubtitlePool) return;
  SwitchFrame frame(*this);
  TsrtH_Pool &pool = *SubtitlePool;
  // Taken before LoadMain changes the pool's name; it later decides whether the waveform is
  // rebound and the undo steps are dropped. "Talk.SRT" against "talk.srt" counts as unchanged and
  // keeps the loaded handle.
  const bool mainChanged = differs(main, pool.GetMainFileName());
  releaseEditor();
  QStringList messages;
  if (mainChanged) pool.LoadMain(main, false, false, &messages);
  if (differs(aux1, pool.GetAux1FileName())) pool.LoadAux1(aux1, &messages);
  if (differs(aux2, pool.GetAux2FileName())) pool.LoadAux2(aux2, &messages);
  // Shown after the three loads, so no message box opens while the set is half switched.
  tell(messages);
  updateLoadedFlag();
  HookHandle(pool.Main);
  for (TSrtHandle_base *handle : {pool.Main, pool.Aux1, pool.Aux2}) BindLrcRtfEditor(handle);
  setMediaLengths();
  RefreshViews(mainChanged, nullptr);
}

void TSubManager::SwapMainAndAux1() {
  if (!SubtitlePool || !SubtitlePool->Aux1) return;
  // SetSubtFiles asks nothing, and the old main will be read from its file again as first
  // auxiliary, so its edits must be settled here.
  if (TSubIOMgr::CloseQuerySubt(SubtitlePool->Main) == kSaveAnswerCancel) return;
  const TSrtHandle_base *oldMain = SubtitlePool->Main;
  // The current row's start is read while the old handle is still in the pool. If row 12 starts at
  // 61000 ms, the new main goes to IndexOfTime(61000), which can be another row number; a start of
  // 0 or no current row leaves the new main's row alone.
  const qint32 startMs =
      oldMain && oldMain->CurrentRow >= 0 ? oldMain->GetStart(oldMain->CurrentRow) : 0;
  SetSubtFiles(SubtitlePool->GetAux1FileName(), SubtitlePool->GetMainFileName(),
               SubtitlePool->GetAux2FileName());
  TSrtHandle_base *newMain = SubtitlePool->Main;
  if (startMs <= 0 || !newMain) return;
  newMain->CurrentRow = newMain->IndexOfTime(startMs);
  // The FollowMarker branch marks the sentence in the waveform and moves the editor along; it
  // ignores kind, row and time.
  OnSubtChanged(FollowMarker(), 8, -1, -1);
}

void TSubManager::ConfigOrGenerate() {
  if (!m_mainLoaded) {
    QzMessageBox("can not find any subtitle. ");
    m_host.RunSentenceSplitGenerator();
    return;
  }
  if (TSubIOMgr::CloseQuerySubt(SubtitlePool ? SubtitlePool->Main : nullptr) != kSaveAnswerCancel)
    ShowSubtConfigDlg();
}

void TSubManager::ShowSubtConfigDlg() { showConfig(nullptr); }

void TSubManager::ShowSubtConfigDlgWith(const QString &main, const QString &aux1,
                                        const QString &aux2) {
  const TSubtFileSet preselection{main, aux1, aux2};
  showConfig(&preselection);
}

void TSubManager::showConfig(const TSubtFileSet *preselection) {
  if (!m_dialogs) return;
  const TSubtFileSet chosen = m_dialogs->ShowSubtConfig(preselection);
  // A main name that is no existing file, the empty name included, closes the auxiliary places
  // too.
  if (QFileInfo(chosen.main).isFile())
    SetSubtFiles(chosen.main, chosen.aux1, chosen.aux2);
  else
    SetSubtFiles({}, {}, {});
}

void TSubManager::ImportGraphicSubtTimes() {
  const QString idx = mediaFiles().FindIdxFile(CurrentMediaFile(), CurrentProjectDir());
  QString srt;
  // The stream dialog names the file after the language it chose.
  if (idx.isEmpty() || !extractGraphicSubtTimes(idx, &srt)) return;
  if (QFileInfo(srt).isFile()) OpenCreatedSubt(srt);
}

void TSubManager::NewLrcRtfSubt() { NewEmptySubt(".lrc-rtf"); }
void TSubManager::NewLrcSubt() { NewEmptySubt(".lrc"); }
void TSubManager::NewSrtSubt() { NewEmptySubt(".srt"); }

void TSubManager::NewEmptySubt(const QString &extension) {
  const QString media = CurrentMediaFile();
  if (media.isEmpty()) return;
  // ExtensionOf includes the dot: "talk.mp4" loses 4 characters and, with ".lrc", becomes
  // "talk.lrc".
  const QString proposed = media.chopped(TsrtH_Pool::ExtensionOf(media).size()) + extension;
  auto ask = [&](bool always) {
    return TQZFileOpenSave::AskSaveFileName(always, media, extension, {}, {}, "calc", proposed,
                                            CurrentProjectDir());
  };
  QString name = ask(false);
  // A name obtained without the forced question may belong to an existing file; then the learner
  // is asked, so that file isn't emptied unnoticed.
  if (!name.isEmpty() && QFileInfo::exists(name)) name = ask(true);
  if (name.isEmpty()) return;
  QString error;
  const bool written = extension == QLatin1String(".lrc-rtf")
                           ? TLrcRtfHandle::SaveLrcRtfDocument(name, {}, &error)
                           : CreateEmptyTextFile(name, &error);
  if (!written) {
    QzMessageBox(SaveErrorText(name, error));
    return;
  }
  OpenCreatedSubt(name);
}

void TSubManager::OpenCreatedSubt(const QString &fileName) {
  // Without a main subtitle the new file isn't put into the pool here; the host is asked to reopen
  // the media instead.
  if (m_mainLoaded)
    OpenSubtFile(fileName, true);
  else
    m_host.StartReopenMedia();
}

SubtitleSaveResult TSubManager::SaveHandle(TSrtHandle_base *handle, bool askName, QString *error) {
  return TSubIOMgr::TrySaveHandle(handle, askName, error);
}

QString TSubManager::SaveTimesAs(TSrtHandle_base *reference) {
  return TSubIOMgr::SaveTimesAs(reference, ".srt");
}

quint16 TSubManager::CodePageChoice() { return m_host.CodePageChoice(); }

void TSubManager::tell(const QStringList &messages) {
  for (const QString &message : messages) QzMessageBox(message);
}

void TSubManager::updateLoadedFlag() {
  // A handle without a file name doesn't count as loaded. Call this after the pool changes, as the
  // controls, ConfigOrGenerate and OpenCreatedSubt rely on the flag.
  m_mainLoaded = SubtitlePool && !SubtitlePool->GetMainFileName().isEmpty();
}

void TSubManager::setMediaLengths() {
  // The pool must exist; SetSubtFiles has checked it. The milliseconds fit qint32 up to
  // 2147483647, about 24.8 days.
  const qint64 duration = m_player.GetDuration();
  for (TSrtHandle_base *handle : {SubtitlePool->Main, SubtitlePool->Aux1, SubtitlePool->Aux2})
    if (handle) handle->MediaLength = qint32(duration);
}
