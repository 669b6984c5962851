/*
 * Drives the layout's event handlers on a LayoutRig: splitter drags, window resizes and moves,
 * waveform and subtitle bar placement, caption and note options. A test usually runs a named
 * layout first, then moves a splitter or calls a handler and compares widget geometry and parents
 * with the stored percentages and the project record. The rig's OnHold, Started and HasVideo flags
 * gate what the handlers do, so they are set before the call they should affect.
 */
#include "LayoutRig.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/layout/TpnlLayOut_Base.h"

#include <QAction>

#include <gtest/gtest.h>

// Drags are checked in two directions: the handler turns the new pixel size into a whole
// percentage, and a later resize or run turns that percentage back into pixels. MoveBy returns the
// distance really moved, so the ASSERTs stop the test when a limit cuts a drag short.
TEST(TpnlLayOut_H_handlers, SplitterMovesGivePercentagesThatResizesFollow) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_dict"));
  TpnlLayOut_Base &a = rig.Layout.HalfA();
  // Column: dragging its splitter 40 pixels left widens it.
  ASSERT_EQ(a.ColumnSplitter()->MoveBy(-40), -40);
  const int hostWidth = a.Host()->ClientWidth();
  // The 3 pixel splitter is left out of the base and the division truncates: a 250 pixel column in
  // a 603 pixel host gives 250 * 100 / 600 = 41.
  EXPECT_EQ(a.ColumnPercent, a.Column()->width() * 100 / (hostWidth - 3));
  // Row: slot 3 grows by 60.
  ASSERT_EQ(a.RowSplitter()->MoveBy(-60), -60);
  EXPECT_EQ(a.RowPercent, a.SlotPanel(2)->height() * 100 / (a.Column()->height() - 3));
  // Right panel: the video splitter moves 100 left.
  ASSERT_EQ(rig.P.SplitPnlFilm->MoveBy(-100), -100);
  const int right = rig.P.PanelRight->width();
  EXPECT_EQ(rig.Layout.RightPanelPercent, right * 100 / (rig.P.PanelFilm->width() + right));
  // The host got wider: the column keeps its percentage.
  EXPECT_EQ(a.Column()->width(), (a.Host()->ClientWidth() - 3) * a.ColumnPercent / 100);
  rig.Client.resize(1000, 600);
  EXPECT_EQ(a.SlotPanel(2)->height(), (a.Column()->height() - 3) * a.RowPercent / 100);
  // The percentage was measured against film plus right panel, but it is applied to the full width
  // of PnlA, so the width need not come back to the pixel.
  rig.Layout.ApplyRightPanelWidth();
  EXPECT_EQ(rig.P.PanelRight->width(), rig.P.PnlA->width() * rig.Layout.RightPanelPercent / 100);
  // Lower half.
  rig.Run(QStringLiteral("ActLout_subtEd_Note_Cross"));
  ASSERT_EQ(rig.P.Spit_PnlAB->MoveBy(-50), -50);
  const int free = rig.P.PnlAB_Base->height() - 3;
  EXPECT_EQ(rig.Layout.LowerHalfPercent, rig.P.PnlB->height() * 100 / free);
  rig.Client.resize(1000, 900);
  rig.Run(QStringLiteral("ActLout_subtEd_Note_Cross"));
  EXPECT_EQ(rig.P.PnlB->height(),
            (rig.P.PnlAB_Base->height() - 3) * rig.Layout.LowerHalfPercent / 100);
  // The six sizes the study project keeps.
  EXPECT_EQ(rig.Layout.PaneSizes(),
            (std::array<qint32, 6>{rig.Layout.LowerHalfPercent, rig.Layout.RightPanelPercent,
                                   a.ColumnPercent, a.RowPercent, 50, 50}));
}

TEST(TpnlLayOut_H_handlers, TheVideoKeepsTwentyPixelsWhileSplittersMove) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_LR"));
  const int film = rig.P.PanelFilm->width();
  // A drag that would leave exactly 20 pixels is refused as a whole instead of being shortened, so
  // the width stays. One pixel less leaves 21 and passes.
  EXPECT_EQ(rig.P.SplitPnlFilm->MoveBy(-(film - 20)), 0);  // refused
  EXPECT_EQ(rig.P.PanelFilm->width(), film);
  EXPECT_EQ(rig.P.SplitPnlFilm->MoveBy(-(film - 21)), -(film - 21));
  EXPECT_EQ(rig.P.PanelFilm->width(), 21);
  EXPECT_EQ(rig.P.SplitPnlFilm->MoveBy(film - 21), film - 21);

  SetControlVisible(rig.P.PanelLeft, true);
  SetControlVisible(rig.P.splitPnlLeft, true);
  // The film is measured again now that the left panel and its splitter are shown, before the same
  // limit is tried from the left.
  const int left = rig.P.PanelFilm->width();
  EXPECT_EQ(rig.P.splitPnlLeft->MoveBy(left - 20), 0);
  EXPECT_EQ(rig.P.splitPnlLeft->MoveBy(left - 21), left - 21);
  EXPECT_EQ(rig.P.PanelFilm->width(), 21);

  rig.OnHold = true;  // switching size: the handlers leave the flag alone
  EXPECT_EQ(rig.P.splitPnlLeft->MoveBy(-100), -100);
  // The film stands at 21, gains 100 from the left drag and loses 110 here. That leaves 11, which
  // the handlers would refuse when not on hold.
  EXPECT_EQ(rig.P.SplitPnlFilm->MoveBy(-110), -110);
  EXPECT_EQ(rig.P.PanelFilm->width(), 11);
}

TEST(TpnlLayOut_H_handlers, OnHoldTheWindowHandlersDoNoLayoutWork) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_LR"));
  rig.OnHold = true;
  const int registrations = rig.HotkeyRegistrations;
  rig.Run(QStringLiteral("ActLout_Note"));
  EXPECT_EQ(rig.HotkeyRegistrations, registrations);
  EXPECT_EQ(rig.Layout.CurrentLayoutName(), QStringLiteral("ActLout_subtEd_Note_LR"));
  rig.P.SplitPnlFilm->MoveBy(-100);
  EXPECT_EQ(rig.Layout.RightPanelPercent, 50);
  // The splitter still moves the panel while on hold; only the record is left at 110.
  rig.P.spitBaseCtrl->MoveBy(-30);
  EXPECT_EQ(rig.Project.Record.BottomPanelHeight, 110);
  rig.P.spitBaseCtrlL->MoveBy(20);
  EXPECT_EQ(rig.SubtitleBarFits, 0);

  rig.OnHold = false;
  rig.P.spitBaseCtrl->MoveBy(-30);
  // 170 is 110 plus both drags of 30: the first moved the panel unrecorded, and this one records
  // the height it ends up with.
  EXPECT_EQ(rig.Project.Record.BottomPanelHeight, 170);
  rig.P.spitBaseCtrlL->MoveBy(20);
  EXPECT_EQ(rig.SubtitleBarFits, 1);
  rig.P.spitBaseCtrl->MoveBy(-500);  // the bottom panel stops at 300
  EXPECT_EQ(rig.Project.Record.BottomPanelHeight, 300);
}

TEST(TpnlLayOut_H_handlers, BadStoredSizesAndTinyWindowsNeverBreakTheLayout) {
  LayoutRig rig;
  // Each value is clamped to 0 to 100 on its own, so -20 becomes 0 and 250 becomes 100, while the
  // valid 50 passes through.
  rig.Layout.SetPaneSizes({-20, 250, 1000, -5, 50, 101});
  EXPECT_EQ(rig.Layout.PaneSizes(), (std::array<qint32, 6>{0, 100, 100, 0, 50, 100}));
  rig.Layout.SetPaneSizes({50, 40, 50, 50, 50, 50});
  // SetPaneSizes also resizes the right panel at once; no layout is run in between.
  EXPECT_EQ(rig.P.PanelRight->width(), rig.P.PnlA->width() * 40 / 100);

  // These sizes leave little or no room in one or both directions, so a base such as width - 3 can
  // reach zero or below. The handlers are called directly to prove that they cope with it.
  for (QSize size : {QSize(1, 1), QSize(0, 0), QSize(30, 700), QSize(900, 2)}) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    rig.Client.resize(size);
    for (const TLayoutActionInfo &info : kLayoutActions) {
      rig.Run(QLatin1String(info.name));
      EXPECT_FALSE(rig.Layout.Busy.IsBusy());
      // Hidden or collapsed panels: the handlers keep the old percentages.
      for (TpnlLayOut_Base *half : {&rig.Layout.HalfA(), &rig.Layout.HalfB()}) {
        half->ColumnSplitterMoved();
        half->RowSplitterMoved();
      }
      rig.Layout.Spit_PnlABPosChanged();
      rig.Layout.SplitPnlFilmPosChanged();
      rig.Layout.FormResize();
    }
    for (int percent : rig.Layout.PaneSizes()) {
      EXPECT_GE(percent, 0);
      EXPECT_LE(percent, 100);
    }
  }
  rig.Client.resize(1200, 800);
  rig.Layout.SetPaneSizes({50, 30, 50, 50, 50, 50});
  rig.Run(QStringLiteral("ActLout_subtEd_Note_LR"));
  TpnlLayOut_Base &a = rig.Layout.HalfA();
  EXPECT_EQ(a.Column()->width(), (a.Host()->ClientWidth() - 3) * a.ColumnPercent / 100);
  EXPECT_TRUE(rig.Note->DockedIn(a.SlotPanel(1)));
}

TEST(TpnlLayOut_H_handlers, WaveformPlacements) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_LR"));
  TAlignPanel *pane = rig.P.PnlWformMain;
  struct Row {
    int tag;
    QWidget *parent;
    TAlign align;
  };
  // Tags 0 and 4 share parent and alignment and differ only in the order along the bottom edge, so
  // 0 comes again after 4 to show that the order is restored.
  const Row rows[] = {{0, &rig.Client, TAlign::Bottom},      {1, rig.P.PanelFilm, TAlign::Bottom},
                      {2, rig.P.PanelRight, TAlign::Bottom}, {3, rig.P.pnlbotmLeft, TAlign::Top},
                      {4, &rig.Client, TAlign::Bottom},      {0, &rig.Client, TAlign::Bottom}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.tag);
    rig.Layout.ActWFormPlace0Execute(row.tag);
    EXPECT_FALSE(rig.Layout.WformPlacing.IsBusy());
    ASSERT_EQ(pane->parentWidget(), row.parent);
    EXPECT_EQ(AlignOf(pane), row.align);
    EXPECT_FALSE(pane->isHidden());
    const QRect parent = row.parent->contentsRect();
    switch (row.tag) {
      case 0:  // right above the splitter of the bottom panel
        EXPECT_EQ(pane->y() + pane->height(), rig.P.spitBaseCtrl->y());
        break;
      case 3:
        EXPECT_EQ(pane->y(), parent.top());
        break;
      case 4:  // the very bottom, under the bottom panel
        EXPECT_EQ(pane->geometry().bottom(), parent.bottom());
        EXPECT_LT(rig.P.panelBotmBase->y(), pane->y());
        break;
      default:  // at the bottom of its parent
        EXPECT_EQ(pane->geometry().bottom(), parent.bottom());
        break;
    }
  }
  rig.Layout.ActWFormPlace0Execute(7);  // no such placement
  EXPECT_EQ(pane->parentWidget(), &rig.Client);

  rig.Action(QStringLiteral("ActShowWform"))->setChecked(false);
  // The handler goes by the action's check mark, so the mark is set before the call.
  rig.Layout.ActShowWformExecute();
  EXPECT_TRUE(pane->isHidden());
  rig.Action(QStringLiteral("ActShowWform"))->setChecked(true);
  SetControlHeight(rig.P.panelBotmBase, 140);
  // Showing the waveform also stores the bottom panel's current height, here the 140 just set.
  rig.Layout.ActShowWformExecute();
  EXPECT_FALSE(pane->isHidden());
  EXPECT_EQ(rig.Project.Record.BottomPanelHeight, 140);
}

TEST(TpnlLayOut_H_handlers, SubtitleBarPlacementNeedsVideoUnderTheFilm) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_LR"));
  rig.Layout.ActLoutO_Wform_srtBar_FilmBtmExecute();  // audio only: nothing happens
  EXPECT_EQ(rig.SubtitleBar->parentWidget(), rig.P.pnlbotmLeft);
  EXPECT_TRUE(rig.P.PanelFilm_btm->isHidden());
  EXPECT_EQ(rig.P.PnlWformMain->parentWidget(), &rig.Client);
  EXPECT_EQ(rig.SubtitleBarFits, 0);

  rig.HasVideo = true;
  // With video the bar moves under the film, and the waveform takes over the bar's usual parent,
  // pnlbotmLeft.
  rig.Layout.ActLoutO_Wform_srtBar_FilmBtmExecute();
  EXPECT_EQ(rig.SubtitleBar->parentWidget(), rig.P.PanelFilm_btm);
  EXPECT_EQ(rig.P.PnlWformMain->parentWidget(), rig.P.pnlbotmLeft);
  rig.Layout.ActLoutO_Wform_srtBar_NormalExecute();
  EXPECT_EQ(rig.SubtitleBar->parentWidget(), rig.P.pnlbotmLeft);
  EXPECT_FALSE(rig.SubtitleBar->isHidden());
  EXPECT_TRUE(rig.P.PanelFilm_btm->isHidden());
  EXPECT_TRUE(rig.P.spitPnlFilmBtm->isHidden());
  EXPECT_TRUE(rig.Action(QStringLiteral("ActWFormPlace0"))->isChecked());
  EXPECT_EQ(rig.P.PnlWformMain->parentWidget(), &rig.Client);
  // One fit for each of the two placements carried out; the refused one added none.
  EXPECT_EQ(rig.SubtitleBarFits, 2);
}

// What was placed under the film waits in its default place, still chosen,
// while the film panel is hidden, and goes back when the film shows again.
TEST(TpnlLayOut_H_handlers, WhatSitsUnderTheFilmFollowsIt) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_LR"));
  rig.HasVideo = true;
  rig.Layout.ShowFilmPanel(true);
  const struct {
    const char *choice;
    void (*place)(TpnlLayOut_H &);
    QWidget *placed;
    QWidget *home;
    QWidget *underFilm;
  } rows[] = {
      {"ActWFormPlace1", [](TpnlLayOut_H &l) { l.ActWFormPlace0Execute(1); }, rig.P.PnlWformMain,
       &rig.Client, rig.P.PanelFilm},
      {"ActLoutO_Wform_srtBar_FilmBtm",
       [](TpnlLayOut_H &l) { l.ActLoutO_Wform_srtBar_FilmBtmExecute(); }, rig.SubtitleBar,
       rig.P.pnlbotmLeft, rig.P.PanelFilm_btm},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.choice);
    QAction *choice = rig.Action(QLatin1String(row.choice));
    // The placement is called directly instead of through its action, so the choice is marked by
    // hand. This mark is what must survive while the film is hidden.
    choice->setChecked(true);
    row.place(rig.Layout);
    ASSERT_EQ(row.placed->parentWidget(), row.underFilm);
    rig.HasVideo = false;
    rig.Layout.ShowFilmPanel(false);
    EXPECT_EQ(row.placed->parentWidget(), row.home);
    // isVisibleTo checks the widget and its parents up to the client, so a hidden panel in between
    // would fail the test too.
    EXPECT_TRUE(row.placed->isVisibleTo(&rig.Client));
    EXPECT_TRUE(choice->isChecked());
    rig.HasVideo = true;
    rig.Layout.ShowFilmPanel(true);
    EXPECT_EQ(row.placed->parentWidget(), row.underFilm);
    EXPECT_TRUE(row.placed->isVisibleTo(&rig.Client));
  }
}

TEST(TpnlLayOut_H_handlers, PaneCaptionsAndNotePanes) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_dict"));
  rig.Action(QStringLiteral("ActLoutO_opt_showFmCaption"))->setChecked(true);
  rig.Layout.ActLoutO_opt_showFmCaptionExecute();
  for (StandInPane *pane : {rig.Note.get(), rig.Editor.get(), rig.Dict.get()})
    EXPECT_TRUE(pane->CaptionOption);
  rig.Action(QStringLiteral("ActLoutO_opt_showFmCaption"))->setChecked(false);
  rig.Layout.ActLoutO_opt_showFmCaptionExecute();
  EXPECT_FALSE(rig.Note->CaptionOption);

  rig.Layout.ActLoutO_NotePnl_NoteExecute(2);
  EXPECT_EQ(rig.Project.NotePaneMode, 2);
  EXPECT_EQ(rig.NotePaneChoice, 2);
}

TEST(TpnlLayOut_H_handlers, MovesRefreshTheSlotRecordOnlyAfterStartUp) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_LR"));
  TpnlLayOut_Base &a = rig.Layout.HalfA();
  rig.Note->Content->setParent(nullptr);  // taken away behind the layout's back
  rig.Started = false;
  // Before start-up has finished, a move leaves the record stale, still naming the note in slot 2.
  rig.Layout.WMMove();
  EXPECT_EQ(a.SlotWindow(1), rig.Note.get());
  rig.Started = true;
  rig.Layout.WMMove();
  // Only the window record is cleared. The members stay as the layout chose them, which lets
  // ExecuteBothHalves dock the note again.
  EXPECT_EQ(a.SlotWindow(1), nullptr);
  EXPECT_EQ(a.Members(),
            (TSlotMembers{LayoutMember::SubtitleEditor, LayoutMember::Note, LayoutMember::None}));
  rig.Layout.ExecuteBothHalves();
  EXPECT_TRUE(rig.Note->DockedIn(a.SlotPanel(1)));
}
