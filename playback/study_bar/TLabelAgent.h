#pragma once

#include <QObject>
#include <QString>

class QFont;
class QMenu;
class QWidget;
class TAATextW;
class TSnvAATntLabel;

// Hides which of the two sentence labels is active, the plain Unicode label or
// the anti-aliased text control: text, font, bounds, parent and popup menu go
// to the active one, and the text moves across when the kind changes. In full
// screen, once the bar was dropped in the lower half (anchored), taller text
// grows the bar upwards from its anchored bottom, never above the middle of
// the screen + 10. Main thread only.
class TLabelAgent : public QObject {
 public:
  explicit TLabelAgent(QObject *owner = nullptr);

  // The two controls (not owned) and the window that floats in full screen.
  void Bind(TSnvAATntLabel *plain, TAATextW *aa, QWidget *bar);

  void Update();
  void Refresh();
  void SetFont(const QFont &font);
  void SetWidthConstraints(int minWidth, int maxWidth);
  int Height() const;
  int Left() const;
  int Top() const;
  int width() const;
  void SetHeight(int value);
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  QString Text() const;
  void SetText(const QString &text);
  void SetPopup(QMenu *menu);
  void Reparent(QWidget *host, int top, int left);
  QWidget *HostControl() const { return m_host; }
  QWidget *Active() const;

  bool isAA() const { return m_isAA; }
  void SetisAA(bool value);

  // The full-screen anchor: the bar's bottom line in screen pixels.
  bool Anchored = false;
  int AnchorBottom = 0;

 private:
  void SetControlText(QWidget *control, const QString &text);
  QString ControlText(const QWidget *control) const;
  void KeepAnchoredBottom();
  void ShowPopup(QWidget *control, const QPoint &pos);

  TSnvAATntLabel *m_plain = nullptr;
  TAATextW *m_aa = nullptr;
  QWidget *m_bar = nullptr;
  QWidget *m_host = nullptr;
  QMenu *m_popup = nullptr;
  bool m_isAA = false;
};
