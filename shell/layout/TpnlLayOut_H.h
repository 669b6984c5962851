#pragma once

#include "foundation/BusyGuard.h"
#include "shell/layout/LayoutRules.h"
#include "shell/layout/TMainLayoutPanels.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>

class IDockedPane;
class ILayoutMainWindow;
class QAction;
class TMFOptsHandle_base;
class TpnlLayOutA;
class TpnlLayOutB;
class TpnlLayOut_Base;

// The docked layout of the main window: up to four study windows (note,
// subtitle editor, dictionary pane, subtitle viewer) in the half right of the
// video (A) and the half below it (B), arranged by one of fifteen layout
// actions; the placement of the subtitle bar and the waveform pane; and the
// main window's handlers of its splitters and layout commands, which the main
// window only connects. One controller exists for the run. Main thread only.
class TpnlLayOut_H : public QObject {
 public:
  explicit TpnlLayOut_H(QObject *owner = nullptr);
  ~TpnlLayOut_H() override;

  // The main window (not owned) and its panels; wires the main splitters.
  void SetMainForm(ILayoutMainWindow *window, const TMainLayoutPanels &panels);
  ILayoutMainWindow *MainWindow() const { return m_window; }
  const TMainLayoutPanels &Panels() const { return m_panels; }
  // Binds both halves to their panels with the member windows (any but the
  // note window may still be missing) and records what sits in each slot.
  void BindHalves(IDockedPane *note, IDockedPane *editor, IDockedPane *dict, IDockedPane *viewer);
  // Keeps the actions whose category is "Layout", in list order, and the
  // placement and option actions that the layout checks by name.
  void CollectLayoutActions(const QList<QAction *> &actionList);
  // The study project whose bottom-panel height and note-pane choice the
  // handlers store (not owned).
  void SetStudyProject(TMFOptsHandle_base *project) { m_project = project; }
  // The docked subtitle bar's host panel, moved by the placement commands.
  void SetSubtitleBarHost(QWidget *host) { m_subtitleBarHost = host; }

  // Each member window hands itself over when it is created.
  void SetSubtitleEditor(IDockedPane *editor);
  void SetDictWindow(IDockedPane *dict);
  void SetSubtitleViewer(IDockedPane *viewer);

  void ExecuteLayoutAction(QAction *action);
  void ApplyLayoutAction(QAction *action);
  // The layout action of that name (letter case ignored), else the default one.
  QAction *FindLayoutAction(const QString &name) const;
  // Docks an existing member window into its slot when the layout uses it.
  void ShowMember(LayoutMember member);
  void ShowLowerHalf(bool show);
  void ApplyRightPanelWidth();
  // With a picture the right panel sits beside it at its share of the width
  // (the film splitter sets that share); without one it fills the width. What
  // was placed under the picture follows it (FollowFilmPanel).
  void ShowFilmPanel(bool video);
  void RefreshSlotWindows();
  void ExecuteBothHalves();

  // What the study project stores and restores: the current layout's name,
  // and the lower-half, right-panel, then each half's column and row
  // percentages. Restored percentages are brought within 0-100.
  QString CurrentLayoutName() const;
  std::array<qint32, 6> PaneSizes() const;
  void SetPaneSizes(const std::array<qint32, 6> &sizes);
  void RunLayoutAction(const QString &name);
  // Start-up, once the program-wide study project is loaded: its layout name
  // (the default layout when none matches) becomes the current layout action,
  // to be run when the project restores its layout; its note-pane choice is
  // checked and applied (a choice outside 0-2 means notes only); the splitters
  // of half A wait hidden for that first layout.
  void RestoreStartupLayout(const QString &layoutName, int notePaneChoice);

  TpnlLayOut_Base &HalfA() const;
  TpnlLayOut_Base &HalfB() const;

  // Main-window handlers. The layout, resize, move and splitter ones do
  // nothing while the window is on hold (ILayoutMainWindow::HandlersOnHold).
  void ActLout_NoteExecute(QAction *sender);
  void FormResize();
  void WMMove();
  void splitPnlLeftPosChanged();
  void SplitPnlFilmPosChanged();  // also SplitPnlFilmB
  void Spit_PnlABPosChanged();
  void spitBaseCtrlPosChanged();
  void spitBaseCtrlLPosChanged();
  void SplitPnlFilmPosChanging(int offset, bool &allow);  // also SplitPnlFilmB
  void splitPnlLeftPosChanging(int offset, bool &allow);
  void ActLoutO_opt_showFmCaptionExecute();
  void ActLoutO_NotePnl_NoteExecute(int tag);
  // Subtitle bar and waveform pane placement.
  void ActLoutO_Wform_srtBar_NormalExecute();
  void ActLoutO_Wform_srtBar_FilmBtmExecute();
  void ActWFormPlace0Execute(int tag);  // the five ActWFormPlace<tag> actions
  void ActShowWformExecute();

  BusyFlag Busy;          // while a layout action runs; the main timer skips its work
  BusyFlag WformPlacing;  // while the waveform pane moves; no waveform cursor then
  QList<QAction *> LayoutActions;
  QAction *CurrentLayoutAction = nullptr;
  int LowerHalfPercent = 50;
  int RightPanelPercent = 50;

 private:
  void WireSplitters();
  bool OnHold() const;
  QAction *NamedAction(const char *name) const;
  void CheckAction(const char *name);
  void StoreBottomPanelHeight();
  void MoveSubtitleBar(QWidget *parent);
  // The docked subtitle bar in its default place or under the picture.
  void PlaceSubtitleBar(bool underFilm);
  // The subtitle bar and the waveform pane chosen to sit under the picture
  // follow it: there while it shows, in their default places while it is
  // hidden. Their checked choices stay as they are.
  void FollowFilmPanel();
  std::array<TpnlLayOut_Base *, 2> Halves() const;

  ILayoutMainWindow *m_window = nullptr;
  TMainLayoutPanels m_panels;
  TpnlLayOutA *m_halfA = nullptr;
  TpnlLayOutB *m_halfB = nullptr;
  QList<QAction *> m_actions;
  TMFOptsHandle_base *m_project = nullptr;
  QPointer<QWidget> m_subtitleBarHost;
};
