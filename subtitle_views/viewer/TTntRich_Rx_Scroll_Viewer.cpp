/*
 * Gives the viewer's rich edit its fixed look at construction; the background and the scroll bar's
 * side can be set again later.
 */
#include "subtitle_views/viewer/TTntRich_Rx_Scroll_Viewer.h"

#include "subtitles/TRxTextAttributesW.h"

#include <QScrollBar>

namespace {
// The bytes run blue, green, red, so this is red C0, green DC, blue C0.
constexpr quint32 kMoneyGreen = 0xC0DCC0;  // as a TColor
}

TTntRich_Rx_Scroll_Viewer::TTntRich_Rx_Scroll_Viewer(TTntCustomRichEdit_Rx *editor, QWidget *parent)
    : TTntRich_Rx_Scroll(editor, parent) {
  setReadOnly(true);
  setHideSelection(false);
  setSelectionBar(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  SetBackground(kMoneyGreen);
  PutScrollBarLeft();
}

void TTntRich_Rx_Scroll_Viewer::SetBackground(quint32 color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, QColor::fromRgb(ColorToRGB(color)));
  setPalette(p);
  viewport()->update();
}

void TTntRich_Rx_Scroll_Viewer::PutScrollBarLeft() {
  // A right-to-left scroll area puts its vertical bar on the left; the text
  // inside keeps its own direction.
  setLayoutDirection(Qt::RightToLeft);
  // Child widgets without their own direction inherit the parent's, so the viewport and both bars
  // are set back explicitly.
  viewport()->setLayoutDirection(Qt::LeftToRight);
  verticalScrollBar()->setLayoutDirection(Qt::LeftToRight);
  horizontalScrollBar()->setLayoutDirection(Qt::LeftToRight);
}
