#pragma once

#include <QRect>
#include <QWidget>

#include <functional>

// The panel that hosts the docked subtitle bar in the main window. With
// GripEnabled its borders size it and its middle moves it, and a press on a
// size border is announced by OnGripStart and OnGripEnd around the move; with
// it off (the main window never sets it) presses do nothing special. Main
// thread only.
class TjvPanel_GripEvent : public QWidget {
 public:
  explicit TjvPanel_GripEvent(QWidget *parent = nullptr);

  // Keeps the current bounds as the alternate rectangle when set, else as the
  // normal one.
  void SaveBounds(bool alternate);
  // Flat: no outer bevel; otherwise a raised one.
  void SetFlat(bool on);
  bool Flat() const { return m_flat; }
  bool Gripping() const { return m_gripping; }

  // The label inside passes its presses and moves on, in this panel's coordinates.
  void GripMousePress(const QPoint &pos, Qt::MouseButton button);
  void GripMouseMove(const QPoint &pos);

  std::function<void(QObject *sender)> OnGripStart;
  std::function<void(QObject *sender)> OnGripEnd;
  bool GripEnabled = false;
  bool BevelOuter = true;  // SetFlat sets it; the owner may clear it after
  QRect NormalBounds;
  QRect AlternateBounds;

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  bool m_flat = false;
  bool m_gripping = false;
};
