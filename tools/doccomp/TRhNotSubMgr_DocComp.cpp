/*
 * Sets up a result pane whose engine and view both work on the one m_editor. That editor has to
 * exist before CreateEngine and SetupEditor run, since both use it directly; SetupEditor styles
 * it, gives it a view inside the panel and applies it to that view last.
 */
#include "tools/doccomp/TRhNotSubMgr_DocComp.h"

#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"
#include "subtitles/TRxLrcLinkNoting_dComp.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QVBoxLayout>

namespace {
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);
}

TRhNotSubMgr_DocComp::TRhNotSubMgr_DocComp(QWidget *panel, QObject *owner)
    : TRhNotSubMgr(nullptr, owner), m_panel(panel) {
  IsDictation = false;
  Detached = true;
}

void TRhNotSubMgr_DocComp::CreateEngine() {
  setEngine(new TRxLrcLinkNoting_dComp(nullptr, m_editor.get()), "rhnote_lrc_DocComp");
}

void TRhNotSubMgr_DocComp::SetupEditor() {
  m_editor->DefAttributes().SetSize(kResultFontSize);
  m_editor->SelAttributes().SetSize(kResultFontSize);
  m_editor->SetWordWrap(true);
  m_editor->SetHideSelection(false);
  m_editor->SetSelectionBar(true);
  auto *view = new TTntRich_Rx_Scroll(m_editor.get(), m_panel);
  view->setObjectName(m_editor->objectName());
  view->SetHost(m_panel ? m_panel->window() : nullptr);
  view->SetEventSink(this);
  QPalette palette = view->palette();
  // The base colour goes to the viewport too, as that is the widget that paints the text area.
  palette.setColor(QPalette::Base, kMoneyGreen);
  view->setPalette(palette);
  view->viewport()->setPalette(palette);
  view->viewport()->setAutoFillBackground(true);
  view->setFrameShape(QFrame::StyledPanel);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  if (m_panel) {
    // A layout already on the panel is reused, because a widget can hold only one.
    auto *layout = m_panel->layout() ? m_panel->layout() : new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
  }
  m_resultView = view;
  m_view = view;
  m_editor->ApplyToView();
}
