/*
 * Shows a font spec as a label in that font and colour, with the spec kept beside it for reading
 * back.
 */
#include "shell/options/TFontSampleLabel.h"

#include "shell/options/UiFonts.h"

TFontSampleLabel::TFontSampleLabel(QWidget *parent) : QLabel(parent) {
  setFrameShape(QFrame::StyledPanel);
  setAlignment(Qt::AlignCenter);
  setMinimumHeight(40);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  SetSpec(m_spec);
}

// Base is the role the constructor chose for the filled background, so changing it leaves the text
// colour alone.
void TFontSampleLabel::SetBackColor(quint32 color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, ColorOfOption(color));
  setPalette(p);
}

void TFontSampleLabel::SetSpec(const TFontSpec &spec) {
  m_spec = spec;
  setFont(FontOfSpec(spec));
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ColorOfOption(spec.color));
  setPalette(p);
}

#include "moc_TFontSampleLabel.cpp"
