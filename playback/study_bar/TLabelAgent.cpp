/*
 * Passes each call on to the control that Active() picks by m_isAA, so changing that flag
 * redirects text, size and position together. Bind must come first, because the control pointers
 * are used unchecked. New text goes through SetControlText and, in anchored full screen, on to
 * KeepAnchoredBottom, which fits the bar to the control's new height.
 */
#include "playback/study_bar/TLabelAgent.h"

#include "aatext/TAATextW.h"
#include "aatext/TFontLabel.h"
#include "aatext/TFontLabels.h"
#include "aatext/TSnvAATntLabel.h"
#include "playback/study_bar/ScreenState.h"

#include <QFont>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <algorithm>

TLabelAgent::TLabelAgent(QObject *owner) : QObject(owner) {}

void TLabelAgent::Bind(TSnvAATntLabel *plain, TAATextW *aa, QWidget *bar) {
  m_plain = plain;
  m_aa = aa;
  m_bar = bar;
  for (QWidget *control : {static_cast<QWidget *>(m_plain), static_cast<QWidget *>(m_aa)}) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint &pos) { ShowPopup(control, pos); });
  }
  // With the kind unchanged no text moves; the call only sets which control is visible.
  SetisAA(m_isAA);
}

QWidget *TLabelAgent::Active() const {
  return m_isAA ? static_cast<QWidget *>(m_aa) : static_cast<QWidget *>(m_plain);
}

void TLabelAgent::Update() { Active()->update(); }

void TLabelAgent::Refresh() {
  if (m_isAA)
    m_aa->Changed();
  else
    m_plain->repaint();
}

// Style 0 takes the whole font, but only in anti-aliased mode, and keeps its colour. Style 1 takes
// just the point size, in both modes. A style that doesn't exist is skipped.
void TLabelAgent::SetFont(const QFont &font) {
  Active()->setFont(font);
  TFontLabels &styles = m_aa->Fonts();
  if (m_isAA) {
    m_aa->SetTextFont({font, m_aa->FontColor()});
    if (TFontLabel *style = styles.GetItem(0)) style->SetFont({font, style->Font().Color});
  }
  if (TFontLabel *style = styles.GetItem(1)) {
    TAATextFont sized = style->Font();
    sized.Font.setPointSize(font.pointSize());
    style->SetFont(sized);
  }
}

void TLabelAgent::SetWidthConstraints(int minWidth, int maxWidth) {
  Active()->setMinimumWidth(minWidth);
  Active()->setMaximumWidth(maxWidth);
}

int TLabelAgent::Height() const { return Active()->height(); }
int TLabelAgent::Left() const { return Active()->x(); }
int TLabelAgent::Top() const { return Active()->y(); }
int TLabelAgent::width() const { return Active()->width(); }
void TLabelAgent::SetHeight(int value) { Active()->resize(Active()->width(), value); }
void TLabelAgent::SetLeft(int value) { Active()->move(value, Active()->y()); }
void TLabelAgent::SetTop(int value) { Active()->move(Active()->x(), value); }
void TLabelAgent::SetWidth(int value) { Active()->resize(value, Active()->height()); }

QString TLabelAgent::ControlText(const QWidget *control) const {
  if (control == m_aa) return m_aa->Text().Lines().join("\r\n");
  return m_plain->text();
}

void TLabelAgent::SetControlText(QWidget *control, const QString &text) {
  if (control == m_aa) {
    // Splitting an empty text would give one empty line, not none. "\r\n" stands first in the
    // pattern so that the pair counts as one break.
    m_aa->Text().SetLines(text.isEmpty() ? QStringList()
                                         : text.split(QRegularExpression("\r\n|\r|\n")));
    return;
  }
  m_plain->setText(text);
  m_plain->adjustSize();
}

QString TLabelAgent::Text() const { return ControlText(Active()); }

void TLabelAgent::SetText(const QString &text) {
  SetControlText(Active(), text);
  if (MainScreenState == kScreenFull && Anchored) KeepAnchoredBottom();
}

void TLabelAgent::KeepAnchoredBottom() {
  if (!m_bar) return;
  m_bar->resize(m_bar->width(), std::max(Active()->height(), m_bar->minimumHeight()));
  const QScreen *screen = m_bar->screen();
  const int screenHeight = screen ? screen->geometry().height() : 0;
  int top = AnchorBottom - m_bar->height();
  // On a 1080 px screen the limit is 550. With the anchor at 1000, a 200 px bar starts at 800; a
  // 500 px bar would start at 500, is held at 550 and so reaches below its anchor.
  if (top < screenHeight / 2 + 10) top = screenHeight / 2 + 10;
  if (m_bar->y() != top) m_bar->move(m_bar->x(), top);
}

void TLabelAgent::SetPopup(QMenu *menu) { m_popup = menu; }

void TLabelAgent::ShowPopup(QWidget *control, const QPoint &pos) {
  if (m_popup && control == Active()) m_popup->popup(control->mapToGlobal(pos));
}

void TLabelAgent::Reparent(QWidget *host, int top, int left) {
  // With the same host, `top` and `left` are ignored too.
  if (host == m_host) return;
  m_host = host;
  for (QWidget *control : {static_cast<QWidget *>(m_plain), static_cast<QWidget *>(m_aa)}) {
    const bool visible = control == Active();
    control->setParent(host);
    control->move(left, top);
    // Qt hides a widget when its parent changes, so this must come after setParent.
    control->setVisible(visible);
  }
}

void TLabelAgent::SetisAA(bool value) {
  QWidget *old = Active();
  const QString text = ControlText(old);
  m_isAA = value;
  QWidget *now = Active();
  // Without this check, an unchanged kind would have its own text cleared by the second call.
  if (old != now) {
    SetControlText(now, text);
    SetControlText(old, QString());
  }
  // A control without a parent stays hidden, as it would otherwise open as a window of its own.
  m_aa->setVisible(m_isAA && m_aa->parentWidget());
  m_plain->setVisible(!m_isAA && m_plain->parentWidget());
}
