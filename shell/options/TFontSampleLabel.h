#pragma once

#include "foundation/SharedUtils.h"

#include <QLabel>

// A sample label that shows a stored font: face, size, style and colour. It
// keeps the whole stored value (character set, pitch, a system colour), so
// what is read is written back unchanged.
class TFontSampleLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TFontSampleLabel(QWidget *parent = nullptr);

  const TFontSpec &Spec() const { return m_spec; }
  void SetSpec(const TFontSpec &spec);
  // The background of the pane the font is used in.
  void SetBackColor(quint32 color);

 private:
  TFontSpec m_spec;
};
