#pragma once

#include "subtitles/ISubtitleManager.h"

#include <QObject>
#include <QString>
#include <QStringList>

class IGraphicSubtExtractor;
class ISubManagerHost;
class ISubtDialogs;
class ISubtEditorView;
class ISubtNoteView;
class ISubtPlayer;
class ISubtUndoView;
class ISubtWaveView;
class IWaveformGenerator;
class TSrtHandle_base;
struct TSubtFileSet;

// Decides which files of the open media sit in the subtitle pool as main, first
// and second auxiliary subtitle, hooks the main handle and routes the change
// notices of the views. One instance, owned by the main window, lives for the
// run; the main window registers it as the pool's ISubtitleManager. Views of
// windows that don't exist (null) are skipped. Main thread only; switching
// operations pump messages while they wait for the main timer.
class TSubManager : public QObject, public ISubtitleManager {
 public:
  TSubManager(ISubManagerHost &host, ISubtPlayer &player, QObject *owner = nullptr);
  ~TSubManager() override;

  void SetEditor(ISubtEditorView *editor) { m_editor = editor; }
  void SetUndo(ISubtUndoView *undo) { m_undo = undo; }
  ISubtUndoView *Undo() const { return m_undo; }
  void SetNote(ISubtNoteView *note) { m_note = note; }
  void SetWave(ISubtWaveView *wave) { m_wave = wave; }
  void SetWaveformGenerator(IWaveformGenerator *generator) { m_generator = generator; }
  void SetGraphicSubtExtractor(IGraphicSubtExtractor *extractor) { m_extractor = extractor; }
  void SetDialogs(ISubtDialogs *dialogs) { m_dialogs = dialogs; }
  ISubtEditorView *Editor() const { return m_editor; }
  // The pool holds a main subtitle with a file name, as after the last load.
  bool MainLoaded() const { return m_mainLoaded; }
  ISubtDialogs *Dialogs() const { return m_dialogs; }

  // The notice source that makes the editor follow the main handle's current row.
  static QObject *FollowMarker();

  // After the open flow opened a media: its stored subtitle set, or the
  // subtitle files found beside it.
  void LoadSubtsForMedia();
  // As main subtitle (after the close question) or as first auxiliary;
  // `editorToSkip` is the editor's notice source when it asked, else null.
  void OpenSubtFile(const QString &fileName, bool isMain, QObject *editorToSkip = nullptr);
  // An item of the switch menu: `parentName` "popSrtSelParent" for the main
  // subtitle, else the first auxiliary; `storedName` the stored file name.
  void OpenFromMenuItem(const QString &parentName, const QString &storedName);
  // All three at once, reloading only the places whose name changed (without
  // case); an empty name closes its place. Asks nothing.
  void SetSubtFiles(const QString &main, const QString &aux1, const QString &aux2);
  void SwapMainAndAux1();
  void ConfigOrGenerate();
  void ShowSubtConfigDlg();
  void ShowSubtConfigDlgWith(const QString &main, const QString &aux1, const QString &aux2);
  void ImportGraphicSubtTimes();
  void NewLrcRtfSubt();
  void NewLrcSubt();
  void NewSrtSubt();
  void NewEmptySubt(const QString &extension);

  void HookHandle(TSrtHandle_base *handle) override;
  // The change notice of every hooked handle: refreshes the other views by
  // source and kind (row and time only for kind 4 of the waveform layer).
  void OnSubtChanged(QObject *source, int kind, int row, int timeMs);
  void OnRowFocused(QObject *sender);
  void RefreshViews(bool isMain, QObject *editorToSkip);
  void UpdateSubtButtons();

  SubtitleSaveResult SaveHandle(TSrtHandle_base *handle, bool askName, QString *error) override;
  QString SaveTimesAs(TSrtHandle_base *reference) override;
  quint16 CodePageChoice() override;

 private:
  class SwitchFrame;

  void AutoExtractGraphicSubtTimes();
  void showConfig(const TSubtFileSet *preselection);
  void AutoPromptWaveform();
  void LoadFoundSubts();
  void LeadWithRows();
  void BindLrcRtfEditor(TSrtHandle_base *handle);
  void OpenCreatedSubt(const QString &fileName);
  void FocusEditorRow();
  void markSentence();
  void refreshEditorRow();
  void refreshEditorAlignment();
  // What the pool's loads and saves had to tell the learner, in the message box.
  static void tell(const QStringList &messages);
  void updateLoadedFlag();
  void releaseEditor();
  void setMediaLengths();
  void applyControls();
  bool extractGraphicSubtTimes(const QString &idxFile, QString *srtFile);

  ISubManagerHost &m_host;
  ISubtPlayer &m_player;
  ISubtEditorView *m_editor = nullptr;
  ISubtUndoView *m_undo = nullptr;
  ISubtNoteView *m_note = nullptr;
  ISubtWaveView *m_wave = nullptr;
  IWaveformGenerator *m_generator = nullptr;
  IGraphicSubtExtractor *m_extractor = nullptr;
  ISubtDialogs *m_dialogs = nullptr;
  bool m_mainLoaded = false;
};

// The first manager created (the main window's); null before and after it.
TSubManager *MainSubManager();
