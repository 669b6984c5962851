#pragma once

#include "foundation/SharedUtils.h"

#include <QDialog>

class QFontDialog;
class TColorBox;

// The font dialog of the options window: face, size and style, and the
// colour the text is drawn in.
class TFontColorDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFontColorDialog(QWidget *parent = nullptr);

  void SetSpec(const TFontSpec &spec);
  TFontSpec Spec() const;

  QFontDialog *FontPanel;
  TColorBox *clBxFont;

 private:
  TFontSpec m_kept;
};
