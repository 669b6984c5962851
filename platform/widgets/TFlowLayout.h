#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and starts a new row when the next one
// doesn't fit, so a narrow docked pane keeps every control whole.
class TFlowLayout : public QLayout {
 public:
  explicit TFlowLayout(QWidget *parent = nullptr, int spacing = 2);
  ~TFlowLayout() override;

  void addItem(QLayoutItem *item) override;
  int count() const override { return int(m_items.size()); }
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect &rect) override;

 private:
  // Places the items in `rect` (only measures when `apply` is false); the height used.
  int place(const QRect &rect, bool apply) const;

  QList<QLayoutItem *> m_items;
  int m_gap;
};
