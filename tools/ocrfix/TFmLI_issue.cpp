#include "tools/ocrfix/TFmLI_issue.h"

#include "foundation/FormPlace.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/TextEncoding.h"
#include "tools/ocrfix/TLI_issueFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <tuple>

const QString TFmLI_issue::kCaption = QStringLiteral("將有問題的srt 拖曳進來 或 使用搜尋按鈕");
const QString TFmLI_issue::kDragHint =
    QStringLiteral("  drag srt files into this form   or \r\n use the \"Find\" button ! ");
const QString TFmLI_issue::kBracketQuestion =
    QStringLiteral("Are you sure you want to remove all words in bracket [] ? ");

#include <algorithm>

namespace {

// Serves as the ini section and as the window's object name; another value would leave stored
// rules unread.
const char kOcrSection[] = "FmLI_issue";
constexpr int kUnicodeRole = Qt::UserRole + 1;

QString joinedLines(const QStringList &lines) { return lines.join(QLatin1Char('\n')); }

// An empty box gives one empty line, not an empty list; parseRules skips such a line.
QStringList memoLines(const QPlainTextEdit *memo) {
  return memo->toPlainText().split(QLatin1Char('\n'));
}

// A string list as form storage keeps it: "<name>.Count" and "<name>.Item<i>".
QStringList readLines(TIniFile &ini, const char *name, const QStringList &fallback) {
  const QString section = QLatin1String(kOcrSection), key = QLatin1String(name);
  // -1 stands for a count that was never stored and brings the defaults; a stored 0 gives an empty
  // list.
  int count = ini.ReadInteger(section, key + QStringLiteral(".Count"), -1);
  if (count < 0) return fallback;
  // A damaged count must not loop past the items the section can hold.
  QStringList keys;
  ini.ReadSection(section, keys);
  const QString itemPrefix = key + QStringLiteral(".Item");
  const auto items = std::count_if(keys.cbegin(), keys.cend(), [&](const QString &k) {
    return k.startsWith(itemPrefix, Qt::CaseInsensitive);
  });
  // With a Count of 500 but three Item keys, three lines are read.
  count = std::min(count, int(items));
  QStringList lines;
  for (int i = 0; i < count; ++i)
    lines << ini.ReadString(section, key + QStringLiteral(".Item%1").arg(i), QString());
  return lines;
}

// Items past the new count are not erased: going from 12 lines to 10 leaves Item10 and Item11 in
// the section, and readLines stops before them because of Count.
void writeLines(TIniFile &ini, const char *name, const QStringList &lines) {
  const QString section = QLatin1String(kOcrSection), key = QLatin1String(name);
  ini.WriteInteger(section, key + QStringLiteral(".Count"), int(lines.size()));
  for (int i = 0; i < lines.size(); ++i)
    ini.WriteString(section, key + QStringLiteral(".Item%1").arg(i), lines[i]);
}

QPlainTextEdit *makeMemo(QWidget *parent, const char *name, bool readOnly) {
  auto *memo = new QPlainTextEdit(parent);
  memo->setObjectName(QLatin1String(name));
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setReadOnly(readOnly);
  // A capital I and a small l look alike in most proportional fonts.
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return memo;
}

}  // namespace

// The initializer list makes the widgets, and the two page builders only place them, so they must
// run after it. Layouts and the splitter give the widgets new parents, and Qt deletes them with
// the window.
TFmLI_issue::TFmLI_issue(QWidget *parent)
    : QWidget(parent, Qt::Window),
      mohead(makeMemo(this, "mohead", false)),
      Momid(makeMemo(this, "Momid", false)),
      MoEnd(makeMemo(this, "MoEnd", false)),
      edpunc(new QLineEdit(this)),
      edpath(new QLineEdit(this)),
      ckbSaveBackup(new QCheckBox(QStringLiteral("儲存原始檔作備份 "), this)),
      ckbBracket(new QCheckBox(QStringLiteral("同時移除 括號內表態文字 [ ] "), this)),
      btnFindAllTrouble(new QPushButton(QStringLiteral("搜尋有問題的srt"), this)),
      btnTransform(new QPushButton(QStringLiteral("開始轉換"), this)),
      pages(new QTabWidget(this)),
      clbTrouble(new QListWidget(this)),
      rhOriW(makeMemo(this, "rhOriW", true)),
      rhendW(makeMemo(this, "rhendW", true)),
      rhf(makeMemo(this, "rhf", true)),
      RhFEng(makeMemo(this, "RhFEng", true)) {
  setObjectName(QLatin1String(kOcrSection));
  setWindowTitle(kCaption);
  edpunc->setObjectName(QStringLiteral("edpunc"));
  edpath->setObjectName(QStringLiteral("edpath"));
  ckbSaveBackup->setObjectName(QStringLiteral("ckbSaveBackup"));
  ckbBracket->setObjectName(QStringLiteral("ckbBracket"));
  btnFindAllTrouble->setObjectName(QStringLiteral("btnFindAllTrouble"));
  btnTransform->setObjectName(QStringLiteral("btnTransform"));
  clbTrouble->setObjectName(QStringLiteral("clbTrouble"));
  // Hidden before makeTroublePage adds them: QSplitter keeps an explicitly hidden widget hidden,
  // so the reports hold text without taking room.
  rhf->hide();
  RhFEng->hide();
  ckbSaveBackup->setChecked(true);
  auto *top = new QHBoxLayout;
  top->addWidget(edpath, 1);
  top->addWidget(btnFindAllTrouble);
  top->addWidget(btnTransform);
  pages->addTab(makeRulesPage(), QStringLiteral("rules"));
  pages->addTab(makeTroublePage(), QStringLiteral("trouble files"));
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(pages, 1);
  resize(760, 520);
  setAcceptDrops(true);
  loadSettings();
  edpath->installEventFilter(this);
  connect(btnFindAllTrouble, &QPushButton::clicked, this, &TFmLI_issue::btnFindAllTroubleClick);
  connect(btnTransform, &QPushButton::clicked, this, &TFmLI_issue::btnTransformClick);
  connect(clbTrouble, &QListWidget::itemClicked, this, &TFmLI_issue::ShowPreview);
  SaveLoadFormPlace(this, false);
}

QWidget *TFmLI_issue::makeRulesPage() {
  auto *page = new QWidget(this);
  page->setObjectName(QStringLiteral("TabRules"));  // named for the language files
  auto *grid = new QGridLayout(page);
  const auto label = [page](const QString &text, const char *name) {
    auto *made = new QLabel(text, page);
    made->setObjectName(QLatin1String(name));
    return made;
  };
  const std::tuple<QPlainTextEdit *, QString, const char *> memos[] = {
      {mohead, QStringLiteral(" 句頭 "), "LbHead"},
      {Momid, QStringLiteral(" 句中 "), "LbMid"},
      {MoEnd, QStringLiteral(" 句尾 "), "LbEnd"}};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(label(std::get<1>(memos[i]), std::get<2>(memos[i])), 0, i);
    grid->addWidget(std::get<0>(memos[i]), 1, i);
  }
  grid->addWidget(label(QStringLiteral("  _ 表示空格  "), "LbBlank"), 2, 0);
  grid->addWidget(label(QStringLiteral("  ~ 表示  任一下列標點符號  "), "LbPunc"), 2, 1);
  grid->addWidget(edpunc, 2, 2);
  auto *brackets = new QGroupBox(QStringLiteral(" 括號內表態文字 [ ]  "), page);
  brackets->setObjectName(QStringLiteral("GbBracket"));
  auto *bracketLayout = new QVBoxLayout(brackets);
  bracketLayout->addWidget(ckbBracket);
  grid->addWidget(ckbSaveBackup, 3, 0);
  grid->addWidget(brackets, 3, 1, 1, 2);
  grid->setRowStretch(1, 1);
  return page;
}

QWidget *TFmLI_issue::makeTroublePage() {
  auto *split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("TabTrouble"));
  split->addWidget(clbTrouble);
  split->addWidget(rhOriW);
  split->addWidget(rhendW);
  split->addWidget(rhf);
  split->addWidget(RhFEng);
  // Indexes 1 and 2 are the original and the repaired text, which share the spare width instead of
  // the file list.
  split->setStretchFactor(1, 1);
  split->setStretchFactor(2, 1);
  return split;
}

// Starts from the built-in rules and the home folder, then lets the ini file replace each value by
// itself, so a missing key keeps its default.
void TFmLI_issue::loadSettings() {
  QStringList head = TLI_issueRules::DefaultStartLines(),
              middle = TLI_issueRules::DefaultMiddleLines(),
              end = TLI_issueRules::DefaultEndLines();
  QString punctuation = TLI_issueRules::DefaultPunctuation(),
          folder = QDir::homePath() + QLatin1Char('/');
  if (!SetsIniFile.isEmpty()) {
    TIniFile ini(SetsIniFile);
    head = readLines(ini, "mohead.Lines", head);
    middle = readLines(ini, "Momid.Lines", middle);
    end = readLines(ini, "MoEnd.Lines", end);
    punctuation = ini.ReadString(QLatin1String(kOcrSection), "edpunc.Text", punctuation);
    folder = ini.ReadString(QLatin1String(kOcrSection), "edpath.Text", folder);
  }
  mohead->setPlainText(joinedLines(head));
  Momid->setPlainText(joinedLines(middle));
  MoEnd->setPlainText(joinedLines(end));
  edpunc->setText(punctuation);
  edpath->setText(folder);
}

void TFmLI_issue::saveSettings() {
  SaveLoadFormPlace(this, true);
  if (SetsIniFile.isEmpty()) return;
  try {
    TIniFile ini(SetsIniFile);
    // The keys must match those loadSettings reads. A failed write is only logged, so the window
    // can still close.
    writeLines(ini, "MoEnd.Lines", memoLines(MoEnd));
    writeLines(ini, "mohead.Lines", memoLines(mohead));
    writeLines(ini, "Momid.Lines", memoLines(Momid));
    ini.WriteString(QLatin1String(kOcrSection), "edpunc.Text", edpunc->text());
    ini.WriteString(QLatin1String(kOcrSection), "edpath.Text", edpath->text());
  } catch (const EIniFileException &e) {
    qWarning("OCR repair settings not saved: %s", e.what());
  }
}

// Nothing calls this when a box is edited, so code that uses m_rules must call it first. The
// bracket switch is kept apart from the rule lists and has to be set as well, or the last choice
// would stay in force.
void TFmLI_issue::BuildRules() {
  m_rules.BuildRules(memoLines(mohead), memoLines(Momid), memoLines(MoEnd),
                     edpunc->text().trimmed());
  m_rules.SetRemoveBrackets(ckbBracket->isChecked());
}

// The tidied path goes back into the box, so the box shows what is searched: " /subs " becomes
// "/subs/".
QString TFmLI_issue::normalisedFolder() {
  QString folder = edpath->text().trimmed();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  edpath->setText(folder);
  return folder;
}

// The window title is the progress display. The search and repair loops block the event loop, so
// events are run here to let it repaint; user input is held back so that a click can't start a
// second run or change the list during a loop.
void TFmLI_issue::showProgress(const QString &text) {
  setWindowTitle(text);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFmLI_issue::listedInTrouble(const QString &path) const {
  for (int i = 0; i < clbTrouble->count(); ++i)
    if (clbTrouble->item(i)->text() == path) return true;
  return false;
}

// Passing the list as parent appends the item and gives the list its ownership. The text must stay
// the bare path, because ShowPreview and btnTransformClick load the file by it.
void TFmLI_issue::addTroubleItem(const TLI_issueSearch::TEntry &entry) {
  auto *item = new QListWidgetItem(entry.path, clbTrouble);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Checked);
  item->setData(kUnicodeRole, entry.unicode);
}

// The order matters: AddFolder collects, FilterLanguage drops entries and fills both reports, and
// TroubleFiles tests what is left with the rules just built. m_search keeps its entries between
// searches, so files found or dropped earlier are tested again even if the folder has changed.
void TFmLI_issue::btnFindAllTroubleClick() {
  rhf->clear();
  const QString folder = normalisedFolder();
  const auto progress = [this](const QString &path) { showProgress(path); };
  showProgress(QStringLiteral(" begin sort ..... "));
  m_search.AddFolder(folder, progress);
  showProgress(QStringLiteral(" end sort ..... "));
  m_search.FilterLanguage(progress);
  rhf->setPlainText(m_search.Report().join(QLatin1Char('\n')));
  RhFEng->setPlainText(m_search.EnglishReport().join(QLatin1Char('\n')));
  BuildRules();
  // The list is made anew: check marks changed by hand are lost, and a dropped file in which the
  // rules find nothing disappears.
  clbTrouble->clear();
  for (const TLI_issueSearch::TEntry &entry : m_search.TroubleFiles(m_rules)) addTroubleItem(entry);
  setWindowTitle(TLI_issueSearch::OverText(clbTrouble->count()));
  pages->setCurrentIndex(1);
}

void TFmLI_issue::AddDroppedFiles(const QStringList &paths) {
  for (const QString &path : paths) {
    // This looks at the rows shown, not at m_search, so a file the search knows but found no
    // trouble in can still be added by dropping it.
    if (listedInTrouble(path)) continue;
    m_search.AddFile(path);
    QFile file(path);
    // Four bytes are enough to look for a byte-order mark. A file that can't be opened is still
    // listed, as not Unicode, and the preview then shows the error.
    const bool unicode = file.open(QIODevice::ReadOnly) &&
                         TextEncoding::markOf(file.read(4)) == TextEncoding::Kind::Utf16Le;
    addTroubleItem({path, unicode});
  }
  pages->setCurrentIndex(1);
}

// Reads the file afresh and writes nothing to disk. When loading fails, the reason takes the place
// of the original and the other pane is emptied, so no text of the last file stays behind.
void TFmLI_issue::ShowPreview(QListWidgetItem *item) {
  if (!item) return;
  BuildRules();
  TLI_issueFile file;
  QString error;
  if (!file.Load(item->text(), &error)) {
    rhOriW->setPlainText(error);
    rhendW->clear();
    return;
  }
  rhOriW->setPlainText(joinedLines(file.Lines()));
  rhendW->setPlainText(
      file.FixedText(m_rules).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  rhOriW->moveCursor(QTextCursor::Start);
  rhendW->moveCursor(QTextCursor::Start);
}

void TFmLI_issue::btnTransformClick() {
  if (clbTrouble->count() == 0) {
    QzMessageBox(kDragHint);
    return;
  }
  // Any answer but Yes ends the run here, before a file is touched.
  if (ckbBracket->isChecked() &&
      QzMessageBoxEx(kBracketQuestion, kMbYes | kMbCancel, kMbCancel) != kIdYes)
    return;
  BuildRules();
  normalisedFolder();
  for (int i = 0; i < clbTrouble->count(); ++i) {
    const QListWidgetItem *item = clbTrouble->item(i);
    // A file deleted since the search is passed over like an unchecked one, without an error.
    if (item->checkState() != Qt::Checked || !QFile::exists(item->text())) continue;
    TLI_issueFile file;
    QString error;
    // Repair writes from what Load has read, so the two run back to back, and a failed Load keeps
    // Repair from running. Files done before a failure stay repaired.
    if (!file.Load(item->text(), &error) ||
        !file.Repair(m_rules, ckbSaveBackup->isChecked(), &error)) {
      QzMessageBox(error);  // the run ends at the first file it can't repair
      return;
    }
    showProgress(QString::number(i));
  }
  QzMessageBox(QStringLiteral(" ok "));
}

void TFmLI_issue::dragEnterEvent(QDragEnterEvent *event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFmLI_issue::dropEvent(QDropEvent *event) {
  QStringList paths;
  // dragEnterEvent accepts any URL, so the choice is made here: a web link adds nothing.
  for (const QUrl &url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  AddDroppedFiles(paths);
  event->acceptProposedAction();
}

// Selects the whole path when the box gets the focus. The zero timer waits until the current event
// is over, because the mouse press that gave the focus would place the cursor and clear a
// selection made at once.
bool TFmLI_issue::eventFilter(QObject *watched, QEvent *event) {
  if (watched == edpath && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, edpath, &QLineEdit::selectAll);
  return QWidget::eventFilter(watched, event);
}

void TFmLI_issue::closeEvent(QCloseEvent *event) {
  saveSettings();
  hide();
  event->ignore();  // kept for the run: closing only hides it
}
