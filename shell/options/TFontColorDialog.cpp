/*
 * Puts a Qt font picker and a colour box into one dialog that edits a font spec. Callers fill it
 * with SetSpec and read the result with Spec, which builds on the spec last set.
 */
#include "shell/options/TFontColorDialog.h"

#include "platform/widgets/NamedWidget.h"
#include "shell/options/TColorBox.h"
#include "shell/options/TOptionsDialogs.h"
#include "shell/options/UiFonts.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFontColorDialog::TFontColorDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFontColorDialog"));
  setWindowTitle(QStringLiteral("Font"));
  FontPanel = MakeNamed<QFontDialog>(this, "FontPanel");
  // A QFontDialog is a window of its own by default; this flag makes it an ordinary child that the
  // layout can hold.
  FontPanel->setWindowFlags(Qt::Widget);
  // The outer dialog has its own OK and Cancel, and a native font dialog could not be embedded.
  FontPanel->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  clBxFont = MakeNamed<TColorBox>(this, "clBxFont");
  clBxFont->SetChooser(TOptionsDialogs::Standard().ChooseColor);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto *colorRow = new QHBoxLayout;
  colorRow->addWidget(new QLabel(QStringLiteral("Color"), this));
  colorRow->addWidget(clBxFont);
  colorRow->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(FontPanel);
  layout->addLayout(colorRow);
  layout->addWidget(buttons);
}

void TFontColorDialog::SetSpec(const TFontSpec &spec) {
  m_kept = spec;
  FontPanel->setCurrentFont(FontOfSpec(spec));
  clBxFont->SetSelected(spec.color);
}

// The kept spec goes in as the base for SpecOfFont; the colour is then replaced by the box's
// current one.
TFontSpec TFontColorDialog::Spec() const {
  TFontSpec spec = SpecOfFont(FontPanel->currentFont(), m_kept.color, m_kept);
  spec.color = clBxFont->Selected();
  return spec;
}

#include "moc_TFontColorDialog.cpp"
