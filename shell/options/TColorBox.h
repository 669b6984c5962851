#pragma once

#include <QComboBox>

#include <functional>

// A drop-down of named colours with a swatch each, and "Custom..." to pick
// any other. A colour that is not in the list (a custom or system colour) gets
// an entry of its own, so the stored value is kept as it is.
class TColorBox : public QComboBox {
  Q_OBJECT

 public:
  using ColorChooser = std::function<bool(QWidget *parent, quint32 &color)>;

  explicit TColorBox(QWidget *parent = nullptr);

  // 0x00BBGGRR, or a system colour (top bit set).
  quint32 Selected() const;
  void SetSelected(quint32 color);
  void SetChooser(ColorChooser chooser) { m_chooser = std::move(chooser); }

 signals:
  // The learner chose another colour (SetSelected doesn't report).
  void colorChanged();

 protected:
  // The listed colours take their names in the UI language again.
  void changeEvent(QEvent *event) override;

 private:
  void NameColors();
  int IndexOf(quint32 color) const;
  int AddColor(quint32 color, const QString &name);
  void ItemActivated(int index);

  ColorChooser m_chooser;
  quint32 m_selected = 0;
  int m_customIndex = -1;
};
