#pragma once

#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"

// The viewer's scrolling rich edit: read-only, money-green, selection kept in
// sight, its vertical scroll bar on the left.
class TTntRich_Rx_Scroll_Viewer : public TTntRich_Rx_Scroll {
  Q_OBJECT

 public:
  explicit TTntRich_Rx_Scroll_Viewer(TTntCustomRichEdit_Rx *editor, QWidget *parent = nullptr);

  void SetBackground(quint32 color);
  // After a change of parent the bar goes back to the left.
  void PutScrollBarLeft();
};
