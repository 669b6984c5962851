/*
 * Asks for a file name built from a prefix, the user's own part and a suffix, beside a listing of
 * the target folder. Setup must run before each showing, because CreateNoteSaveDlg hands out the
 * same dialog again. Typing, or picking a listed file when navigation is on, goes through
 * EdMyNameChange, which rebuilds the full name on show. The save button checks the resulting path
 * and accepts only when it can be written; the caller then reads GetFileName and does the saving
 * itself.
 */
#include "notes/TFmNote_base_SaveDlg.h"

#include "foundation/FileUtils.h"
#include "foundation/LongOperation.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "notes/NoteTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A name filter of the file model matches its text literally.
QString literalPattern(const QString &text) {
  // Brackets make a wildcard stand for itself: "a*b" becomes "a[*]b".
  QString out;
  for (QChar c : text) {
    if (c == u'*' || c == u'?' || c == u'[')
      out += u'[' + QString(c) + u']';
    else
      out += c;
  }
  return out;
}

// The folder and every folder above it, the root first.
QStringList folderChain(const QString &folder) {
  QStringList chain;
  QDir dir(folder);
  for (;;) {
    chain.prepend(WithSlash(dir.absolutePath()));
    // Ends at the root, or earlier where the parent can't be entered. "/a/b" gives the entries for
    // /, /a and /a/b in that order.
    if (dir.isRoot() || !dir.cdUp()) break;
  }
  return chain;
}

// Turns null by itself if the dialog is deleted, so the next request makes a new one.
QPointer<TFmNote_base_SaveDlg> g_dialog;

}  // namespace

TFmNote_base_SaveDlg::TFmNote_base_SaveDlg(QWidget *parent) : QDialog(parent) {
  setObjectName("FmNote_base_SaveDlg");
  setWindowTitle(QStringLiteral("Save"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  cbshell = new QComboBox(this);
  cbshell->setObjectName("cbshell");
  LvShell = new QListView(this);
  LvShell->setObjectName("LvShell");
  m_model = new QFileSystemModel(this);
  // AllDirs keeps folders listed whatever the name filter says; the false below hides files that
  // don't match instead of greying them.
  m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  m_model->setNameFilterDisables(false);
  LvShell->setModel(m_model);
  auto *lbFilter = new QLabel(QStringLiteral("Show:"), this);
  lbFilter->setObjectName("lbShowFilter");
  cboShowFilter = new QComboBox(this);
  cboShowFilter->setObjectName("cboShowFilter");
  auto *lbMyName = new QLabel(QStringLiteral("Name:"), this);
  lbMyName->setObjectName("lbMyName");
  EdMyName = new QLineEdit(this);
  EdMyName->setObjectName("EdMyName");
  auto *lbFname = new QLabel(QStringLiteral("File name:"), this);
  lbFname->setObjectName("lbFname");
  edFname = new QLineEdit(this);
  edFname->setObjectName("edFname");
  edFname->setReadOnly(true);
  edFname->installEventFilter(this);
  btnSave = new QPushButton(QStringLiteral("Save"), this);
  btnSave->setObjectName("btnSave");
  btnSave->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName("btnCancel");
  btnOpenMsExplore = new QPushButton(QStringLiteral("Open the folder"), this);
  btnOpenMsExplore->setObjectName("btnOpenMsExplore");

  auto *filterRow = new QHBoxLayout;
  filterRow->addWidget(lbFilter);
  filterRow->addWidget(cboShowFilter, 1);
  auto *nameRow = new QHBoxLayout;
  nameRow->addWidget(lbMyName);
  nameRow->addWidget(EdMyName, 1);
  auto *fileRow = new QHBoxLayout;
  fileRow->addWidget(lbFname);
  fileRow->addWidget(edFname, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(btnOpenMsExplore);
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(cbshell);
  layout->addWidget(LvShell, 1);
  layout->addLayout(filterRow);
  layout->addLayout(nameRow);
  layout->addLayout(fileRow);
  layout->addLayout(buttons);
  resize(560, 420);

  // textEdited comes from typing only, not from setText. Code that sets the name must therefore
  // call EdMyNameChange itself, and the setText inside that method does not start it again.
  connect(EdMyName, &QLineEdit::textEdited, this, &TFmNote_base_SaveDlg::EdMyNameChange);
  connect(EdMyName, &QLineEdit::returnPressed, this, &TFmNote_base_SaveDlg::btnSaveClick);
  connect(btnSave, &QPushButton::clicked, this, &TFmNote_base_SaveDlg::btnSaveClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnOpenMsExplore, &QPushButton::clicked, this,
          &TFmNote_base_SaveDlg::btnOpenMsExploreClick);
  connect(cboShowFilter, &QComboBox::currentIndexChanged, this,
          &TFmNote_base_SaveDlg::cboShowFilterChange);
  connect(cbshell, &QComboBox::currentIndexChanged, this, &TFmNote_base_SaveDlg::cbshellChange);
  connect(LvShell, &QListView::clicked, this, &TFmNote_base_SaveDlg::LvShellClick);
}

void TFmNote_base_SaveDlg::Setup(const QString &folder, const QString &filters, bool autoNavigate,
                                 bool askOverwrite, const QString &suffix, const QString &userName,
                                 const QString &prefix) {
  m_askOverwrite = askOverwrite;
  m_autoNavigate = autoNavigate;
  m_folder = WithSlash(folder);
  m_filters.clear();
  // "1_abc" becomes a filter on the start of the name, shown as "abc*"; "0_.txt", or a plain
  // ".txt", filters on the end and is shown as "*.txt".
  for (QString line : filters.split(u'\n')) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    Filter filter{line, 0};
    if (line.startsWith(QLatin1String("0_")) || line.startsWith(QLatin1String("1_"))) {
      filter.Kind = line[0] == u'1' ? 1 : 0;
      filter.Text = line.mid(2);
    }
    m_filters << filter;
  }
  {
    // Filling the box would fire its change handler on a half-built list; the handler is called
    // once below instead.
    const QSignalBlocker blockFilter(cboShowFilter);
    cboShowFilter->clear();
    for (const Filter &filter : std::as_const(m_filters))
      cboShowFilter->addItem(filter.Kind == 1 ? filter.Text + QStringLiteral("*")
                                              : QStringLiteral("*") + filter.Text);
    cboShowFilter->setCurrentIndex(m_filters.isEmpty() ? -1 : 0);
  }
  {
    // Blocked for a like reason: with navigation on, the first entry added would show the root
    // folder.
    const QSignalBlocker blockFolders(cbshell);
    cbshell->clear();
    cbshell->addItems(folderChain(m_folder));
    cbshell->setCurrentIndex(int(cbshell->count()) - 1);
  }
  showFolder(m_folder);
  cboShowFilterChange();
  // Prefix and suffix must be in place before EdMyNameChange, which composes the file name from
  // them.
  m_suffix = suffix;
  m_prefix = prefix;
  EdMyName->setText(userName);
  EdMyName->selectAll();
  EdMyNameChange();
  cbshell->setVisible(autoNavigate);
}

void TFmNote_base_SaveDlg::showFolder(const QString &folder) {
  LvShell->setRootIndex(m_model->setRootPath(folder));
  setWindowTitle(folder);
}

QString TFmNote_base_SaveDlg::currentFolder() const {
  return m_autoNavigate && cbshell->currentIndex() >= 0 ? cbshell->currentText() : m_folder;
}

// When SafeNamePart leaves no name, the suffix loses its first character, so that a separator is
// not doubled: with prefix "song_" and suffix "_x.txt", "mine" gives "song_mine_x.txt" and an
// empty name gives "song_x.txt".
QString TFmNote_base_SaveDlg::FileName() const {
  const QString name = SafeNamePart(EdMyName->text());
  return m_prefix + name + (name.isEmpty() && !m_suffix.isEmpty() ? m_suffix.mid(1) : m_suffix);
}

QString TFmNote_base_SaveDlg::GetFileName() const {
  return WithSlash(currentFolder()) + FileName();
}

bool TFmNote_base_SaveDlg::Matches(const QString &fileName, const Filter &filter) {
  return filter.Kind == 1 ? fileName.startsWith(filter.Text, Qt::CaseInsensitive)
                          : fileName.endsWith(filter.Text, Qt::CaseInsensitive);
}

void TFmNote_base_SaveDlg::EdMyNameChange() {
  const QString trimmed = EdMyName->text().trimmed();
  if (trimmed != EdMyName->text()) EdMyName->setText(trimmed);
  edFname->setText(FileName());
  // Marks the user's part: prefix "song_" and name "mine" select 4 characters from position 5.
  edFname->setSelection(int(m_prefix.size()), int(SafeNamePart(trimmed).size()));
}

void TFmNote_base_SaveDlg::cboShowFilterChange() {
  const int i = cboShowFilter->currentIndex();
  if (i < 0 || i >= m_filters.size()) {
    m_model->setNameFilters({});
    return;
  }
  const Filter &filter = m_filters[i];
  const QString text = literalPattern(filter.Text);
  m_model->setNameFilters({filter.Kind == 1 ? text + '*' : '*' + text});
}

void TFmNote_base_SaveDlg::cbshellChange() {
  if (!m_autoNavigate || cbshell->currentIndex() < 0) return;
  showFolder(cbshell->currentText());
}

// Picking a listed file takes over its middle part only, and just when it fits the prefix and
// suffix; folders are ignored.
void TFmNote_base_SaveDlg::LvShellClick(const QModelIndex &index) {
  if (!m_autoNavigate || m_model->isDir(index)) return;
  const QString name = m_model->fileName(index);
  // The length check refuses a name in which prefix and suffix overlap: "ab_c" starts with "ab_"
  // and ends with "_c", yet has 4 characters, not 5, and would give mid a length of -1, which
  // means the whole rest.
  if (name.size() < m_prefix.size() + m_suffix.size() ||
      !name.startsWith(m_prefix, Qt::CaseInsensitive) ||
      !name.endsWith(m_suffix, Qt::CaseInsensitive))
    return;
  EdMyName->setText(name.mid(m_prefix.size(), name.size() - m_prefix.size() - m_suffix.size()));
  EdMyNameChange();
}

void TFmNote_base_SaveDlg::btnSaveClick() {
  const QString path = GetFileName();
  const QString name = FileName();
  if (QFileInfo::exists(path)) {
    // Nothing to ask about a file that can't be overwritten anyway.
    if (IsFileReadOnly(path)) {
      QzMessageBox(QStringLiteral(" The file is readonly! \r\n") + name);
      return;
    }
    // Anything but Yes leaves the dialog open, so another name can be tried.
    if (m_askOverwrite && QzMessageBoxEx(QStringLiteral(" overwrite the file? \r\n") + name,
                                         kMbYes | kMbCancel, kDefCancel) != kIdYes)
      return;
  }
  if (FileWritable(path)) {
    accept();
    return;
  }
  if (FolderWritable(path))
    QzMessageBox(QStringLiteral(" The file can not be written !\r\n") + name);
  else
    QzMessageBox(QStringLiteral(" This folder can not be written! change a folder to save. \r\n") +
                 FolderOf(path));
}

void TFmNote_base_SaveDlg::btnOpenMsExploreClick() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(currentFolder()));
}

// The whole name is shown, not typed: keys go to the name part.
bool TFmNote_base_SaveDlg::eventFilter(QObject *watched, QEvent *event) {
  // Returning true swallows the key: the first press only moves the focus, and the next one types.
  if (watched == edFname && event->type() == QEvent::KeyPress) {
    EdMyName->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFmNote_base_SaveDlg::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Repeated at each showing, as the reused dialog could otherwise keep the focus where it was
  // left.
  EdMyName->setFocus();
}

TFmNote_base_SaveDlg *CreateNoteSaveDlg() {
  // Made on first use and kept, without a parent; callers share it and don't own it.
  if (!g_dialog) {
    const BusyCursorGuard hourglass;
    g_dialog = new TFmNote_base_SaveDlg;
    ApplyLangToForm(g_dialog);
  }
  return g_dialog;
}

QString AskNoteSaveName(const ISaveNameDialog::Request &request) {
  TFmNote_base_SaveDlg *dialog = CreateNoteSaveDlg();
  // Navigation is off and overwriting is asked about. The lines are joined with the newline that
  // Setup splits at, and a cancelled dialog gives an empty string.
  dialog->Setup(request.folder, request.filterLines.join(u'\n'), false, true, request.extension,
                request.middle, request.prefix);
  return dialog->exec() == QDialog::Accepted ? dialog->GetFileName() : QString();
}

#include "moc_TFmNote_base_SaveDlg.cpp"
