/*
 * Builds the favourites pane and turns mouse, key, drop and menu input into calls of its handlers.
 * The constructor makes controls, menus, layouts and connections in that order, because the later
 * steps use the pointers the earlier ones set; Init then completes the setup. The files and
 * folders pages share one stack, and the checked state of btnFdMgr picks which half of its caption
 * is shown. One event filter serves the file list, its viewport and that button. Closing is left
 * to the host, which hides the pane.
 */
#include "shell/favourites/TFmFreqFolders.h"

#include "foundation/FileUtils.h"
#include "platform/widgets/NamedWidget.h"
#include "shell/favourites/IFreqFoldersHost.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The file list draws its rows itself: the selected row in the highlight
// colour with white text, a separator line, a coloured box for each mark and
// the display name 3 pixels in.
class TFreqFileDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *p, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    static const QColor kMarkColours[TFmFreqFolders::kMarkColumns] = {Qt::red, Qt::green, Qt::blue,
                                                                      Qt::yellow, Qt::green};
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    // The view paints its other cells with the same painter, so the pen set here must not leak.
    p->save();
    p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
    p->setPen(option.palette.mid().color());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    const int column = index.column();
    if (column < TFmFreqFolders::kMarkColumns) {
      if (index.data().toString() == QLatin1String("+")) {
        // In a 6-pixel column this leaves a box 2 pixels wide; the bottom inset is one more than
        // the top to keep off the separator line.
        p->fillRect(r.adjusted(2, 5, -2, -6), kMarkColours[column]);
      }
    } else {
      p->setPen(selected ? Qt::white : Qt::black);
      const QString text =
          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, r.width() - 3);
      p->drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    p->restore();
  }
};

QTableWidget *makeList(QWidget *parent, const char *name, const QStringList &captions) {
  auto *list = MakeNamed<QTableWidget>(parent, name);
  list->setColumnCount(int(captions.size()));
  list->setHorizontalHeaderLabels(captions);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->hide();
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
  list->setShowGrid(false);
  list->setWordWrap(false);
  // Makes the list emit customContextMenuRequested, which connectHandlers uses to open the menus.
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  return list;
}

// The file list's header leaves the 6-pixel mark columns blank: their
// captions serve the hint line.
class TMarkHeader : public QHeaderView {
 public:
  explicit TMarkHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override {
    if (logicalIndex >= TFmFreqFolders::kMarkColumns) {
      QHeaderView::paintSection(p, rect, logicalIndex);
      return;
    }
    // No text is put into the option, so the style draws the plain header without a caption.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    style()->drawControl(QStyle::CE_Header, &option, p, this);
  }
};

// The list's vertical scroll bar on its left side: its own bar stays hidden
// and a bar beside it follows and drives it.
QWidget *withLeftScrollBar(QAbstractScrollArea *area) {
  // The box takes the list's place in the page layout; adding the list to the box's own layout
  // reparents it.
  auto *box = new QWidget(area->parentWidget());
  auto *bar = new QScrollBar(Qt::Vertical, box);
  QScrollBar *own = area->verticalScrollBar();
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list's own bar keeps its range up to date while hidden, so the left bar copies it and
  // shows itself just when there is something to scroll.
  QObject::connect(own, &QScrollBar::rangeChanged, bar, [bar](int min, int max) {
    bar->setRange(min, max);
    bar->setVisible(max > min);
  });
  QObject::connect(own, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
  // The two connections do not run in a circle, because setValue with the current value emits
  // nothing.
  QObject::connect(bar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
  bar->hide();
  auto *layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(area, 1);
  return box;
}

QToolButton *makeButton(QWidget *parent, const char *name, const QString &text, bool toggle) {
  auto *button = MakeNamed<QToolButton>(parent, name, text);
  button->setCheckable(toggle);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

TFmFreqFolders::TFmFreqFolders(IFreqFoldersHost *host, QWidget *parent, TFreqFoldersDialogs dialogs)
    : QWidget(parent), m_host(host), m_dialogs(std::move(dialogs)) {
  setObjectName("FmFreqFolders");
  setWindowTitle(QString::fromUtf8("favorite folders 常用資料夾"));
  createControls();
  createMenus();
  layOut();
  // Connected last, so that setting up the controls above calls no handler.
  connectHandlers();
  // FormCreate: 275 wide, 50 pixels in from the screen's right edge until docked.
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // With an area of 1920 by 1040 at the origin, right() is 1919, so x is 1594, y is 50 and the
    // height 520. The 300 is the least height on a low screen.
    setGeometry(area.right() - 50 - 275, area.top() + 50, 275, std::max(300, area.height() / 2));
  }
  writeDefaultsWhenMissing();
  PgCtrl->setCurrentWidget(TabFiles);
}

void TFmFreqFolders::createControls() {
  btnFdMgr = makeButton(this, "btnFdMgr", QString::fromUtf8("管理\\檔案"), true);
  btnFdNew = makeButton(this, "btnFdNew", QString::fromUtf8("新增"), false);
  PgCtrl = MakeNamed<QStackedWidget>(this, "PgCtrl");
  TabFiles = MakeNamed<QWidget>(PgCtrl, "TabFiles");
  TabFolders = MakeNamed<QWidget>(PgCtrl, "TabFolders");
  btnSmartFname = makeButton(TabFiles, "btnSmartFname", QString::fromUtf8("簡易檔名顯示"), true);
  btnIsContPlayNext =
      makeButton(TabFiles, "btnIsContPlayNext", QString::fromUtf8("連續播放"), true);
  btnClose = makeButton(this, "btnClose", QStringLiteral("x"), false);
  PgCtrl->addWidget(TabFiles);
  PgCtrl->addWidget(TabFolders);
  CboX1 = MakeNamed<QComboBox>(TabFiles, "CboX1");
  // The column order is shared with kMarkColours, and the captions of the mark columns are the
  // texts that LvFileMouseMove shows; a change in one place needs the other.
  LvFile =
      makeList(TabFiles, "LvFile",
               {QString::fromUtf8("Eng  *.srt  英文字幕"), QString::fromUtf8("Cn *.srt  中文字幕"),
                QString::fromUtf8("*.lrc *.Idx  *.sub , 歌詞 或 圖形字幕檔"),
                QString::fromUtf8("*.Note.rtf  筆記本檔"), QString::fromUtf8("*.wform  波形檔"),
                QString::fromUtf8("檔名"), QStringLiteral("path")});
  // Replaced before the widths are set, since section sizes live in the header and would be lost
  // with the old one; the captions live in the model and stay.
  LvFile->setHorizontalHeader(new TMarkHeader(LvFile));
  // Has to come before the widths: a column is not made narrower than this minimum, so 6 pixels
  // would not be reached with a larger one.
  LvFile->horizontalHeader()->setMinimumSectionSize(6);
  LvFile->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (int c = 0; c < kMarkColumns; ++c) LvFile->setColumnWidth(c, 6);
  LvFile->setColumnWidth(kNameColumn, 230);
  LvFile->setItemDelegate(new TFreqFileDelegate(LvFile));
  // Without tracking, moves arrive just while a button is held and the hint would not follow the
  // pointer.
  LvFile->setMouseTracking(true);
  // Mouse events reach the viewport, while keys and resizes reach the list itself, so both are
  // watched.
  LvFile->viewport()->installEventFilter(this);
  LvFile->installEventFilter(this);
  btnFdMgr->installEventFilter(this);
  LbHint = MakeNamed<QLabel>(TabFiles, "LbHint");
  LvFd = makeList(TabFolders, "LvFd", {QString::fromUtf8("資料夾短名"), QString::fromUtf8("路徑")});
  LvFd->setColumnWidth(0, 110);
  LvFd->horizontalHeader()->setStretchLastSection(true);
  tmr_contPlayNext = new QTimer(this);
  tmr_contPlayNext->setObjectName("tmr_contPlayNext");
  tmr_contPlayNext->setInterval(100);
  tmr_contPlayNext->setSingleShot(true);
}

void TFmFreqFolders::createMenus() {
  const auto item = [this](QMenu *menu, const char *name, const char *text) {
    // The pane owns the action; the menu only lists it.
    auto *action = new QAction(QString::fromUtf8(text), this);
    action->setObjectName(name);
    menu->addAction(action);
    return action;
  };
  PopFd = MakeNamed<QMenu>(this, "PopFd");
  MuFdNew = item(PopFd, "MuFdNew", "新增資料夾");
  MuFdDel = item(PopFd, "MuFdDel", "刪除資料夾");
  MuFdChangePath = item(PopFd, "MuFdChangePath", "修改路徑");
  MuFdExplorer = item(PopFd, "MuFdExplorer", "用檔案總管開啟");
  PopFile = MakeNamed<QMenu>(this, "PopFile");
  MuFilePlay = item(PopFile, "MuFilePlay", "播放");
  MuFileSubfolders = item(PopFile, "MuFileSubfolders", "包含子資料夾");
  MuFileSubfolders->setCheckable(true);
  MuFileExplorer = item(PopFile, "MuFileExplorer", "以檔案總管開啟");
  PopFile->addSeparator();
  MuFileRemove = item(PopFile, "MuFileRemove", "移除");
}

void TFmFreqFolders::layOut() {
  auto *bar = new QHBoxLayout;
  bar->setSpacing(0);
  bar->addWidget(btnFdMgr);
  bar->addWidget(btnFdNew);
  bar->addStretch();
  bar->addWidget(btnClose);
  // The file switches sit on the files page, over the list they change.
  auto *switches = new QHBoxLayout;
  switches->setSpacing(0);
  switches->addWidget(btnSmartFname);
  switches->addWidget(btnIsContPlayNext);
  switches->addStretch();
  auto *files = new QVBoxLayout(TabFiles);
  files->setContentsMargins(0, 0, 0, 0);
  files->setSpacing(2);
  files->addLayout(switches);
  files->addWidget(CboX1);
  files->addWidget(withLeftScrollBar(LvFile), 1);
  files->addWidget(LbHint);
  auto *folders = new QVBoxLayout(TabFolders);
  folders->setContentsMargins(0, 0, 0, 0);
  folders->addWidget(withLeftScrollBar(LvFd));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addLayout(bar);
  layout->addWidget(PgCtrl, 1);
}

void TFmFreqFolders::connectHandlers() {
  connect(btnFdMgr, &QToolButton::clicked, this, &TFmFreqFolders::btnFdMgrClick);
  connect(btnFdNew, &QToolButton::clicked, this, &TFmFreqFolders::btnFdNewClick);
  connect(btnSmartFname, &QToolButton::clicked, this, &TFmFreqFolders::btnSmartFnameClick);
  connect(btnClose, &QToolButton::clicked, this, &TFmFreqFolders::btnCloseClick);
  connect(MuFdNew, &QAction::triggered, this, &TFmFreqFolders::btnFdNewClick);
  connect(MuFdDel, &QAction::triggered, this, &TFmFreqFolders::MuFdDelClick);
  connect(MuFdChangePath, &QAction::triggered, this, &TFmFreqFolders::MuFdChangePathClick);
  connect(MuFdExplorer, &QAction::triggered, this, &TFmFreqFolders::MuFdExplorerClick);
  connect(MuFilePlay, &QAction::triggered, this, &TFmFreqFolders::PlaySelected);
  connect(MuFileRemove, &QAction::triggered, this, &TFmFreqFolders::MuFileRemoveClick);
  connect(MuFileSubfolders, &QAction::triggered, this, &TFmFreqFolders::MuFileSubfoldersClick);
  connect(MuFileExplorer, &QAction::triggered, this, &TFmFreqFolders::MuFileExplorerClick);
  // currentIndexChanged also comes when code changes the index, activated just when the user picks
  // an entry, even the current one.
  connect(CboX1, &QComboBox::currentIndexChanged, this, &TFmFreqFolders::CboX1Change);
  connect(CboX1, &QComboBox::activated, this, &TFmFreqFolders::CboX1Click);
  // cellChanged fires for cells set by code as well as for edits.
  connect(LvFd, &QTableWidget::cellChanged, this, &TFmFreqFolders::LvFdItemChanged);
  connect(LvFile, &QTableWidget::cellDoubleClicked, this, &TFmFreqFolders::PlaySelected);
  connect(tmr_contPlayNext, &QTimer::timeout, this, &TFmFreqFolders::tmr_contPlayNextTimer);
  // The position is in viewport coordinates, so the viewport has to map it.
  connect(LvFd, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopFd->popup(LvFd->viewport()->mapToGlobal(pos)); });
  connect(LvFile, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    const int index = m_folders.ItemIndex;
    // Set just before the menu opens, so the tick shows the chosen favourite's setting; with no
    // favourite it is off.
    MuFileSubfolders->setChecked(index >= 0 && m_folders.Items[index].Subfolders);
    PopFile->popup(LvFile->viewport()->mapToGlobal(pos));
  });
}

void TFmFreqFolders::Init() {
  setAcceptDrops(true);
  readShortNameSwitch();
  SaveLoadFolders(false);
  refreshFolderBox();
  // setChecked does not emit clicked, so the handler is called by hand to bring the pane in line
  // with the button.
  btnFdMgr->setChecked(false);
  btnFdMgrClick();
  LvFile->horizontalHeaderItem(kPathColumn)->setText({});
}

void TFmFreqFolders::showManageCaption() {
  // A backslash means the button holds the full pair, which is remembered because setText below
  // leaves one half: "manage\files" becomes "manage" when unchecked and "files" when checked.
  if (btnFdMgr->text().contains('\\')) m_manageCaptions = btnFdMgr->text();
  const QStringList halves = m_manageCaptions.split('\\');
  btnFdMgr->setText(halves.value(btnFdMgr->isChecked() ? 1 : 0));
}

bool TFmFreqFolders::eventFilter(QObject *watched, QEvent *event) {
  if (watched == LvFile->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      LvFileMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
    } else if (event->type() == QEvent::Leave) {
      LbHint->clear();
    }
  } else if (watched == LvFile && event->type() == QEvent::Resize) {
    // The name fills the visible width; the path column lies beyond it.
    const int width = static_cast<QResizeEvent *>(event)->size().width() - 2 * LvFile->frameWidth();
    // At 300 pixels with a frame of 1, 298 remain and the five marks take 30, which leaves 268 for
    // the name; a narrow pane keeps 120.
    LvFile->setColumnWidth(kNameColumn, std::max(120, width - kMarkColumns * 6));
  } else if (watched == btnFdMgr && event->type() == QEvent::Paint) {
    // A translation puts the whole "manage\files" pair back on the button.
    if (btnFdMgr->text().contains('\\')) showManageCaption();
  } else if (watched == LvFile && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      PlaySelected();
      // Consumes the key, so the table does not handle it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFmFreqFolders::LvFileMouseMove(const QPoint &pos) {
  const int column = LvFile->columnAt(pos.x());
  const int row = LvFile->rowAt(pos.y());
  if (column < 0 || column >= kMarkColumns || row < 0) {
    LbHint->clear();
    return;
  }
  // A mark cell needs an item in each filled row, because the pointer is used without a null test.
  const bool on = LvFile->item(row, column)->text() == QLatin1String("+");
  LbHint->setText((on ? "Yes: " : "No: ") + LvFile->horizontalHeaderItem(column)->text());
}

void TFmFreqFolders::dragEnterEvent(QDragEnterEvent *event) {
  // Without acceptance here, no drop event follows.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFmFreqFolders::dropEvent(QDropEvent *event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Just the first entry counts; further ones dropped with it are ignored, and so is an address
  // that isn't local.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  AddFolder(urls.first().toLocalFile());
}

void TFmFreqFolders::btnCloseClick() {
  if (m_host) m_host->HideFreqFolders();
}

#include "moc_TFmFreqFolders.cpp"
