/*
 * Loads an LRC file into an editor, colours its lines by length, follows the player with a mark
 * and writes the edited lines back. LoadCurrentLrc fills the editor through m_text, then Colour
 * drops blank lines and rebuilds m_times, whose index is the editor's block number. An edit only
 * sets m_changed; the next Tick or seek rebuilds the times before using them. m_fileName decides
 * whether the timer may start, so a load sets it before Colour and a close clears it. Loading,
 * colouring, writing and closing stop the timer first.
 */
#include "tools/lrctrim/TFmtool_EmptyLrcTrimer.h"

#include "foundation/FileUtils.h"
#include "foundation/FormPlace.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "tools/lrctrim/ILrcTrimmerHost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char kTrimmerSection[] = "Fmtool_EmptyLrcTrimer";
const char kLrcSaveFilter[] = "*.lrc|*.lrc|*.*|*.*";
constexpr quint32 kTrimmerRed = 0x0000FF;  // 0x00BBGGRR
constexpr quint32 kTrimmerBlue = 0xFF0000;

struct TrimmerColour {
  quint32 value;
  const char *name;
};

constexpr TrimmerColour kTrimmerColours[] = {
    {0x0000FF, "Red"},    {0xFF0000, "Blue"},  {0x008000, "Green"},  {0xFF00FF, "Fuchsia"},
    {0x000080, "Maroon"}, {0x800000, "Navy"},  {0x800080, "Purple"}, {0x808000, "Teal"},
    {0x008080, "Olive"},  {0x000000, "Black"}, {0x808080, "Gray"},
};

// Red sits in the lowest byte: 0x000080 gives (128, 0, 0), which is the Maroon entry above.
QColor fromColourValue(quint32 value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QIcon swatch(quint32 value) {
  QPixmap pixmap(14, 14);
  pixmap.fill(fromColourValue(value));
  return QIcon(pixmap);
}

// A colour list carrying each colour's value; a stored colour not in it gets an entry of its own.
void fillColourBox(QComboBox &box) {
  for (const TrimmerColour &colour : kTrimmerColours)
    box.addItem(swatch(colour.value), ColourName(colour.name), colour.value);
}

// The listed colours come first, in list order; an entry of another colour
// keeps its name.
void nameColours(QComboBox &box) {
  // Relies on fillColourBox having added the list first, in this order, so a custom entry at index
  // 11 or later is not renamed.
  int index = 0;
  for (const TrimmerColour &colour : kTrimmerColours)
    box.setItemText(index++, ColourName(colour.name));
}

void selectColour(QComboBox &box, quint32 value) {
  int index = box.findData(value);
  if (index < 0) {
    box.addItem(swatch(value), QStringLiteral("Custom"), value);
    index = box.count() - 1;
  }
  box.setCurrentIndex(index);
}

quint32 colourOf(const QComboBox &box) { return box.currentData().toUInt(); }

qint32 secondsToMs(double seconds) { return qint32(std::lround(seconds * 1000)); }

}  // namespace

TFmtool_EmptyLrcTrimer::TFmtool_EmptyLrcTrimer(ILrcTrimmerHost &host, QWidget *parent)
    : QWidget(parent, Qt::Tool),
      BtnRunLoadLrc(new QPushButton(QStringLiteral("Load"), this)),
      btnRefresh(new QPushButton(QStringLiteral("refresh"), this)),
      btnSave(new QPushButton(QStringLiteral("save"), this)),
      btnSaveas(new QPushButton(QStringLiteral("save as"), this)),
      ckbCombineShort(new QCheckBox(QStringLiteral("合併到前一句，如果句子短於"), this)),
      SpinCombineShort(new QSpinBox(this)),
      spinDurMin1(new QDoubleSpinBox(this)),
      Cbxmin1(new QComboBox(this)),
      spinDurMax1(new QDoubleSpinBox(this)),
      CbxMax1(new QComboBox(this)),
      rhLrc(new QPlainTextEdit(this)),
      m_host(host),
      m_timer(new QTimer(this)),
      m_playMark(new QLabel(QStringLiteral("*"), rhLrc->viewport())) {
  setObjectName(QLatin1String(kTrimmerSection));
  setWindowTitle(QStringLiteral("lrc 字幕裁剪器。( 合併太短句，切割太長句 )"));
  for (auto [widget, name] : std::initializer_list<std::pair<QObject *, const char *>>{
           {BtnRunLoadLrc, "BtnRunLoadLrc"},
           {btnRefresh, "btnRefresh"},
           {btnSave, "btnSave"},
           {btnSaveas, "btnSaveas"},
           {ckbCombineShort, "ckbCombineShort"},
           {SpinCombineShort, "SpinCombineShort"},
           {spinDurMin1, "spinDurMin1"},
           {Cbxmin1, "Cbxmin1"},
           {spinDurMax1, "spinDurMax1"},
           {CbxMax1, "CbxMax1"},
           {rhLrc, "rhLrc"}})
    widget->setObjectName(QLatin1String(name));
  rhLrc->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_playMark->setAutoFillBackground(true);
  m_playMark->setStyleSheet(QStringLiteral("background: red;"));
  m_playMark->hide();
  auto *layout = new QVBoxLayout(this);
  // makeOptions sets the spin ranges and fills the colour boxes, so it has to run before
  // loadSettings: a QSpinBox starts with a maximum of 99 and would cut 1000 down to it.
  layout->addWidget(makeOptions());
  layout->addWidget(rhLrc, 1);
  resize(560, 520);
  loadSettings();
  m_timer->setInterval(kTickMs);
  connect(m_timer, &QTimer::timeout, this, &TFmtool_EmptyLrcTrimer::Tick);
  connect(BtnRunLoadLrc, &QPushButton::clicked, this, &TFmtool_EmptyLrcTrimer::LoadCurrentLrc);
  connect(btnRefresh, &QPushButton::clicked, this, &TFmtool_EmptyLrcTrimer::Colour);
  connect(btnSave, &QPushButton::clicked, this, &TFmtool_EmptyLrcTrimer::Save);
  connect(btnSaveas, &QPushButton::clicked, this, &TFmtool_EmptyLrcTrimer::SaveAs);
  // Format changes raise this signal as well, which is why Colour clears the flag when it is done.
  connect(rhLrc->document(), &QTextDocument::contentsChanged, this, [this] { m_changed = true; });
  rhLrc->viewport()->installEventFilter(this);
  connect(rhLrc->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (m_markedLine >= 0) markLine(m_markedLine);  // the mark stays on its line
  });
  SaveLoadFormPlace(this, false);
}

TFmtool_EmptyLrcTrimer::~TFmtool_EmptyLrcTrimer() { m_timer->stop(); }

void TFmtool_EmptyLrcTrimer::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LanguageChange)
    for (QComboBox *box : {Cbxmin1, CbxMax1}) nameColours(*box);
  QWidget::changeEvent(event);
}

QWidget *TFmtool_EmptyLrcTrimer::makeOptions() {
  auto *options = new QWidget(this);
  auto *grid = new QGridLayout(options);
  grid->setContentsMargins(0, 0, 0, 0);
  SpinCombineShort->setRange(0, 600000);
  SpinCombineShort->setSingleStep(100);
  for (QDoubleSpinBox *spin : {spinDurMin1, spinDurMax1}) {
    spin->setRange(0, 3600);
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
  }
  fillColourBox(*Cbxmin1);
  fillColourBox(*CbxMax1);
  grid->addWidget(ckbCombineShort, 0, 0, 1, 2);
  grid->addWidget(SpinCombineShort, 0, 2);
  const auto label = [options](const QString &text, const char *name) {
    auto *made = new QLabel(text, options);
    made->setObjectName(QLatin1String(name));
    return made;
  };
  grid->addWidget(label(QStringLiteral(" millisecond  "), "LbMs"), 0, 3);
  grid->addWidget(label(QStringLiteral(" 句子長度< "), "LbShort"), 1, 0);
  grid->addWidget(spinDurMin1, 1, 1);
  grid->addWidget(label(QStringLiteral("seconds ,"), "LbSec1"), 1, 2);
  grid->addWidget(label(QStringLiteral("    顯示為 "), "LbShowAs1"), 1, 3);
  grid->addWidget(Cbxmin1, 1, 4);
  grid->addWidget(label(QStringLiteral(" 句子長度> "), "LbLong"), 2, 0);
  grid->addWidget(spinDurMax1, 2, 1);
  grid->addWidget(label(QStringLiteral("seconds ,"), "LbSec2"), 2, 2);
  grid->addWidget(label(QStringLiteral("    顯示為 "), "LbShowAs2"), 2, 3);
  grid->addWidget(CbxMax1, 2, 4);
  auto *buttons = new QHBoxLayout;
  for (QPushButton *button : {BtnRunLoadLrc, btnRefresh, btnSave, btnSaveas})
    buttons->addWidget(button);
  buttons->addStretch();
  grid->addLayout(buttons, 3, 0, 1, 5);
  grid->setColumnStretch(5, 1);
  return options;
}

void TFmtool_EmptyLrcTrimer::loadSettings() {
  ckbCombineShort->setChecked(true);
  SpinCombineShort->setValue(1000);
  spinDurMin1->setValue(1.5);
  spinDurMax1->setValue(10);
  quint32 shortColour = kTrimmerRed, longColour = kTrimmerBlue;
  // The values set above stand when no settings file is named; they match the defaults passed
  // below.
  if (!SetsIniFile.isEmpty()) {
    TIniFile ini(SetsIniFile);
    const QString s = QLatin1String(kTrimmerSection);
    SpinCombineShort->setValue(ini.ReadInteger(s, "SpinCombineShort.Value", 1000));
    spinDurMax1->setValue(ini.ReadFloat(s, "spinDurMax1.Value", 10));
    spinDurMin1->setValue(ini.ReadFloat(s, "spinDurMin1.Value", 1.5));
    longColour = quint32(ini.ReadInteger(s, "CbxMax1.ColorValue", int(kTrimmerBlue)));
    shortColour = quint32(ini.ReadInteger(s, "Cbxmin1.ColorValue", int(kTrimmerRed)));
    ckbCombineShort->setChecked(ini.ReadBool(s, "ckbCombineShort.Checked", true));
  }
  selectColour(*Cbxmin1, shortColour);
  selectColour(*CbxMax1, longColour);
}

void TFmtool_EmptyLrcTrimer::saveSettings() {
  SaveLoadFormPlace(this, true);
  if (SetsIniFile.isEmpty()) return;
  // A failed write is only logged, so closing the window goes on.
  try {
    TIniFile ini(SetsIniFile);
    const QString s = QLatin1String(kTrimmerSection);
    ini.WriteInteger(s, "SpinCombineShort.Value", SpinCombineShort->value());
    ini.WriteFloat(s, "spinDurMax1.Value", spinDurMax1->value());
    ini.WriteFloat(s, "spinDurMin1.Value", spinDurMin1->value());
    ini.WriteInteger(s, "CbxMax1.ColorValue", int(colourOf(*CbxMax1)));
    ini.WriteInteger(s, "Cbxmin1.ColorValue", int(colourOf(*Cbxmin1)));
    ini.WriteBool(s, "ckbCombineShort.Checked", ckbCombineShort->isChecked());
  } catch (const EIniFileException &e) {
    qWarning("LRC trimmer settings not saved: %s", e.what());
  }
}

QStringList TFmtool_EmptyLrcTrimer::Lines() const {
  QStringList lines;
  for (QTextBlock block = rhLrc->document()->begin(); block.isValid(); block = block.next())
    lines << block.text();
  return lines;
}

bool TFmtool_EmptyLrcTrimer::TimerRunning() const { return m_timer->isActive(); }

void TFmtool_EmptyLrcTrimer::startTimer() {
  // No file, no ticks: after a failed load or a close the timer stays off.
  if (!m_fileName.isEmpty()) m_timer->start();
}

void TFmtool_EmptyLrcTrimer::LoadCurrentLrc() {
  // Everything of the old file goes before the new one is asked for, so a missing or unreadable
  // file leaves an empty editor with no times and no mark.
  m_timer->stop();
  setWindowTitle(QString());
  rhLrc->clear();
  m_times.clear();
  m_fileName.clear();
  m_markedLine = -1;
  m_playMark->hide();
  // 0 turns merging off; with the default settings rows shorter than 1000 ms are merged.
  const qint32 mergeMs = ckbCombineShort->isChecked() ? SpinCombineShort->value() : 0;
  const QString path = m_host.CurrentLrcFile();
  if (path.isEmpty()) return;
  QString error;
  if (!m_text.Load(path, mergeMs, &error)) {
    QzMessageBox(error);
    return;
  }
  rhLrc->setPlainText(m_text.Lines().join(QLatin1Char('\n')));
  // The name is set only after a successful load, and before Colour, whose timer start depends on
  // it.
  m_fileName = path;
  Colour();
  setWindowTitle(path);
  // Starting from the present position means the line already playing gets no mark; the first mark
  // comes when the position next enters a line.
  m_previousMs = m_host.PlayPositionMs();
  startTimer();
}

void TFmtool_EmptyLrcTrimer::rebuildTimes() {
  m_times = TLrcTrimmerText::LineTimes(Lines());
  m_changed = false;
}

void TFmtool_EmptyLrcTrimer::removeBlankLines() {
  QTextDocument *document = rhLrc->document();
  // Going upwards keeps the numbers of the lines still to be checked valid. The last remaining
  // block stays even if blank, since a document can't have none.
  for (int i = document->blockCount() - 1; i >= 0 && document->blockCount() > 1; --i) {
    const QTextBlock block = document->findBlockByNumber(i);
    if (!block.text().trimmed().isEmpty()) continue;
    // The line goes with the break before it (the first line: with the break after it).
    QTextCursor cursor(document);
    // In "ab", "", "cd" the blank block starts at 3 with length 1, so 2 to 3 is removed and "cd"
    // follows "ab". block.length() counts the break, hence the -1 at the end.
    cursor.setPosition(i > 0 ? block.position() - 1 : 0);
    cursor.setPosition(i > 0 ? block.position() + block.length() - 1 : block.length(),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
}

void TFmtool_EmptyLrcTrimer::colourLines() {
  QTextCursor all(rhLrc->document());
  all.select(QTextCursor::Document);
  all.setCharFormat(QTextCharFormat());  // colours of lines that no longer qualify go
  // lengths[i] belongs to block i only while m_times is fresh, so Colour calls rebuildTimes first.
  const QList<TLrcTrimmerText::TLength> lengths = TLrcTrimmerText::LineLengths(
      m_times, secondsToMs(spinDurMin1->value()), secondsToMs(spinDurMax1->value()));
  for (int i = 0; i < lengths.size(); ++i) {
    if (lengths[i] == TLrcTrimmerText::TLength::Normal) continue;
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(fromColourValue(
        colourOf(lengths[i] == TLrcTrimmerText::TLength::Short ? *Cbxmin1 : *CbxMax1)));
    QTextCursor line(rhLrc->document()->findBlockByNumber(i));
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    line.setCharFormat(format);
  }
}

void TFmtool_EmptyLrcTrimer::Colour() {
  const bool running = m_timer->isActive();
  m_timer->stop();
  // Removing and formatting lines work on other cursors; the user's caret and selection are kept
  // as plain offsets and put back after.
  const QTextCursor kept = rhLrc->textCursor();
  const int anchor = kept.anchor(), position = kept.position();
  removeBlankLines();
  rebuildTimes();
  colourLines();
  m_changed = false;  // colours are no edit: the times stand
  QTextCursor restored(rhLrc->document());
  // characterCount includes the closing paragraph separator, so the last valid offset is one less.
  // Offsets beyond a text that shrank are cut to it; setting the anchor before the position keeps
  // the selection's direction.
  const int end = rhLrc->document()->characterCount() - 1;
  restored.setPosition(qMin(anchor, end));
  restored.setPosition(qMin(position, end), QTextCursor::KeepAnchor);
  rhLrc->setTextCursor(restored);
  rhLrc->viewport()->update();
  // startTimer checks the name itself, so a refresh with a file open starts the ticks even if they
  // were stopped.
  if (running || !m_fileName.isEmpty()) startTimer();
}

void TFmtool_EmptyLrcTrimer::Tick() {
  // A tick that arrives while another is still at work is dropped.
  BusyGuard tick(m_tickBusy);
  if (!tick) return;
  // After an edit the line numbers in m_times may be off, so the times are read again before the
  // lookup.
  if (m_changed) rebuildTimes();
  const qint32 position = m_host.PlayPositionMs();
  const int line = TLrcTrimmerText::LineToMark(m_times, m_previousMs, position);
  if (line >= 0) markLine(line);
  // Updated whether or not a line was marked, so the next tick compares with the position seen
  // here.
  m_previousMs = position;
}

void TFmtool_EmptyLrcTrimer::markLine(int line) {
  // The scroll handler can pass a line number from before an edit that shortened the text.
  if (line >= rhLrc->document()->blockCount()) return;
  m_markedLine = line;
  const QTextBlock block = rhLrc->document()->findBlockByNumber(line);
  const QRect rect = rhLrc->cursorRect(QTextCursor(block));
  m_playMark->setFont(rhLrc->font());
  m_playMark->adjustSize();
  // A line scrolled out of sight only hides the label; m_markedLine is kept, so scrolling back
  // shows it again.
  const bool visible = rect.top() >= 0 && rect.top() < rhLrc->viewport()->height();
  m_playMark->move(0, rect.top());
  m_playMark->setVisible(visible);
  m_playMark->raise();
}

void TFmtool_EmptyLrcTrimer::SeekToCaretLine() {
  if (m_changed) rebuildTimes();
  const int line = rhLrc->textCursor().blockNumber();
  // A line without a readable time holds -1 and gives nowhere to seek.
  if (line >= m_times.size() || m_times[line] < 0) return;
  m_host.GotoTime(m_times[line]);
  // Makes the clicked line count as already entered, so a tick at that time doesn't mark it a
  // second time.
  m_previousMs = m_times[line];
  markLine(line);
}

bool TFmtool_EmptyLrcTrimer::eventFilter(QObject *watched, QEvent *event) {
  // The filter sees the release before the editor does. The zero timer puts the seek after that
  // event, when the caret is settled.
  if (watched == rhLrc->viewport() && event->type() == QEvent::MouseButtonRelease)
    QTimer::singleShot(0, this, &TFmtool_EmptyLrcTrimer::SeekToCaretLine);
  return QWidget::eventFilter(watched, event);
}

bool TFmtool_EmptyLrcTrimer::writeTo(const QString &path) {
  // No ticks run while the file is written or the error box is open; they resume only if they were
  // running.
  const bool running = m_timer->isActive();
  m_timer->stop();
  QString error;
  const bool saved = m_text.Save(Lines(), path, &error);
  if (!saved) QzMessageBox(error);
  if (running) startTimer();
  return saved;
}

void TFmtool_EmptyLrcTrimer::Save() {
  if (m_fileName.isEmpty()) {
    SaveAs();
    return;
  }
  writeTo(m_fileName);
}

void TFmtool_EmptyLrcTrimer::SaveAs() {
  const QFileInfo info(m_fileName);
  QString path =
      m_host.AskSaveFileName(info.absolutePath(), info.fileName(), QLatin1String(kLrcSaveFilter));
  if (path.isEmpty()) return;
  const QString chosen = path;
  // A name without an extension gets one, "song" becoming "song.lrc". That name may belong to a
  // file other than the one chosen in the dialog, so both go to MayReplaceExtendedName.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".lrc");
  if (!MayReplaceExtendedName(chosen, path)) return;
  // A failed write leaves the editor tied to its old file.
  if (writeTo(path)) {
    m_fileName = path;
    setWindowTitle(path);
  }
}

void TFmtool_EmptyLrcTrimer::closeEvent(QCloseEvent *event) {
  m_timer->stop();
  saveSettings();
  // The window object outlives a close, so the text, times and name are dropped here and the next
  // showing starts empty.
  rhLrc->clear();
  m_times.clear();
  m_fileName.clear();
  m_markedLine = -1;
  m_playMark->hide();
  QWidget::closeEvent(event);
}
