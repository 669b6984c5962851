#pragma once

#include "foundation/BusyGuard.h"
#include "notes/INoteWindowHost.h"
#include "platform/panels/IDockedPane.h"
#include "subtitle_views/search/ISearchDlgHost.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class INoteMainWindow;
class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class RichEditView;
class TCoolBar;
class TcoolBarPosIni;
class TRhNotSubMgr;
class TRhNotSubMgr_Note;
class TFmNote_SearchDlg;
class TFmNoteFontBar;
class TSpellLiveMarker;
class TchiAddictSpell;
class TReplaceTextMatch_Note;

// The note window: the note pane (the learner's notes of the open media) and
// the dictation pane (the main subtitle while it is a dictation) side by side
// or alone, with their tools. Usually its content panel is docked into the
// main window's layout. It is the host of both pane managers. Main thread only.
// The insert actions of kinds 0-3 (SA, SC, MA, MC).
inline constexpr const char *kInsertActions[] = {"ActInsertNote1", "ActInsertNote2",
                                                 "ActInsertNote3", "ActInsertNote4"};
// The teacher mark actions of kinds 0-4.
inline constexpr const char *kMarkActions[] = {"ActTherSkipon", "ActTherskipoff", "ActTherSkipStop",
                                               "ActTherpause", "ActTherAutopause"};

class TFmNote : public QWidget, public INoteWindowHost, public IDockedPane, public ISearchDlgHost {
  Q_OBJECT

 public:
  static constexpr int kSplitterWidth = 5;

  explicit TFmNote(INoteMainWindow &mainWindow, QWidget *parent = nullptr);
  ~TFmNote() override;

  TRhNotSubMgr_Note &NotePane() { return *m_notePane; }
  TRhNotSubMgr &DictationPane() { return *m_dictationPane; }
  TRhNoteMgr *ActivePane() const { return m_activePane; }
  QAction *Action(const QString &name) const { return m_actions.value(name); }

  // --- called by the main window ---
  void afterallFmCreate();
  // False, with the note's file in *file, when the note could not be read.
  bool LoadNoteForMedia(QString *file = nullptr);
  void UpdateSubtNames();
  void UpdateActions();
  // kind 0-3: SA, SC, MA, MC; a time of -30 is the play position.
  void InsertNoteByKind(int kind, qint32 ms);
  void SyncHighlight(qint32 ms);
  // Both panes follow playback to `ms` (the caret moves to its sentence).
  void SyncNotes(qint32 ms);
  // Plays on from the end of a skip block; a call while one runs is dropped.
  void SkipTo(qint32 ms);
  bool SaveNoteIfModified();
  // Empties both panes after a failed open; a pane with unsaved edits stays.
  void ClearPanes();
  void SwitchNote(const QString &path);
  void ApplyLayout();
  void ApplyProgType(bool reset);
  bool Busy() const { return m_insertBusy || m_layoutBusy; }
  // The gap between a tag and its text; the indent of a second-language line.
  void SetIndents(const QString &tagGap, const QString &secondLineIndent) {
    m_tagGap = tagGap;
    m_secondLineIndent = secondLineIndent;
  }
  // Writes the settings and saves a modified note; false when that save failed.
  bool FormCloseQuery();

  // --- commands of the window ---
  TRhNoteMgr *ManagerFor(QObject *sender);
  void ActFileNoteSaveExecute();
  void ActEditSynchronizeExecute();
  void ActEditSynchronize_LrcRtfExecute();
  void ApplyDictationStyle();
  void actRefreshExecute();
  void RunTeacherMark(int kind);
  // The split buttons' drop-downs only choose what a click of the button does.
  void ChooseInsertKind(int kind);
  void ChooseTeacherMark(int kind);
  int InsertKind() const { return m_insertKind; }
  void ActTherShowInfomationExecute();
  QString SkipStatistics();
  // Find: the dialog on the state (both made on first use); a search of the
  // active pane from after the caret, or from the start when not continuing
  // and the state says so.
  // A search that finds nothing says so in the dialog.
  void btnFindClick();
  bool FindText(bool continueSearch);
  void FindNext() override { FindText(true); }
  void FindNextFromStart() { FindText(false); }
  void SearchFirst() override { FindNextFromStart(); }
  // The eight tool bars' show/hide actions, for the main window's menu.
  QList<QAction *> ToolBarActions() const;
  TReplaceTextMatch_Note &SearchState();
  // Spelling: the checker with its dictionary (the program's "dict/addict/",
  // else the system's Hunspell folder); live underlining of both panes.
  void SetupSpellChecker();
  void SetLiveSpelling(bool on);
  // The check dialog on a rich edit (nothing for another control); the
  // settings dialog. Spelling's marks follow what they changed.
  void SpellCheck(QWidget *control);
  void ShowSpellSettings();
  TchiAddictSpell &Speller() { return *m_speller; }
  TFmNoteFontBar &FontBar() { return *m_fontBar; }
  // The text colour (0x00BBGGRR) of the active pane's selection.
  void SetSelectionColor(quint32 color);
  // The font tools on the active pane's selection.
  void cbx_FontNameChange();
  void cbx_sizeChange();
  void cbx_bkcolorChange(quint32 color);
  // Style bits as the rich edit numbers them; alignment left 0, right 1, centre 2.
  void SetSelectionStyle(int bit, bool on);
  void SetParagraphAlignment(int alignment);
  void SetBullets(bool on);
  // The cool bar: its eight tool bars (Bold, ClBtn, Copy, Edit, EditEx, File,
  // FuncWin, Teacher), their places kept in the settings file.
  void SetupCoolBar();
  void SaveCoolBar();
  void LoadCoolBar();
  void ApplyToolBarVisibility();
  QToolBar *toolBar(int index) const;
  // A colour button's colour (0x00BBGGRR; the full-colour byte is masked off).
  static void SetButtonColor(QToolButton *button, quint32 value);

  // --- INoteWindowHost ---
  IRxScrollView *SetupEditor(TRhNoteMgr &manager) override;
  bool InsertBusy() override { return m_insertBusy; }
  void SetInsertBusy(bool on) override { m_insertBusy = on; }
  bool LayoutBusy() override { return m_layoutBusy; }
  bool SubtitleLoading() override;
  bool WaveDragging() override;
  TNoteSubtSnapshot SubtSnapshot() override { return m_subt; }
  QStringList &AuxTextCache() override { return m_auxTextCache; }
  void RefreshSubtSnapshot() override { UpdateSubtNames(); }
  QString TagIndent() override { return m_tagGap; }
  QString SecondLineIndent() override { return m_secondLineIndent; }
  bool ActionChecked(const char *name) override;
  void SetActionChecked(const char *name, bool checked) override;
  void ApplySynchronize() override { ActEditSynchronizeExecute(); }
  void ApplyOpenControlMode() override;
  void PopupMenu(TNotePopup menu, const QPoint &globalPoint) override;
  void ActivatePane(TRhNoteMgr &manager) override;
  void ShowFind(TRhNoteMgr &manager) override;
  void ShowFontState(const TNoteFontState &state) override;
  void ShowEditState(TRhNoteMgr &manager, const TNoteEditState &state) override;
  void DictationChanged(TRhNoteMgr &manager) override;
  void SetDictationSaveEnabled(bool on) override;
  TMFOptsHandle_base *Project() override;
  quint16 CodePageOption() override;

  // --- IDockedPane ---
  QWidget *Self() override { return this; }
  void SetActiveLook(bool active) override;
  void SetStayOnTop(bool on) override;
  void SetStatus(const QString &text) override;
  void Dock(QWidget *host) override;
  void After_changeparent(bool) override {}
  void ShowCaptionBar(bool optionOn) override;
  // Content shown in the window itself goes back to the last host; the
  // window hides.
  void DockBack();
  QWidget *ContentPanel() override { return pnlall; }

  QWidget *pnlall = nullptr;
  TCoolBar *CoolBar1 = nullptr;
  QWidget *pnlCaptionMain = nullptr;
  QLabel *LbCaptionDcta = nullptr;
  QLabel *LbCaptionNote = nullptr;
  QWidget *PnlNoteMain = nullptr;
  QWidget *PnlNoteSub = nullptr;
  QWidget *split_LrcRtf = nullptr;
  QWidget *PnlNote = nullptr;
  QToolButton *btnArInsertNote = nullptr;
  QToolButton *btnArInsertTeacher = nullptr;
  QToolButton *btnFind = nullptr;
  QWidget *pnlClbtn = nullptr;
  QFontComboBox *cbx_FontName = nullptr;
  QComboBox *cbx_size = nullptr;
  QToolButton *cbx_FontColor1 = nullptr;
  QToolButton *cbx_FontColor2 = nullptr;
  QToolButton *cbx_bkcolor = nullptr;
  QMenu *PopRhNote = nullptr;
  QMenu *PopRhNote_Lrc = nullptr;
  QMenu *PopRhNote_Lrc_addSub = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  QAction *addAction(const char *name, const QString &caption, bool checkable = false,
                     bool checked = false);
  void buildActions();
  void buildCoolBar();
  void buildFormatBar();
  void buildColourBar();
  void buildClipboardBar();
  void buildEditBar();
  void buildEditExBar();
  void buildFileBar();
  void buildTeacherBar();
  void buildPopupMenus();
  QMenu *toolBarMenu();
  QToolButton *colorButton(QToolBar *bar, const char *name, const QString &letter, quint32 color,
                           void (TFmNote::*apply)(quint32));
  RichEditView *activeView() const;
  void focusActiveEditor();
  void buildPanels();
  void applySplit();
  void moveSplitter(int noteWidth);
  void loadSettings();
  void saveSettings();

  INoteMainWindow &m_main;
  std::unique_ptr<TRhNotSubMgr_Note> m_notePane;
  std::unique_ptr<TRhNotSubMgr> m_dictationPane;
  TRhNoteMgr *m_activePane = nullptr;
  QHash<QString, QAction *> m_actions;
  TNoteSubtSnapshot m_subt;
  QStringList m_auxTextCache;
  QString m_tagGap = QStringLiteral("  ");
  QString m_secondLineIndent = QStringLiteral("  ");
  QString m_noteCaption;
  QString m_dictationCaption;
  QPointer<QWidget> m_lastHost;
  bool m_insertBusy = false;
  bool m_layoutBusy = false;
  BusyFlag m_skipping;
  int m_insertKind = 1;
  int m_teacherKind = 0;
  QPointer<QWidget> m_statistics;
  TReplaceTextMatch_Note *m_searchState = nullptr;
  QPointer<TFmNote_SearchDlg> m_searchDlg;
  std::unique_ptr<TchiAddictSpell> m_speller;
  std::unique_ptr<TFmNoteFontBar> m_fontBar;
  std::vector<std::unique_ptr<TSpellLiveMarker>> m_liveMarkers;
  bool m_liveSpelling = false;
  QPlainTextEdit *m_statisticsMemo = nullptr;
  QToolBar *m_toolBars[8] = {};
  TcoolBarPosIni *m_coolBarIni = nullptr;
  QMenu *m_toolBarMenu = nullptr;
};
