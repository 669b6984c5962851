/*
 * A combo box of colour swatches that keeps the chosen colour apart from the current row. The
 * fixed colours stand first, colours added later follow, and "Custom..." stays last, with
 * m_customIndex moving as rows are added. SetSelected, called by code or after a choice, adds a
 * row for a colour not yet listed; ItemActivated handles the user's choice and reports a real
 * change.
 */
#include "shell/options/TColorBox.h"

#include "foundation/UiLanguage.h"

#include "shell/options/UiFonts.h"

#include <QEvent>
#include <QPixmap>

namespace {

struct NamedColor {
  quint32 color;
  const char *name;
};

// The standard and extended colours of the colour box, 0x00BBGGRR.
constexpr NamedColor kColors[] = {
    {0x000000, "Black"}, {0x000080, "Maroon"},      {0x008000, "Green"},
    {0x008080, "Olive"}, {0x800000, "Navy"},        {0x800080, "Purple"},
    {0x808000, "Teal"},  {0x808080, "Gray"},        {0xC0C0C0, "Silver"},
    {0x0000FF, "Red"},   {0x00FF00, "Lime"},        {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},  {0xFF00FF, "Fuchsia"},     {0xFFFF00, "Aqua"},
    {0xFFFFFF, "White"}, {0xC0DCC0, "Money Green"}, {0xF0CAA6, "Sky Blue"},
    {0xF0FBFF, "Cream"}, {0xA4A0A0, "Medium Gray"}};

QString nameOf(quint32 color) {
  // The low byte names a system colour: 0x80000005 gives "System 5".
  if (color & 0x80000000u) return QStringLiteral("System %1").arg(color & 0xFF);
  return ColorOfOption(color).name(QColor::HexRgb).toUpper();
}

}  // namespace

TColorBox::TColorBox(QWidget *parent) : QComboBox(parent) {
  setIconSize(QSize(24, 14));
  for (const NamedColor &c : kColors) AddColor(c.color, QString());
  addItem(QString());
  // Set after the row is added: until then -1 makes AddColor append.
  m_customIndex = count() - 1;
  NameColors();
  SetSelected(0);
  connect(this, &QComboBox::activated, this, &TColorBox::ItemActivated);
}

void TColorBox::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LanguageChange) NameColors();
  QComboBox::changeEvent(event);
}

// The listed colours come first, in list order; the entries of other colours
// keep their values as names.
void TColorBox::NameColors() {
  int index = 0;
  for (const NamedColor &c : kColors) setItemText(index++, ColourName(c.name));
  setItemText(m_customIndex, UiText("ColourNames", "Custom", QStringLiteral("Custom...")));
}

quint32 TColorBox::Selected() const { return m_selected; }

void TColorBox::SetSelected(quint32 color) {
  int index = IndexOf(color);
  if (index < 0) index = AddColor(color, nameOf(color));
  m_selected = color;
  setCurrentIndex(index);
}

int TColorBox::IndexOf(quint32 color) const {
  // "Custom..." carries no colour, and its empty data would read as 0, the value of black.
  for (int i = 0; i < count(); ++i)
    if (i != m_customIndex && itemData(i).toUInt() == color) return i;
  return -1;
}

// Entries of colours outside the list go just before "Custom...".
int TColorBox::AddColor(quint32 color, const QString &name) {
  QPixmap swatch(iconSize());
  swatch.fill(ColorOfOption(color));
  // The new row takes the place of "Custom...", which moves down one; the increment keeps
  // m_customIndex on it.
  const int at = m_customIndex < 0 ? count() : m_customIndex++;
  insertItem(at, QIcon(swatch), name, QVariant::fromValue(color));
  return at;
}

void TColorBox::ItemActivated(int index) {
  quint32 color = m_selected;
  if (index != m_customIndex)
    color = itemData(index).toUInt();
  else if (!m_chooser || !m_chooser(this, color))
    color = m_selected;
  const bool changed = color != m_selected;
  // Needed after a cancelled dialog as well: it moves the box from "Custom..." back to the row of
  // the old colour.
  SetSelected(color);
  if (changed) emit colorChanged();
}

#include "moc_TColorBox.cpp"
