/*
 * Lets the user pick word lists on two sides, compares them, and shows the outcome as four
 * coloured text boxes, rows of counts and percentages, and a pie chart. Construction builds the
 * controls, then lists the files. A press of the compare button reads the selected files afresh,
 * has WordTableCompare mark the words of the left table, and passes those marks on to the boxes,
 * the numbers and the chart. A row number in either list is an index into m_files, so ListFiles
 * replaces the lists and m_files together.
 */
#include "dictionary/panes/TFmDict_wdTbCompare.h"

#include "dictionary/panes/NamedControl.h"

#include "dictionary/engine/TirregularTb.h"
#include "dictionary/panes/FilterTables.h"
#include "foundation/FileUtils.h"
#include "foundation/LongOperation.h"
#include "foundation/UiLanguage.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RichEditView.h"
#include "platform/richedit/RtfReader.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char kCompareSection[] = "FmDict_wdTbCompare";

// Pads each cell to 12 characters, so "exact" gets 7 spaces after it. A longer cell is not cut and
// would push the ones after it out of line.
QString panels(const QStringList &cells) {
  QString line;
  for (const QString &cell : cells) line += cell.leftJustified(12, u' ');
  return line;
}

}  // namespace

TFmDict_wdTbCompare::TFmDict_wdTbCompare(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FmDict_wdTbCompare"));
  setWindowTitle(QStringLiteral("word tables analyser  單字表關係分析器"));
  // Left open, this window doesn't keep the application running once the others are closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(980, 640);
  TirregularTb::ReloadShared();
  // Must come before ListFiles, which fills the two lists and the guide label created here.
  BuildControls();
  ListFiles();
  ApplyLangToForm(this);
}

TFmDict_wdTbCompare::~TFmDict_wdTbCompare() = default;

void TFmDict_wdTbCompare::BuildControls() {
  lbsrc1 = new QListWidget(this);
  lbsrc1->setObjectName(QStringLiteral("lbsrc1"));
  lbsrc2 = new QListWidget(this);
  lbsrc2->setObjectName(QStringLiteral("lbsrc2"));
  for (QListWidget *l : {lbsrc1, lbsrc2}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  btnCompare = named<QPushButton>("btnCompare", "compare", this);
  btnRefreshFiles = named<QPushButton>("btnRefreshFiles", "refresh files", this);
  CBoxIrregular = named<QCheckBox>("CBoxIrregular", "Irregular", this);
  cboxSimilar = named<QCheckBox>("cboxSimilar", "similar", this);
  ckbNoPhrase = named<QCheckBox>("ckbNoPhrase", "no phrases", this);
  for (QCheckBox *c : {CBoxIrregular, cboxSimilar, ckbNoPhrase}) c->setChecked(true);
  lbGuide = named<QLabel>("lbGuide", QString(), this);
  lbGuide->setWordWrap(true);
  // Lets the folder paths that ShowGuide puts here be copied with the mouse.
  lbGuide->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lbtb1 = named<QLabel>("lbtb1", "0", this);
  lbTb2 = named<QLabel>("lbTb2", "0", this);
  // The empty first cell stands above the row marks " C " and " % ". The other four must keep the
  // order of `values` in ShowCounts.
  barTitle = named<QLabel>("barTitle", panels({"", "exact", "simil", "ex + sim", "nofound"}), this);
  barInfo = named<QLabel>("barInfo", QString(), this);
  barPercent = named<QLabel>("barPercent", QString(), this);
  // The padding done by panels() lines up only in a fixed-width font, so the three bars share one.
  QFont mono(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  for (QLabel *l : {barTitle, barInfo, barPercent}) l->setFont(mono);
  chartView = new QChartView(this);
  chartView->setObjectName(QStringLiteral("chartView"));
  chartView->setRenderHint(QPainter::Antialiasing);

  auto *lists = new QGridLayout();
  lists->addWidget(lbtb1, 0, 0);
  lists->addWidget(lbTb2, 0, 1);
  lists->addWidget(lbsrc1, 1, 0);
  lists->addWidget(lbsrc2, 1, 1);
  auto *buttons = new QHBoxLayout();
  for (QWidget *w : std::initializer_list<QWidget *>{btnCompare, btnRefreshFiles, CBoxIrregular,
                                                     cboxSimilar, ckbNoPhrase})
    buttons->addWidget(w);
  buttons->addStretch(1);
  auto *boxes = new QHBoxLayout();
  for (size_t i = 0; i < m_boxes.size(); ++i) {
    m_boxes[i] = new RichDocument(this);
    m_views[i] = new RichEditView(m_boxes[i], this);
    // Object names count from 1 but BoxText counts from 0: rhBox2 shows box 1, the exact matches.
    m_views[i]->setObjectName(QStringLiteral("rhBox%1").arg(i + 1));
    m_views[i]->setReadOnly(true);
    boxes->addWidget(m_views[i]);
  }
  auto *left = new QVBoxLayout();
  left->addWidget(lbGuide);
  left->addLayout(lists, 1);
  left->addLayout(buttons);
  left->addWidget(barTitle);
  left->addWidget(barInfo);
  left->addWidget(barPercent);
  auto *top = new QHBoxLayout();
  top->addLayout(left, 3);
  top->addWidget(chartView, 2);
  auto *all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(boxes, 1);

  connect(btnCompare, &QPushButton::clicked, this, &TFmDict_wdTbCompare::btnCompareClick);
  connect(btnRefreshFiles, &QPushButton::clicked, this, &TFmDict_wdTbCompare::btnRefreshFilesClick);
}

void TFmDict_wdTbCompare::ListFiles() {
  QStringList files;
  for (const QString &folder : {FilterTableFolder(true), FilterTableFolder(false)}) {
    QStringList found;
    ListFilesOfMask(folder + "*.txt", found);
    files += found;
  }
  // Sorts by whole path, while the lists show bare file names. Files of the same name in two
  // folders therefore look alike and differ only by their row.
  std::sort(files.begin(), files.end());
  // Row i of both lists must stay m_files[i], because SelectedFiles turns rows back into paths
  // that way.
  m_files = files;
  for (QListWidget *list : {lbsrc1, lbsrc2}) {
    list->clear();
    for (const QString &file : files) list->addItem(FileNameOf(file));
    // Also selects the row, so each side has a list chosen before the user touches anything.
    if (list->count() > 0) list->setCurrentRow(0);
  }
  ShowGuide();
}

// Explains how to compare when lists exist, and otherwise names the two folders searched. It goes
// by m_files, so ListFiles sets that first.
void TFmDict_wdTbCompare::ShowGuide() {
  if (!m_files.isEmpty()) {
    lbGuide->setText(UiText(
        kCompareSection, "Text_Guide",
        QStringLiteral("Select word lists on each side (Ctrl or Shift for several) and press "
                       "Compare: the boxes below show which words of the left lists the right "
                       "lists hold as they are, only in another form, or not at all.")));
    return;
  }
  lbGuide->setText(UiText(kCompareSection, "Text_NoLists",
                          QStringLiteral("No word list was found. Put word lists (.txt files, one "
                                         "word a line) into one of these folders, then press "
                                         "Refresh files:")) +
                   '\n' + FilterTableFolder(true) + '\n' + FilterTableFolder(false));
}

void TFmDict_wdTbCompare::btnRefreshFilesClick() { ListFiles(); }

// Maps the selected rows to paths by position. The size check keeps a row without an entry in
// m_files from being read past its end.
QStringList TFmDict_wdTbCompare::SelectedFiles(const QListWidget *list) const {
  QStringList files;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected() && i < m_files.size()) files.append(m_files[i]);
  return files;
}

// Runs one comparison from the files and check boxes as they are at the click. A side without a
// selection changes only the guide text; the run goes on with an empty table. With nothing on the
// left, the boxes stay empty and the counts are 0; with nothing on the right, each left word
// counts as not found.
void TFmDict_wdTbCompare::btnCompareClick() {
  using namespace WordTableCompare;
  BusyCursorGuard hourglass;
  // Emptied first, so a box whose RTF can't be read below ends up blank instead of keeping the
  // previous result.
  for (RichDocument *box : m_boxes) box->clear();
  if (SelectedFiles(lbsrc1).isEmpty() || SelectedFiles(lbsrc2).isEmpty())
    lbGuide->setText(UiText(kCompareSection, "Text_SelectBoth",
                            QStringLiteral("Select at least one word list on each side, then "
                                           "press Compare.")));
  else
    ShowGuide();
  // Both tables are complete before Compare starts pumping messages, so a change of selection
  // during the run doesn't affect it.
  const TWordTable table1 = LoadTables(SelectedFiles(lbsrc1), ckbNoPhrase->isChecked());
  const TWordTable table2 = LoadTables(SelectedFiles(lbsrc2), ckbNoPhrase->isChecked());
  // The progress display overwrites the window title, so it is kept here and put back after the
  // run.
  const QString title = windowTitle();
  const QList<Match> matches =
      Compare(table1, table2, cboxSimilar->isChecked(), CBoxIrregular->isChecked(),
              [this](int pos, int count) {
                // Updates at 0, 100, 200 and so on. Compare makes two passes, so the numbers run
                // up once for the right table and then again for the left one.
                if (pos % 100 != 0) return;
                setWindowTitle(QStringLiteral("%1 / %2").arg(pos).arg(count));
                PumpMessagesThrottled();
              });
  setWindowTitle(title);
  // One RTF text per box, in BoxText's order. Each left word goes into the first and into exactly
  // one of the other three.
  std::array<QString, 4> lines;
  for (int i = 0; i < table1.Count(); ++i) {
    const QString line = RtfLine(table1.Word(i), matches[i]);
    lines[0] += line;
    lines[matches[i] == Match::Exact ? 1 : matches[i] == Match::Similar ? 2 : 3] += line;
  }
  for (size_t i = 0; i < m_boxes.size(); ++i) {
    RichFragment fragment;
    // toLatin1 loses nothing here, since RtfEscape has already turned the characters above 127
    // into ASCII escapes.
    if (RtfReader::read(RtfBox(lines[i]).toLatin1(), RichCharFormat(), &fragment, true))
      m_boxes[i]->setContent(fragment);
  }
  const Counts counts = CountMatches(matches);
  ShowCounts(counts, table1.Count(), table2.Count());
  DrawPie(counts);
}

QString TFmDict_wdTbCompare::BoxText(int box) const { return m_boxes[size_t(box)]->text(); }

// The counts are marks of left words, so the percentages are taken of table1; table2 gives only
// its size. With 3 left words, one exact, one similar and one not found, the row reads 33, 33, 66,
// 33: the joint share is worked out from 2 of 3, not added up from the rounded ones.
void TFmDict_wdTbCompare::ShowCounts(const WordTableCompare::Counts &counts, int table1,
                                     int table2) {
  using WordTableCompare::Percent;
  lbtb1->setText(QString::number(table1));
  lbTb2->setText(QString::number(table2));
  const int both = counts.exact + counts.similar;
  const QList<int> values{counts.exact, counts.similar, both, counts.noMatch};
  QStringList count{" C "}, percent{" % "};
  for (int v : values) {
    count.append(QString::number(v));
    percent.append(QString::number(Percent(v, table1)));
  }
  barInfo->setText(panels(count));
  barPercent->setText(panels(percent));
}

void TFmDict_wdTbCompare::DrawPie(const WordTableCompare::Counts &counts) {
  auto *series = new QPieSeries();
  const struct {
    const char *name;
    int count;
    QColor colour;
  } slices[] = {{"exact", counts.exact, Qt::white},
                {"simil", counts.similar, QColor(192, 220, 192)},
                {"no found", counts.noMatch, QColor(255, 0, 255)}};
  for (const auto &s : slices) {
    QPieSlice *slice = series->append(QString::fromLatin1(s.name), s.count);
    slice->setBrush(s.colour);
    slice->setBorderColor(Qt::darkGray);  // the white slice on a white chart
    // A slice of zero has no area, so its label would point at nothing.
    slice->setLabelVisible(s.count > 0);
  }
  auto *chart = new QChart();
  chart->addSeries(series);
  // Fetched before setChart, which hands the previous chart back to the caller. Without the
  // delete, each comparison would leave a chart behind.
  QChart *old = chartView->chart();
  chartView->setChart(chart);
  delete old;
}
