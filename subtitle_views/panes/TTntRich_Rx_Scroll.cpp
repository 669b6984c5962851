#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"

#include "subtitle_views/panes/IRxPaneEvents.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

TTntRich_Rx_Scroll::TTntRich_Rx_Scroll(TTntCustomRichEdit_Rx *editor, QWidget *parent)
    : RichEditView(editor, parent), m_editor(editor) {
  for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
    connect(bar, &QScrollBar::actionTriggered, this, &TTntRich_Rx_Scroll::scrollAction);
    // The end of a thumb drag ends the learner's scrolling.
    connect(bar, &QScrollBar::sliderReleased, this, [this] { m_userScroll = false; });
  }
}

// A drag of the thumb and a move to the top or the bottom are the learner's
// scrolling; line and page steps are not, nor is a turn of the mouse wheel,
// which moves the slider without holding its thumb (as a line step would).
void TTntRich_Rx_Scroll::scrollAction(int action) {
  const auto *bar = qobject_cast<const QScrollBar *>(sender());
  const bool thumbDrag = action == QAbstractSlider::SliderMove && bar && bar->isSliderDown();
  m_userScroll = thumbDrag || action == QAbstractSlider::SliderToMinimum ||
                 action == QAbstractSlider::SliderToMaximum;
}

void TTntRich_Rx_Scroll::SaveScrollPos() {
  m_savedH = horizontalScrollBar()->value();
  m_savedV = scrollPos();
}

void TTntRich_Rx_Scroll::RestoreScrollPos() {
  setScrollPos(m_savedV);
  if (!m_wordWrap) horizontalScrollBar()->setValue(m_savedH);
}

void TTntRich_Rx_Scroll::SetRedraw(bool on) {
  viewport()->setUpdatesEnabled(on);
  setUpdatesEnabled(on);
}

void TTntRich_Rx_Scroll::Invalidate() { viewport()->update(); }

int TTntRich_Rx_Scroll::ClientWidth() const { return viewport()->width(); }

int TTntRich_Rx_Scroll::ClientHeight() const { return viewport()->height(); }

void TTntRich_Rx_Scroll::setWordWrap(bool on) {
  m_wordWrap = on;
  RichEditView::setWordWrap(on);
}

void TTntRich_Rx_Scroll::ScrollLines(int lines) {
  QScrollBar *bar = verticalScrollBar();
  bar->setValue(bar->value() + lines * fontMetrics().lineSpacing());
}

void TTntRich_Rx_Scroll::SetBusyCursor(bool busy) {
  if (busy)
    viewport()->setCursor(Qt::WaitCursor);
  else
    viewport()->unsetCursor();
}

void TTntRich_Rx_Scroll::focusInEvent(QFocusEvent *event) {
  RichEditView::focusInEvent(event);
  if (m_sink) m_sink->OnEditorEnter();
}

void TTntRich_Rx_Scroll::keyPressEvent(QKeyEvent *event) {
  if (m_sink) {
    if (m_sink->OnEditorKeyDown(event->key(), event->modifiers())) {
      event->accept();
      return;
    }
    // A character typed with Ctrl held belongs to a hot key (Ctrl+' inserts a
    // note), not to the text.
    const QString text =
        event->modifiers().testFlag(Qt::ControlModifier) ? QString() : event->text();
    if (text.size() == 1 && m_sink->OnEditorKeyPress(text[0])) {
      event->accept();
      return;
    }
  }
  RichEditView::keyPressEvent(event);
}

void TTntRich_Rx_Scroll::keyReleaseEvent(QKeyEvent *event) {
  RichEditView::keyReleaseEvent(event);
  if (m_sink && !event->isAutoRepeat()) m_sink->OnEditorKeyUp(event->key(), event->modifiers());
}

// A click in the text (a tag among them) brings the learner back from the
// scroll bar: following playback goes on.
void TTntRich_Rx_Scroll::mousePressEvent(QMouseEvent *event) {
  m_userScroll = false;
  RichEditView::mousePressEvent(event);
  if (m_sink)
    m_sink->OnEditorMouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TTntRich_Rx_Scroll::mouseMoveEvent(QMouseEvent *event) {
  RichEditView::mouseMoveEvent(event);
  if (m_sink) viewport()->setCursor(m_sink->OnEditorMouseMove(event->position().toPoint()));
}

void TTntRich_Rx_Scroll::mouseReleaseEvent(QMouseEvent *event) {
  RichEditView::mouseReleaseEvent(event);
  if (m_sink)
    m_sink->OnEditorMouseUp(event->button(), event->modifiers(), event->position().toPoint(),
                            event->globalPosition().toPoint());
}

#include "moc_TTntRich_Rx_Scroll.cpp"
