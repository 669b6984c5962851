#pragma once

class TAlignPanel;
class TRxSplitter;

// The panels of one layout half: the host, slot 1 left of the column, the
// column holding slot 2 above slot 3, and the two splitters.
struct TLayoutHalfPanels {
  TAlignPanel *Host = nullptr;
  TAlignPanel *Slot1 = nullptr;           // PnlLyM
  TRxSplitter *ColumnSplitter = nullptr;  // spitR
  TAlignPanel *Column = nullptr;          // PnlLyBtmBase
  TAlignPanel *Slot2 = nullptr;           // PnlLyUp
  TRxSplitter *RowSplitter = nullptr;     // spitBtm
  TAlignPanel *Slot3 = nullptr;           // PnlLyBtm
};

// The main window's panels that the docked layout arranges, named as the form
// names them (objectName too). Create builds them into the window's client
// panel, which keeps room at its top for the window's own bars.
struct TMainLayoutPanels {
  TAlignPanel *Client = nullptr;
  TAlignPanel *PnlAB_Base = nullptr;
  TAlignPanel *PnlA = nullptr;
  TAlignPanel *PanelLeft = nullptr;
  TRxSplitter *splitPnlLeft = nullptr;
  TAlignPanel *PanelFilm = nullptr;
  TAlignPanel *PanelFilm_btm = nullptr;
  TRxSplitter *spitPnlFilmBtm = nullptr;
  TRxSplitter *SplitPnlFilm = nullptr;
  TAlignPanel *PanelRight = nullptr;  // host of half A
  TRxSplitter *Spit_PnlAB = nullptr;
  TAlignPanel *PnlB = nullptr;
  TAlignPanel *PnlBMid = nullptr;
  TRxSplitter *SplitPnlFilmB = nullptr;
  TAlignPanel *PanelRight_B = nullptr;  // host of half B
  TAlignPanel *PnlWformMain = nullptr;
  TRxSplitter *spitBaseCtrl = nullptr;
  TAlignPanel *panelBotmBase = nullptr;
  TAlignPanel *pnlbotmLeft = nullptr;
  TRxSplitter *spitBaseCtrlL = nullptr;
  TAlignPanel *PnlCtr = nullptr;
  TLayoutHalfPanels HalfA;
  TLayoutHalfPanels HalfB;

  static TMainLayoutPanels Create(TAlignPanel *client);
};
