/*
 * Fills the note window's colour panel with a row of small colour buttons and a "+" button that
 * opens an editor for the list. The colour strings are the one source: the constructor starts from
 * the defaults, lets the settings replace them, then builds the buttons, and a later SetColors
 * rebuilds them. A click looks its colour up by index and hands it, without the high byte, to the
 * callback given at construction. Edits live in memory until FormCloseQuery writes them to the
 * settings file.
 */
#include "notes/TFmNoteFontBar.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

const char *const kFontBarSection = "FmNoteFontBar";
constexpr int kButtonSize = 20;

// The low byte is red and the third is blue, the reverse of Qt's #rrggbb: 0x0000FF gives pure red.
// Bits above 24 are ignored.
QColor qColorOf(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The square of the button's colour; white is drawn red, as white on the bar
// could not be seen.
QIcon glyphOf(quint32 bgr) {
  QPixmap glyph(16, 16);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  // The high byte is masked first, so white is recognised whatever that byte holds.
  const QColor color = (bgr & 0xFFFFFF) == 0xFFFFFF ? QColor(Qt::red) : qColorOf(bgr);
  painter.fillRect(QRect(QPoint(3, 3), QPoint(11, 11)), color);
  return QIcon(glyph);
}

// Our colour-list editor: the colours as a list, add through the colour
// dialog, remove, move up and down.
QStringList editColors(QWidget *parent, const QStringList &colors) {
  // The list widget holds the working copy, so Cancel can return the caller's strings untouched.
  QDialog dialog(parent);
  dialog.setObjectName("FmColorListEditor");
  dialog.setWindowTitle(QStringLiteral("Colours"));
  auto *list = new QListWidget(&dialog);
  const auto addItem = [list](quint32 bgr) {
    auto *item = new QListWidgetItem(glyphOf(bgr), qColorOf(bgr).name(), list);
    item->setData(Qt::UserRole, bgr);
  };
  for (const QString &line : colors) addItem(TFmNoteFontBar::ColorOfLine(line));
  auto *add = new QPushButton(QStringLiteral("Add..."), &dialog);
  add->setObjectName("btnAdd");
  auto *remove = new QPushButton(QStringLiteral("Remove"), &dialog);
  remove->setObjectName("btnRemove");
  auto *up = new QPushButton(QStringLiteral("Up"), &dialog);
  up->setObjectName("btnUp");
  auto *down = new QPushButton(QStringLiteral("Down"), &dialog);
  down->setObjectName("btnDown");
  QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
    const QColor c = QColorDialog::getColor(Qt::black, &dialog);
    if (c.isValid()) addItem(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16);
  });
  // With no row selected, currentRow is -1 and takeItem gives null, which delete accepts.
  QObject::connect(remove, &QPushButton::clicked, &dialog,
                   [list] { delete list->takeItem(list->currentRow()); });
  const auto move = [list](int step) {
    const int row = list->currentRow();
    if (row < 0 || row + step < 0 || row + step >= list->count()) return;
    // The target index counts rows after the removal: moving row 2 down takes it out, the old row
    // 3 becomes row 2, and inserting at 3 puts the item behind it.
    list->insertItem(row + step, list->takeItem(row));
    list->setCurrentRow(row + step);
  };
  QObject::connect(up, &QPushButton::clicked, &dialog, [move] { move(-1); });
  QObject::connect(down, &QPushButton::clicked, &dialog, [move] { move(1); });
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto *side = new QVBoxLayout;
  for (QPushButton *b : {add, remove, up, down}) side->addWidget(b);
  side->addStretch();
  auto *row = new QHBoxLayout;
  row->addWidget(list, 1);
  row->addLayout(side);
  auto *layout = new QVBoxLayout(&dialog);
  layout->addLayout(row);
  layout->addWidget(buttons);
  ApplyLangToForm(&dialog);
  if (dialog.exec() != QDialog::Accepted) return colors;
  QStringList out;
  // Each line gets the high byte 0x04, whatever it had before: red 0x0000FF becomes 67109119.
  for (int i = 0; i < list->count(); ++i)
    out << QString::number(0x04000000u | list->item(i)->data(Qt::UserRole).toUInt());
  return out;
}

TFmNoteFontBar::ColorEditor &colorEditor() {
  static TFmNoteFontBar::ColorEditor editor = editColors;
  return editor;
}

}  // namespace

const QStringList TFmNoteFontBar::kDefaultColors{"82902015", "67108864", "83820544", "67109119",
                                                 "83820544", "67174399", "82889382", "75530240"};

TFmNoteFontBar::TFmNoteFontBar(QWidget *pnlClbtn, std::function<void(quint32)> apply)
    : m_panel(pnlClbtn), m_apply(std::move(apply)), m_colors(kDefaultColors) {
  setObjectName("FmNoteFontBar");
  btnAddColor = new QToolButton(m_panel);
  btnAddColor->setObjectName("btnAddColor");
  btnAddColor->setText(QStringLiteral("+"));
  btnAddColor->setToolTip(QStringLiteral("text colour"));
  connect(btnAddColor, &QToolButton::clicked, this, &TFmNoteFontBar::btnAddColorClick);
  if (!m_panel->layout()) {
    auto *layout = new QHBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
  }
  // The add button and the layout must exist by now, as BuildButtons uses both unchecked. Loading
  // comes first so that the buttons are built once, from the final list.
  LoadSettings();
  BuildButtons();
}

// Text that is no number parses as 0 and so gives black; 67109119 is 0x040000FF and gives 0xFF,
// red.
quint32 TFmNoteFontBar::ColorOfLine(const QString &line) {
  return quint32(line.trimmed().toLongLong()) & 0xFFFFFF;
}

void TFmNoteFontBar::SetColors(const QStringList &colors) {
  m_colors = colors;
  BuildButtons();
}

void TFmNoteFontBar::BuildButtons() {
  if (m_colors.isEmpty()) {
    qDeleteAll(m_buttons);
    m_buttons.clear();
    return;
  }
  while (m_buttons.size() > m_colors.size()) delete m_buttons.takeLast();
  QLayout *layout = m_panel->layout();
  // Buttons are reused and only the missing ones made. Surplus ones go from the end, so the index
  // caught by each click handler stays that of its button.
  for (int i = int(m_buttons.size()); i < m_colors.size(); ++i) {
    auto *button = new QToolButton(m_panel);
    button->setObjectName(QStringLiteral("btncl_%1").arg(i));
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    connect(button, &QToolButton::clicked, this, [this, i] { btnCl_baseClick(i); });
    m_buttons.append(button);
  }
  // Taken out here and put back after the loop, so the add button stays behind the last colour.
  layout->removeWidget(btnAddColor);
  for (int i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i]->setIcon(glyphOf(ColorOfLine(m_colors[i])));
    layout->addWidget(m_buttons[i]);
    QCoreApplication::processEvents();
  }
  layout->addWidget(btnAddColor);
}

void TFmNoteFontBar::btnCl_baseClick(int index) {
  if (index >= 0 && index < m_colors.size() && m_apply) m_apply(ColorOfLine(m_colors[index]));
}

void TFmNoteFontBar::btnAddColorClick() { SetColors(colorEditor()(m_panel, m_colors)); }

void TFmNoteFontBar::SetColorEditor(ColorEditor editor) {
  // An empty function brings back the built-in editor.
  colorEditor() = editor ? std::move(editor) : ColorEditor(editColors);
}

// An empty value means no colours; a damaged one gives the default colours.
void TFmNoteFontBar::LoadSettings() {
  if (SetsIniFile.isEmpty()) return;
  TIniFile ini(SetsIniFile);
  const QString stored = ini.ReadString(kFontBarSection, "Molines", m_colors.join('!'));
  QStringList colors;
  for (const QString &line : stored.split('!', Qt::SkipEmptyParts)) {
    bool number = false;
    line.trimmed().toLongLong(&number);
    // One bad entry rejects the whole list, even after good ones: "67108864!x" gives the defaults.
    if (!number) {
      qWarning().noquote() << "damaged colour list in sets.ini, defaults used:" << stored;
      m_colors = kDefaultColors;
      return;
    }
    colors << line.trimmed();
  }
  m_colors = colors;
}

void TFmNoteFontBar::FormCloseQuery() {
  if (SetsIniFile.isEmpty()) return;
  // An EIniFileException ends here as a log line, so such a failed write does not reach the
  // caller.
  try {
    TIniFile ini(SetsIniFile);
    ini.WriteString(kFontBarSection, "Molines", m_colors.join('!'));
  } catch (const EIniFileException &e) {
    qWarning("colour bar settings not saved: %s", e.what());
  }
}
