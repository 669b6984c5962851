#pragma once

#include "notes/TRhNotSubMgr.h"

class QWidget;
class TTntRich_Rx_Scroll;

// The compare window's result pane: a time-linked pane of its own (not the note's dictation),
// detached from the note window; a click on a time tag of the result seeks the player. Its
// document is never saved.
class TRhNotSubMgr_DocComp : public TRhNotSubMgr {
 public:
  static constexpr int kResultFontSize = 14;

  // The pane's view is made inside `panel` (the window's result panel).
  TRhNotSubMgr_DocComp(QWidget *panel, QObject *owner = nullptr);

  void CreateEngine() override;
  void SetupEditor() override;
  bool SaveFile() override { return true; }
  bool SaveFileAs() override { return true; }
  bool ExportTimeMarks(const QString &) override { return true; }

  TTntRich_Rx_Scroll *ResultView() const { return m_resultView; }

 private:
  QWidget *m_panel;
  TTntRich_Rx_Scroll *m_resultView = nullptr;
};
