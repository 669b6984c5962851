#pragma once

#include "foundation/SharedUtils.h"
#include "platform/panels/IDockedPane.h"
#include "subtitle_views/search/ISearchDlgHost.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ISrtEditorWindowHost;
class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;
class QSplitter;
class QTimer;
class QToolButton;
class TCoolBar;
class TFmSrtEditor_SearchDlg;
class TFmSrtEditor_tips;
class TGradientPanel;
class TReplaceTextMatch_SrtH;
class TSpinButton;
class TSrtEditorGridView;
struct TSrtEditorOptions;
class TSrtEditorSession;
class TSrtHandle_base;
class TTimeEdSet;
class TcoolBarPosIni;
class TtntToolBar_NoAutoHotKey;

// The subtitle editor ("字幕編輯器"): the main subtitle's rows in a grid with
// the two auxiliary subtitles aligned beside them, one row at a time in the
// line editor, for dictating and timing while the media plays. A thin window
// over TSrtEditorSession: it forwards its controls there and shows the
// session's state. Its frame (bands, menus, settings, program-type modes,
// docking, caption) lives in TFmSrtEditor_frame.cpp. Main thread only.
class TFmSrtEditor : public QWidget, public IDockedPane, public ISearchDlgHost {
 public:
  explicit TFmSrtEditor(ISrtEditorWindowHost &host, QWidget *parent = nullptr);
  ~TFmSrtEditor() override;

  TSrtEditorSession &Session() { return *m_session; }
  TSrtEditorGridView &Grid() { return *gdvw1; }
  // The action of that name, null when there is none.
  QAction *EditorAction(const QString &name) const;

  // Binds to the subtitles (any may be null) and reloads everything.
  void ResetView(TSrtHandle_base *main, TSrtHandle_base *aux1, TSrtHandle_base *aux2);
  void ClearLineEditor();
  void RefreshAfterInsert();
  void RefreshRow();
  void FollowCurrentRow();
  void FocusRow(int row);
  // Before the edited row is left or replaced: false when the user cancelled.
  bool ConfirmApplyFocusedLine(int row = -1);
  // With nobody to answer: the line editor's changes go into their row unasked.
  void ApplyPendingLine();
  void SetPlayingLine(int row);
  void SetLineEditorModified(bool modified);
  // The repeat handler's state of the auto-pause button (no click).
  void SetAutoPauseDown(bool down);
  void ClickAutoPauseButton();
  // The hot key's multi-row shift: once, its own undo step.
  void StartRowAdjRepeat();
  void ToggleMultiRowMinus();

  // --- the frame ---
  // Band positions, options, fonts and grid layout; the menu leaves its bar.
  void SaveSettings();
  void UpdateToolbarCaptions();
  // Translates the form, its content wherever it is docked.
  void ApplyLanguage();
  void ApplyMode(int programType);
  void SetCaption(const QString &text);
  // The tips window, unless the learner asked not to see it again.
  void ShowTipsAtStart();
  TFmSrtEditor_tips *Tips() const;
  // The program is closing: closing the window leaves the show command alone.
  void SetProgramClosing() { m_programClosing = true; }

  // IDockedPane.
  QWidget *Self() override { return this; }
  void SetActiveLook(bool active) override;
  void SetStayOnTop(bool on) override;
  void SetStatus(const QString &text) override { SetCaption(text); }
  void Dock(QWidget *host) override;
  void After_changeparent(bool) override {}
  void ShowCaptionBar(bool optionOn) override;
  QWidget *ContentPanel() override { return pnlAll; }

  // ISearchDlgHost.
  void SearchFirst() override;
  void FindNext() override;
  void ReplaceNext() override;
  void ReplaceAll() override;

  QWidget *pnlAll, *pnlTop, *PnlEd1, *pnlEdMore, *PnlMoContent, *pnlGrid, *pnlscript,
      *PnlMultiRowAdj, *PnlMenu;
  TGradientPanel *pnlCaption;
  QLabel *LbCaption, *LbNo;
  TCoolBar *CoolBar1;
  QWidget *pgScrol_MainMenu, *pgScrol_MainMove, *pgScrol_Edit, *pgScrol_misc1, *pgScrol_Copy;
  TtntToolBar_NoAutoHotKey *MenuBar;
  QLineEdit *MkTimeEdB, *MkTimeEdE, *MkTimeDelta;
  TSpinButton *MkSpinB, *MkSpinE, *MkSpinDelta;
  QDoubleSpinBox *EdDuration;
  QCheckBox *cbxfixedDur, *ckbAutoApply, *ckbModifyConfirm, *ckbMinus;
  QRadioButton *rdo_MultiRowAdj[3];
  QPlainTextEdit *Mocontent, *rhScript;
  TSrtEditorGridView *gdvw1;
  QScrollBar *gridLeftBar;
  QSplitter *splitter;
  QToolButton *btnRowPre_PlayPre, *btnRowPlay, *btnRowNext_PlayCont, *btnRecMergeNextRow,
      *btnRepMdAutoPause, *btnPause_swap, *btnRow_toCurPlay, *btnScriptToMoSub,
      *Btn_View_showPnlScript, *btnRecAdd, *btnRecDelete, *btnRecInsert, *btnRecMerge,
      *btnEdit_multiRowAdj, *btnWFormPagePre, *btnWFormPageNext, *btnShowCompare,
      *btnShowLimit_focus, *btnEditCut, *btnEditCopy, *btnEditPaste, *btnEditDelete, *btnApply,
      *btnEdMore, *btnMultiRowAdj_apply, *btnMultiRowAdj_more, *btnMultiRowAdj_close;
  QMenu *PopGrid, *PopText;
  QTimer *tmrBtnPause;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  // Building (TFmSrtEditor_build.cpp).
  void build();
  void buildCaption(QWidget *parent);
  void buildLineEditor(QWidget *parent);
  void buildGrid(QWidget *parent);
  void buildScript(QWidget *parent);
  void buildMultiRowAdj(QWidget *parent);
  void buildActions();
  void buildBands();
  void buildMenus();
  void layoutBands();
  void fitBands();
  void connectActions();
  void connectControls();
  QAction *act(const char *name, const QString &caption, bool checkable = false,
               bool checked = false);
  QToolButton *bandButton(QWidget *band, QAction *action, const QIcon &icon,
                          const QString &text = {});

  // Window logic (TFmSrtEditor.cpp).
  void showLine();
  void syncGrid();
  void applyViewOptions();
  void applyColumns();
  void applyLineOptions();
  void refreshActionStates();
  void onCellSelected(int row, int column, bool leftHeld);
  void playRow(int row);
  void runRowAction(const QString &name);
  void nudge(QAction *action);
  void setCompareView(bool on);
  void showPnlScript(bool shown);
  void scriptToMoSub();
  void scriptToMoSubAndPlayCont();
  void copyCell();
  void pasteCell();
  void rowAdjPress();
  void rowAdjRelease();
  void prepareRowAdjust();
  void showMultiRowAdj();
  void autoPauseClicked(bool down);
  void showSearch(bool replace);
  void searchFound(int row);
  void afterReplace();
  void save(bool askName);
  bool editorKey(QObject *watched, QKeyEvent *key);

  // The frame (TFmSrtEditor_frame.cpp).
  TSrtEditorOptions currentOptions() const;
  void loadSettings();
  void saveLoadFonts(bool save);
  void saveLoadGridLayout(bool save);
  void applyContentWidthAndHeader();
  void applyTimeFormat();
  void applyFonts();
  void chooseFont(QWidget *target, TFontSpec &spec);
  void chooseGridFont();
  void actTopBase();
  void readHeaderTexts();

  ISrtEditorWindowHost &m_host;
  std::unique_ptr<TTimeEdSet> m_beginSet, m_endSet, m_deltaSet;
  std::unique_ptr<TSrtEditorSession> m_session;
  TReplaceTextMatch_SrtH *m_search = nullptr;
  QPointer<TFmSrtEditor_SearchDlg> m_searchDlg;
  QPointer<TFmSrtEditor_tips> m_tips;
  TcoolBarPosIni *m_bandKeeper = nullptr;
  TFontSpec m_textFont, m_scriptFont;
  QString m_baseCaption;
  int m_focusedColumn = 5;
  int m_activeLook = -1;
  bool m_resetting = false;
  bool m_showingLine = false;
  bool m_programClosing = false;
  int m_contentWidth = 300;
};
