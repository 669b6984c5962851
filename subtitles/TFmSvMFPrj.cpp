/*
 * Runs the project settings dialog, whose radio buttons switch the main window's layout at once
 * and whose folder page edits Record.ProjectDir. The constructor builds the pages, Prepare copies
 * the project record into the fields and must run before the window is shown, and done writes the
 * folder back whatever the result. Layout and subtitle requests go through StudyLayoutWindow and
 * are dropped while there is none. An empty folder text stands for the folder of the media file.
 * The chooser and the last window position outlive a single dialog and are shared by all of them.
 */
#include "subtitles/TFmSvMFPrj.h"

#include "foundation/BrowseForFolder.h"
#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "subtitles/IStudyLayoutWindow.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Set by Prepare, while the position is taken when a dialog closes; the first dialog opens at 30,
// 30.
bool g_placedBefore = false;
QPoint g_lastPos;

QString shellFolderDialog(QWidget *, const QString &start) {
  return BrowseForFolder(UiText("FmSvMFPrj", "Text_SelectDir", QStringLiteral(" select dir")),
                         start);
}

// Returns a reference so that SetFolderChooser can replace the chooser; the static is built on
// first use and does not depend on start-up order.
TFmSvMFPrj::FolderChooser &folderChooser() {
  static TFmSvMFPrj::FolderChooser chooser = shellFolderDialog;
  return chooser;
}

template <class T>
T *named(QWidget *parent, const QString &name) {
  T *widget = new T(parent);
  widget->setObjectName(name);
  return widget;
}

}  // namespace

// The order matters: it sets the place in the grid, and LayoutButtons is matched to this list by
// index.
const QStringList TFmSvMFPrj::kLayoutActions = {"ActLout_dict",
                                                "ActLout_Note",
                                                "ActLout_SrtVw",
                                                "ActLout_subtEd",
                                                "ActLout_Dict_Note",
                                                "ActLout_subtEd_Note_dict",
                                                "ActLout_subtEd_Note_LR",
                                                "ActLout_subtEd_Note_UB",
                                                "ActLout_subtEd_Note_Cross",
                                                "ActLout_subtEd_dict_LR",
                                                "ActLout_SrtVw_Note_LR",
                                                "ActLout_SrtVw_dict_LR",
                                                "ActLout_SrtVw_Note_dict",
                                                "ActLout_SrtVw_Note_UB",
                                                "ActLout_subtEd_Note_dict_Cross"};

TFmSvMFPrj::TFmSvMFPrj(TMFOptsHandle_base &project, QWidget *parent)
    : QDialog(parent), project_(project) {
  setObjectName("FmSvMFPrj");
  setWindowTitle(QString::fromUtf8("學習專案設定"));
  edMediaF = named<QLineEdit>(this, "edMediaF");
  edMediaF->setReadOnly(true);
  PageControl1 = named<QTabWidget>(this, "PageControl1");
  tabLayout = named<QWidget>(PageControl1, "tabLayout");
  tabSubtitles = named<QWidget>(PageControl1, "tabSubtitles");
  tabGeneral = named<QWidget>(PageControl1, "tabGeneral");
  tabPrjPath = named<QWidget>(PageControl1, "tabPrjPath");
  tmrPrjpath.setObjectName("tmrPrjpath");
  tmrPrjpath.setSingleShot(true);
  buildLayoutPage();
  buildFolderPage();
  PageControl1->addTab(tabLayout, QString::fromUtf8("版面配置"));
  PageControl1->addTab(tabSubtitles, QString::fromUtf8("字幕檔配置"));
  PageControl1->addTab(tabGeneral, QString::fromUtf8("一般"));
  PageControl1->addTab(tabPrjPath, QString::fromUtf8("專案文件夾"));
  PageControl1->setTabVisible(PageControl1->indexOf(tabGeneral), false);
  PageControl1->setCurrentWidget(tabLayout);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(edMediaF);
  layout->addWidget(PageControl1);
  ApplyLangToForm(this);
  // Comes after the form is translated, so the captions of the main window's actions are the ones
  // that stay on the buttons.
  takeLayoutCaptions();

  // Connected last, because adding and selecting the tabs above changes the current page and would
  // call pageChanged.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TFmSvMFPrj::pageChanged);
  connect(&tmrPrjpath, &QTimer::timeout, this, &TFmSvMFPrj::tmrPrjpathTimer);
}

void TFmSvMFPrj::buildLayoutPage() {
  auto *grid = new QGridLayout(tabLayout);
  IStudyLayoutWindow *window = StudyLayoutWindow();
  for (int i = 0; i < kLayoutActions.size(); ++i) {
    const QString action = kLayoutActions[i];
    auto *button = named<QRadioButton>(tabLayout, "rb_" + action);
    button->setText(action);
    // Checked before the signal is connected, so showing the current layout does not run it again.
    button->setChecked(window && window->CurrentLayoutAction() == action);
    grid->addWidget(button, i / 3, i % 3);
    connect(button, &QRadioButton::toggled, this,
            [this, action](bool on) { layoutButtonToggled(action, on); });
    LayoutButtons.append(button);
  }
  rbLayoutNone = named<QRadioButton>(tabLayout, "rbLayoutNone");
  rbLayoutNone->hide();
}

// The buttons stand for the main window's layout actions, so they show those
// actions' captions in the current language, and only the layouts the
// interface mode offers.
void TFmSvMFPrj::takeLayoutCaptions() {
  IStudyLayoutWindow *window = StudyLayoutWindow();
  // Without a main window the buttons keep their earlier texts and all stay in the grid.
  if (!window) return;
  for (int i = 0; i < kLayoutActions.size(); ++i) {
    const QString caption = window->ActionCaption(kLayoutActions[i]);
    if (!caption.isEmpty()) LayoutButtons[i]->setText(caption);
    LayoutButtons[i]->setHidden(!window->ActionVisible(kLayoutActions[i]));
  }
  // The offered ones close up, three to a row.
  auto *grid = static_cast<QGridLayout *>(tabLayout->layout());
  int place = 0;
  for (QRadioButton *button : std::as_const(LayoutButtons)) {
    // `place` never runs ahead of the loop, so the cell a button moves to has already been
    // emptied. If the first two layouts are hidden, the third moves from row 0, column 2 to row 0,
    // column 0.
    grid->removeWidget(button);
    // isHidden reads the button's own flag. isVisible would be false for every button here, as the
    // dialog is not yet shown during construction.
    if (button->isHidden()) continue;
    grid->addWidget(button, place / 3, place % 3);
    ++place;
  }
}

void TFmSvMFPrj::buildFolderPage() {
  Ed_PrjPath = named<QLineEdit>(tabPrjPath, "Ed_PrjPath");
  BtnPrjPath = named<QPushButton>(tabPrjPath, "BtnPrjPath");
  BtnPrjPath->setText("...");
  BtnPrjPath_default = named<QPushButton>(tabPrjPath, "BtnPrjPath_default");
  BtnPrjPath_default->setText("default");
  btnPrjPath_openFolder = named<QPushButton>(tabPrjPath, "btnPrjPath_openFolder");
  btnPrjPath_openFolder->setText("open folder");
  auto *row = new QHBoxLayout;
  row->addWidget(Ed_PrjPath, 1);
  row->addWidget(BtnPrjPath);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(BtnPrjPath_default);
  buttons->addWidget(btnPrjPath_openFolder);
  buttons->addStretch();
  auto *page = new QVBoxLayout(tabPrjPath);
  page->addLayout(row);
  page->addLayout(buttons);
  page->addStretch();
  connect(BtnPrjPath, &QPushButton::clicked, this, &TFmSvMFPrj::BtnPrjPathClick);
  connect(BtnPrjPath_default, &QPushButton::clicked, this, &TFmSvMFPrj::BtnPrjPath_defaultClick);
  connect(btnPrjPath_openFolder, &QPushButton::clicked, this,
          &TFmSvMFPrj::btnPrjPath_openFolderClick);
  connect(Ed_PrjPath, &QLineEdit::textChanged, this, &TFmSvMFPrj::updateOpenFolderButton);
  // The field starts empty and has sent no textChanged yet, so the button's first state is set by
  // hand.
  updateOpenFolderButton();
}

void TFmSvMFPrj::Prepare() {
  edMediaF->setText(project_.Record.MediaFile);
  move(g_placedBefore ? g_lastPos : QPoint(30, 30));
  g_placedBefore = true;
  // A changed text also updates the open-folder button through textChanged.
  Ed_PrjPath->setText(project_.Record.ProjectDir.trimmed());
}

QString TFmSvMFPrj::mediaFolder() const {
  return QFileInfo(project_.Record.MediaFile).absolutePath() + "/";
}

// Asks for a folder until one is accepted or the chooser is cancelled, and returns false only on
// cancel, leaving the text and the window as they were. With `askWritable` a folder that cannot be
// written is reported and the chooser opens again at the same start.
bool TFmSvMFPrj::ChooseFolder(bool askWritable, bool closeAfter) {
  QString start = Ed_PrjPath->text().trimmed();
  if (start.isEmpty()) start = mediaFolder();
  QString folder;
  for (;;) {
    folder = folderChooser()(this, start);
    if (folder.isEmpty()) return false;
    // The closing slash is needed for the comparison with mediaFolder, which ends in one as well.
    if (!folder.endsWith('/')) folder += '/';
    if (!askWritable || FolderWritable(folder)) break;
    QzMessageBox(UiText("FmSvMFPrj", "Text_CanNotSaveThere",
                        QStringLiteral(" can not save to the selected folder! ")));
  }
  // The media file's own folder is stored as an empty text. With the media at "D:/Films/a.mp4",
  // choosing "d:/films" becomes "d:/films/", matches without case and clears the field.
  if (folder.compare(mediaFolder(), Qt::CaseInsensitive) == 0)
    Ed_PrjPath->clear();
  else
    Ed_PrjPath->setText(folder);
  if (closeAfter) done(1);
  return true;
}

// The folder text is stored even when the dialog is rejected, so leaving the window does not undo
// an edit. The position is read before the base class hides the window.
void TFmSvMFPrj::done(int result) {
  project_.Record.ProjectDir = Ed_PrjPath->text();
  g_lastPos = pos();
  QDialog::done(result);
}

void TFmSvMFPrj::BtnPrjPath_defaultClick() { Ed_PrjPath->clear(); }

void TFmSvMFPrj::btnPrjPath_openFolderClick() {
  // The folder comes from a stored project: open it only as an existing folder.
  const QFileInfo folder(Ed_PrjPath->text().trimmed());
  if (folder.isDir()) QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

// On success ChooseFolder closes the window itself; on cancel the window stays open and only the
// flag is set, which ShowPrjFolderDlg reads after exec returns.
void TFmSvMFPrj::tmrPrjpathTimer() { FolderCancelled = !ChooseFolder(true, true); }

void TFmSvMFPrj::SetFolderChooser(FolderChooser chooser) {
  // An empty chooser brings back the system folder dialog.
  folderChooser() = chooser ? std::move(chooser) : FolderChooser(shellFolderDialog);
}

void TFmSvMFPrj::pageChanged(int index) {
  // Merely opening the subtitle tab starts the action. An index of -1 yields a null widget and is
  // ignored.
  if (PageControl1->widget(index) != tabSubtitles) return;
  if (IStudyLayoutWindow *window = StudyLayoutWindow()) window->ExecuteAction("ActSubt_appointed");
}

void TFmSvMFPrj::layoutButtonToggled(const QString &action, bool checked) {
  // Choosing one radio button also sends a toggle from the button that loses its mark; only the
  // newly checked one may run its layout.
  if (!checked) return;
  if (IStudyLayoutWindow *window = StudyLayoutWindow()) window->RunLayoutAction(action);
}

void TFmSvMFPrj::updateOpenFolderButton() {
  btnPrjPath_openFolder->setVisible(!Ed_PrjPath->text().isEmpty());
}

QString ShowPrjFolderDlg(TMFOptsHandle_base &project) {
  TFmSvMFPrj window(project);
  window.Prepare();
  window.PageControl1->setCurrentWidget(window.tabPrjPath);
  // The zero timer fires once exec runs its event loop, and 200 ms later the chooser opens over a
  // window that is already shown. Capturing `window` by reference holds because exec blocks until
  // the dialog closes.
  QTimer::singleShot(0, &window, [&window] { window.tmrPrjpath.start(200); });
  window.exec();
  return window.FolderCancelled ? QString() : project.Record.ProjectDir;
}

void ShowPrjLayoutTab(TMFOptsHandle_base &project) {
  TFmSvMFPrj window(project);
  window.Prepare();
  window.PageControl1->setCurrentWidget(window.tabLayout);
  // The folder field is written back here too, as trimmed by Prepare, because done does not look
  // at which page was shown.
  window.exec();
}
