// The options window's controls and pages.
#include "shell/options/TFmOptions.h"

#include "aatext/TAATextW.h"
#include "aatext/TSnvAATntLabel.h"
#include "platform/widgets/NamedWidget.h"
#include "shell/options/TColorBox.h"
#include "shell/options/TFontSampleLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Colours are written with blue in the high byte and red in the low one. Sky blue 0xF0CAA6 is
// therefore blue F0, green CA, red A6; read the other way round it would turn into a peach tone.
constexpr quint32 kClMoneyGreen = 0xC0DCC0;
constexpr quint32 kClSkyBlue = 0xF0CAA6;

// The tree: node text, image index (the tag of the page it shows), children.
struct TreeNode {
  // The text is UTF-8 and has to be read with fromUtf8; the Latin-1 conversion used for the suffix
  // lists would garble it.
  const char *name;
  // Must be unique and not 0, because AddPage finds a page's caption by it and 0 in the parent
  // field marks a top node.
  int image;
  int parent;  // image index of the group, 0 for a top node
};

// Order matters: BuildTree hangs a child under the last top node it met and does not look the
// parent number up. A child moved behind another group would appear under that group. The groups
// 10 and 20 have no page with their own tag, just their children do.
const TreeNode kTree[] = {{"檔案類型", 10, 0},     {"多媒體檔", 11, 10},
                          {"字幕檔", 12, 10},      {"字幕檔、note 檔搜尋路徑", 13, 10},
                          {"字型", 20, 0},         {"字幕", 21, 20},
                          {"筆記本", 22, 20},      {"聽寫器", 23, 20},
                          {"中英對照", 24, 20},    {"一般", 30, 0},
                          {"一般2", 35, 0},        {"進階", 40, 0},
                          {"教學增益功能", 50, 0}, {"解碼器", 60, 0}};

// Wrapping is off unless asked for, so short captions stay on one line; the long hints pass true
// to keep them from forcing the window wide.
QLabel *label(QWidget *parent, const char *name, const QString &text, bool wrap = false) {
  auto *l = MakeNamed<QLabel>(parent, name, text);
  l->setWordWrap(wrap);
  return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text) {
  auto *b = MakeNamed<QPushButton>(parent, name, text);
  // In a dialog, Qt lets an auto-default button answer the Enter key when it has the focus.
  // Turning that off leaves Enter to btnOk, which BuildControls makes the default.
  b->setAutoDefault(false);
  return b;
}

// Gives a spin box for a number of seconds. The arguments run min, max, step, decimals, value, all
// plain numbers, so a swapped pair compiles without a word.
QDoubleSpinBox *secondsBox(QWidget *parent, const char *name, double min, double max, double step,
                           int decimals, double value) {
  auto *spin = MakeNamed<QDoubleSpinBox>(parent, name);
  spin->setRange(min, max);
  spin->setSingleStep(step);
  spin->setDecimals(decimals);
  // The value goes in last because setValue clamps to the range and rounds to the decimals in
  // force. Set before the range, a value of 200 would be cut to Qt's default maximum of 99.99.
  spin->setValue(value);
  spin->setMinimumWidth(90);
  return spin;
}

// A list with its entry box and buttons beside it.
QGridLayout *listEditor(QListWidget *list, QLineEdit *box,
                        std::initializer_list<QPushButton *> buttons) {
  // The grid has no parent yet. The caller has to install it with setLayout or add it to another
  // layout, which also takes over the placing of the widgets.
  auto *grid = new QGridLayout;
  grid->addWidget(box, 0, 0);
  grid->addWidget(list, 1, 0);
  auto *column = new QVBoxLayout;
  for (QPushButton *b : buttons) column->addWidget(b);
  // The stretch below the buttons takes the spare height, so they stay together at the top.
  column->addStretch();
  // The button column starts beside the entry box and spans both rows, so it can use the height of
  // the list as well.
  grid->addLayout(column, 0, 1, 2, 1);
  return grid;
}

void fillChecked(QListWidget *list, std::initializer_list<const char *> items) {
  for (const char *text : items) {
    auto *item = new QListWidgetItem(QLatin1String(text), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A row shows a check box once it has a check state, so the state is set even though it is the
    // unchecked one.
    item->setCheckState(Qt::Unchecked);
  }
}

// Meant for plain ASCII entries such as suffixes, since the bytes are read as Latin-1.
QStringList strings(std::initializer_list<const char *> items) {
  QStringList list;
  for (const char *text : items) list.append(QLatin1String(text));
  return list;
}

// The design font of a sample: body text black, time tags smaller and blue.
TFontSpec sampleFont(bool timeTag) {
  TFontSpec spec;
  spec.size = timeTag ? 9 : 12;
  // 0xFF0000 is blue here because the high byte holds blue; 0 is black.
  spec.color = timeTag ? 0xFF0000 : 0;
  return spec;
}

// One font sample with its button: row 0 the body text, row 1 its time tags.
void addSampleRow(QGridLayout *grid, int row, TFontSampleLabel *sample, QPushButton *button) {
  // The row number does two jobs: it places the sample and picks its font. Row 1 gets the time tag
  // font, any other row the body font.
  sample->SetSpec(sampleFont(row == 1));
  grid->addWidget(sample, row, 0);
  // Top alignment keeps the button at its own height when a large font makes the sample beside it
  // grow.
  grid->addWidget(button, row, 1, Qt::AlignTop);
  grid->setColumnStretch(0, 1);
}

// One block of font samples: the body text and its time tags, each with its
// font button, and the background colour box below them.
struct SampleBlock {
  // The pointer fields are references to the form's own members, so buildSampleBlock fills those
  // members directly. Callers set the fields by position in braces; a new or moved field therefore
  // has to be matched in each of their lists, or a control ends up under the wrong name.
  TFontSampleLabel *&body;
  const char *bodyName;
  QPushButton *&bodyButton;
  const char *bodyButtonName;
  TFontSampleLabel *&tag;
  const char *tagName;
  QPushButton *&tagButton;
  const char *tagButtonName;
  TColorBox *&color;
  const char *colorName;
  const char *colorLabelName;
};

// Creates the block's controls on parent and gives their grid, not yet installed.
QGridLayout *buildSampleBlock(QWidget *parent, const SampleBlock &b, const QString &bodyText,
                              const QString &tagText) {
  // The block is const, yet this assignment is allowed: constness covers the struct, not the
  // pointers its references lead to. Whatever the form's member held before is overwritten.
  b.body = MakeNamed<TFontSampleLabel>(parent, b.bodyName);
  b.body->setText(bodyText);
  b.bodyButton = button(parent, b.bodyButtonName, QStringLiteral("內文"));
  b.tag = MakeNamed<TFontSampleLabel>(parent, b.tagName);
  b.tag->setText(tagText);
  b.tagButton = button(parent, b.tagButtonName, QStringLiteral("時間標記"));
  b.color = MakeNamed<TColorBox>(parent, b.colorName);
  // Each block starts with this background. A page that wants another one has to select it after
  // this function has returned, as the dictation page does for its line mode.
  b.color->SetSelected(kClMoneyGreen);
  auto *grid = new QGridLayout;
  addSampleRow(grid, 0, b.body, b.bodyButton);
  addSampleRow(grid, 1, b.tag, b.tagButton);
  auto *back = new QHBoxLayout;
  back->addWidget(label(parent, b.colorLabelName, QStringLiteral("背景色")));
  back->addWidget(b.color);
  back->addStretch();
  // The background row spans both columns, so its label and box do not widen the column of the
  // font buttons.
  grid->addLayout(back, 2, 0, 1, 2);
  return grid;
}

}  // namespace

// Creates the frame first, then the pages, then the layouts. PgCtrl1 and tvw1 have to exist before
// the build methods run, because AddPage parents its pages to the first and BuildTree fills the
// second. Call it once per window, since a second call would create every control again.
void TFmOptions::BuildControls() {
  setObjectName(QStringLiteral("TFmOptions"));
  setWindowTitle(QStringLiteral("選項"));
  // These flags replace the default ones: the window gets a title bar and a close button, with no
  // request for minimise or maximise buttons.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  tvw1 = MakeNamed<QTreeWidget>(this, "tvw1");
  tvw1->setHeaderHidden(true);
  tvw1->setFixedWidth(240);
  PgCtrl1 = MakeNamed<QTabWidget>(this, "PgCtrl1");
  // The pages are chosen from the tree, so the tab bar is hidden. The tab texts are still set, as
  // they carry each page's caption.
  PgCtrl1->tabBar()->hide();
  PgCtrl1->setDocumentMode(true);
  LbMainCaption = MakeNamed<QLabel>(this, "LbMainCaption");
  QFont title = LbMainCaption->font();
  title.setBold(true);
  // The caption is scaled from the platform's own font size: 10 points become 12.
  title.setPointSizeF(title.pointSizeF() * 1.2);
  LbMainCaption->setFont(title);
  LbMainCaption->setMargin(6);
  // A label does not paint its background by itself; without this the Midlight role below would
  // have no visible effect.
  LbMainCaption->setAutoFillBackground(true);
  LbMainCaption->setBackgroundRole(QPalette::Midlight);
  btnOk = MakeNamed<QPushButton>(this, "btnOk", QStringLiteral("OK"));
  btnOk->setDefault(true);

  // The tree and the pages do not need each other while they are built; both read kTree and are
  // tied by its image numbers. The order of the page calls sets the order of the tabs.
  BuildTree();
  BuildMediaPage();
  BuildSubtitlePage();
  BuildSearchPathPage();
  BuildSubtitleFontPage();
  BuildNoteFontPage();
  BuildDictationFontPage();
  BuildViewerFontPage();
  BuildGeneralPages();
  BuildAdvancedPage();
  BuildTeachingPage();
  BuildDecoderPage();
  // Tag 0 matches no tree node, so AddPage leaves this tab without a caption and no node leads to
  // it. The text is set by hand below.
  tabTest = AddPage("tabTest", 0);
  PgCtrl1->setTabText(PgCtrl1->indexOf(tabTest), QStringLiteral("test"));

  auto *right = new QVBoxLayout;
  right->addWidget(LbMainCaption);
  right->addWidget(PgCtrl1, 1);
  auto *body = new QHBoxLayout;
  body->addWidget(tvw1);
  body->addLayout(right, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  // Giving the window to the constructor installs this as its layout; the nested layouts and their
  // widgets come under it through addLayout.
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  resize(860, 580);
}

// Walks kTree once and remembers the last top node as the group for the children that follow. The
// first entry has to be a top node, since group is still null at that point.
void TFmOptions::BuildTree() {
  QTreeWidgetItem *group = nullptr;
  for (const TreeNode &node : kTree) {
    auto *item = node.parent == 0 ? new QTreeWidgetItem(tvw1) : new QTreeWidgetItem(group);
    item->setText(0, QString::fromUtf8(node.name));
    // The image number is kept in the item's user data. The same number sits in the "tag" property
    // of the page, which is how a selected node can be matched to its page.
    item->setData(0, Qt::UserRole, node.image);
    if (node.parent == 0) group = item;
  }
}

// Adds an empty page and takes its caption from the tree node whose image equals the tag, so the
// two cannot differ: tag 21 gives the text of the node 21. Returns the page, owned by PgCtrl1, for
// the caller to fill.
QWidget *TFmOptions::AddPage(const char *name, int tag) {
  auto *page = MakeNamed<QWidget>(PgCtrl1, name);
  page->setProperty("tag", tag);
  // The tab has to be added before its text is set, because indexOf finds a page once it is in the
  // tab widget.
  PgCtrl1->addTab(page, QString());
  for (const TreeNode &node : kTree)
    if (node.image == tag)
      PgCtrl1->setTabText(PgCtrl1->indexOf(page), QString::fromUtf8(node.name));
  return page;
}

// Builds the video and audio groups with one local function and puts the refresh button below
// them, since it works on both lists.
void TFmOptions::BuildMediaPage() {
  TabMediaType = AddPage("TabMediaType", 11);
  // The pointers come in by reference, so the form's members are set. TabMediaType is read through
  // this and has to be assigned before the first call.
  const auto group = [this](QGroupBox *&box, const char *boxName, const QString &title,
                            QListWidget *&list, const char *listName, QLineEdit *&edit,
                            const char *editName, QPushButton *&add, const char *addName,
                            QPushButton *&del, const char *delName, QCheckBox *&all,
                            const char *allName) {
    box = MakeNamed<QGroupBox>(TabMediaType, boxName);
    box->setTitle(title);
    list = MakeNamed<QListWidget>(box, listName);
    edit = MakeNamed<QLineEdit>(box, editName);
    add = button(box, addName, QStringLiteral("新增"));
    del = button(box, delName, QStringLiteral("刪除"));
    all = MakeNamed<QCheckBox>(box, allName, QStringLiteral("全選"));
    // The list takes the group's width: its items can be long.
    auto *entry = new QHBoxLayout;
    entry->addWidget(edit, 1);
    entry->addWidget(add);
    entry->addWidget(del);
    // Passing the box to the constructor installs the layout on it, so no setLayout call is
    // needed.
    auto *column = new QVBoxLayout(box);
    column->addLayout(entry);
    column->addWidget(list, 1);
    column->addWidget(all);
  };
  group(GpBxVideo, "GpBxVideo", QStringLiteral("視訊檔"), lbVideoExt, "lbVideoExt", edVideoExt,
        "edVideoExt", btnAddVedio, "btnAddVedio", btnDelVedio, "btnDelVedio", ckbVideo_selAll,
        "ckbVideo_selAll");
  group(GpBxAudio, "GpBxAudio", QStringLiteral("音訊檔"), lbAudioExt, "lbAudioExt", edAudioExt,
        "edAudioExt", btnAddAudio, "btnAddAudio", btnDelAudio, "btnDelAudio", ckbAudio_selAll,
        "ckbAudio_selAll");
  // A row may join several extensions with semicolons. It has one check mark, so ticking
  // ".avi;.divx" covers both, and deleting the row removes both.
  fillChecked(lbVideoExt,
              {".avi;.divx", ".mpg;.mpeg;.mp2v;.mpv2;.m1v;.m2v;.m2p;.mpe", ".mkv", ".rmvb;.rm",
               ".mp4;.m4v;.mp4v;.mpv4", ".flv", ".asf;.wmv", ".mov;.qt", ".swf", ".dat", ".hdmov",
               ".3gp;.3g2;.3gpp;.3gp2", ".ogm;.ogv", ".ts;.m2ts", ""});
  fillChecked(lbAudioExt, {".mp3", ".wav", ".wma", ".ra", ".ogg;.oga", ".mka", ".ac3", ".m4a;.aac",
                           ".flac", ".ape;.apl", ".alac", ".tta", ".mpc", ".wv", ".cda"});
  Btn_fileAssoci_refresh =
      button(TabMediaType, "Btn_fileAssoci_refresh", QStringLiteral("更新關聯"));
  // The check marks alone change no association; the button's handler is what hands the lists
  // over, which the hint below tells the user.
  Btn_fileAssoci_refresh->setToolTip(QStringLiteral("更新註冊表檔案關聯"));
  auto *hint = label(TabMediaType, "LbAssociHint",
                     QStringLiteral("打勾的副檔名由本程式開啟；按「更新關聯」後生效。"), true);
  auto *lists = new QHBoxLayout;
  lists->addWidget(GpBxVideo);
  lists->addWidget(GpBxAudio);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(hint, 1);
  bottom->addWidget(Btn_fileAssoci_refresh);
  auto *layout = new QVBoxLayout(TabMediaType);
  layout->addLayout(lists, 1);
  layout->addLayout(bottom);
}

// Builds the English and Chinese suffix lists from one local function, plus the hidden Taiwan list
// and the language preference. The handlers that edit these lists pass the result on through
// SyncSuffixLists.
void TFmOptions::BuildSubtitlePage() {
  TntTabSheet1 = AddPage("TntTabSheet1", 12);
  QWidget *page = TntTabSheet1;
  const auto group = [page](QGroupBox *&box, const char *boxName, const QString &title,
                            QListWidget *&list, const char *listName, QLineEdit *&edit,
                            const char *editName, QPushButton *&add, const char *addName,
                            QPushButton *&del, const char *delName, QPushButton *&up,
                            const char *upName, QPushButton *&down, const char *downName) {
    box = MakeNamed<QGroupBox>(page, boxName);
    box->setTitle(title);
    list = MakeNamed<QListWidget>(box, listName);
    edit = MakeNamed<QLineEdit>(box, editName);
    add = button(box, addName, QStringLiteral("新增"));
    del = button(box, delName, QStringLiteral("刪除"));
    // The Up and Down buttons are needed because the row order is the priority, as the group
    // titles say.
    up = button(box, upName, QStringLiteral("上移"));
    down = button(box, downName, QStringLiteral("下移"));
    box->setLayout(listEditor(list, edit, {add, del, up, down}));
  };
  // The object names given here are not just labels: SuffixListOf looks for "Eng" in a button's
  // name to choose the list. Buttons of this group must contain it and those of the Chinese group
  // must not.
  group(GpBxSrtEng, "GpBxSrtEng", QStringLiteral("英文字幕（依優先順序）"), lbSrtEng, "lbSrtEng",
        edsrtEng, "edsrtEng", btnAddSrtEng, "btnAddSrtEng", btndelSrtEng, "btndelSrtEng",
        btnUpSrtEng, "btnUpSrtEng", btnDownSrtEng, "btnDownSrtEng");
  group(GpBxSrtChi, "GpBxSrtChi", QStringLiteral("中文字幕（依優先順序）"), lbSrtChi, "lbSrtChi",
        edsrtChi, "edsrtChi", btnAddSrtChi, "btnAddSrtChi", btndelSrtChi, "btndelSrtChi",
        btnUpSrtChi, "btnUpSrtChi", btnDownSrtChi, "btnDownSrtChi");
  // The more specific suffixes stand first, so ".eng.srt" ranks above the plain ".srt".
  lbSrtEng->addItems(
      strings({".eng.srt", ".english.srt", ".en.srt", ".0x0409.srt", ".srt", ".note.srt",
               ".lrc.srt", ".empty.srt", ".lrc", ".auto.srt", ".auto.lrc", ".idxsub.srt",
               ".eng.lrc-rtf", ".en.lrc-rtf", ".english.lrc-rtf", ".lrc-rtf"}));
  // The simplified Chinese suffixes lead in this order, with ".chs.srt" ahead of ".cht.srt".
  lbSrtChi->addItems(
      strings({".cn.srt",       ".chs.srt",        ".chn.srt",     ".chs_ocr.srt", ".gb.srt",
               ".0x0804.srt",   ".0x0404.srt",     ".cht_ocr.srt", ".big5.srt",    ".bg5.srt",
               ".cht.srt",      ".chinese.srt",    ".ch.srt",      ".chi.srt",     ".eng-cn.srt",
               ".lrc.srt",      ".empty.srt",      ".chs.lrc-rtf", ".gb.lrc-rtf",  ".cht.lrc-rtf",
               ".big5.Lrc-rtf", ".chinese.lrc-rtf"}));
  // Holds the same suffixes as lbSrtChi with the traditional ones first: ".cht.srt" comes ahead of
  // ".chs.srt". A suffix added to one list belongs in the other as well, or the two stop being
  // mere reorderings.
  lbSrtChi_Taiwan = MakeNamed<QListWidget>(page, "lbSrtChi_Taiwan");
  lbSrtChi_Taiwan->addItems(
      strings({".cht_ocr.srt", ".big5.srt",       ".bg5.srt",     ".cht.srt",      ".cn.srt",
               ".chs.srt",     ".chn.srt",        ".chs_ocr.srt", ".gb.srt",       ".0x0404.srt",
               ".0x0804.srt",  ".chinese.srt",    ".ch.srt",      ".chi.srt",      ".eng-cn.srt",
               ".lrc.srt",     ".empty.srt",      ".cht.lrc-rtf", ".big5.Lrc-rtf", ".chs.lrc-rtf",
               ".gb.lrc-rtf",  ".chinese.lrc-rtf"}));
  // The list serves as a store of texts and is in no layout. If shown, it would lie over the other
  // controls in the corner of the page.
  lbSrtChi_Taiwan->hide();
  // The entry boxes start with a valid suffix, which also shows the expected form with its leading
  // dot.
  edsrtEng->setText(QStringLiteral(".srt"));
  edsrtChi->setText(QStringLiteral(".chs.srt"));
  cbxEngSrtPrior = MakeNamed<QCheckBox>(page, "cbxEngSrtPrior",
                                        QStringLiteral("優先用英文，當有兩種以上語言字幕時。"));
  cbxEngSrtPrior->setChecked(true);
  auto *lists = new QHBoxLayout;
  lists->addWidget(GpBxSrtEng);
  lists->addWidget(GpBxSrtChi);
  auto *layout = new QVBoxLayout(page);
  layout->addLayout(lists, 1);
  layout->addWidget(cbxEngSrtPrior);
}

// Builds the search folder list and, on a hidden panel, the note extension list. Both use
// listEditor and so look alike.
void TFmOptions::BuildSearchPathPage() {
  TntTabSheet7 = AddPage("TntTabSheet7", 13);
  QWidget *page = TntTabSheet7;
  auto *intro =
      label(page, "LbShPathIntro",
            QStringLiteral("除了媒體檔所在的資料夾，也在下列資料夾中尋找字幕檔和 note 檔："), true);
  LbShPath = MakeNamed<QListWidget>(page, "LbShPath");
  edDir_Note = MakeNamed<QLineEdit>(page, "edDir_Note");
  btndirAdd_note = button(page, "btndirAdd_note", QStringLiteral("新增"));
  btndirDel_note = button(page, "btndirDel_note", QStringLiteral("刪除"));
  btnLbUp_note = button(page, "btnLbUp_note", QStringLiteral("上移"));
  btnLbDown_note = button(page, "btnLbDown_note", QStringLiteral("下移"));

  // The panel gives the note extension controls one parent, so a single hide or show covers them
  // all.
  pnlNoteExt = MakeNamed<QWidget>(page, "pnlNoteExt");
  LbxNoteExt = MakeNamed<QListWidget>(pnlNoteExt, "LbxNoteExt");
  // ".note.rtf" has to stay spelled as in btnDelNoteExtClick, which compares the text to refuse
  // its deletion.
  LbxNoteExt->addItems(strings({".note.rtf", ".outline.rtf"}));
  edNoteExt = MakeNamed<QLineEdit>(pnlNoteExt, "edNoteExt");
  btnAddNoteExt = button(pnlNoteExt, "btnAddNoteExt", QStringLiteral("新增"));
  btnDelNoteExt = button(pnlNoteExt, "btnDelNoteExt", QStringLiteral("刪除"));
  btnUpNoteExt = button(pnlNoteExt, "btnUpNoteExt", QStringLiteral("上移"));
  btnDownNoteExt = button(pnlNoteExt, "btnDownNoteExt", QStringLiteral("下移"));
  pnlNoteExt->setLayout(listEditor(LbxNoteExt, edNoteExt,
                                   {btnAddNoteExt, btnDelNoteExt, btnUpNoteExt, btnDownNoteExt}));
  // Hidden, the panel takes no room in the layout, but its list still exists, and SyncSuffixLists
  // reads it on every suffix edit.
  pnlNoteExt->hide();

  auto *layout = new QVBoxLayout(page);
  layout->addWidget(intro);
  // The grid goes in as a nested layout here, since the page also holds the intro and the panel.
  // Stretch 1 gives the spare height to the folder list.
  layout->addLayout(listEditor(LbShPath, edDir_Note,
                               {btndirAdd_note, btndirDel_note, btnLbUp_note, btnLbDown_note}),
                    1);
  layout->addWidget(pnlNoteExt);
}

// Builds two previews, one for window mode and one for full screen, each with a plain and an
// effect sample on a panel of its own. The panels exist so that the text can be judged against a
// dark background.
void TFmOptions::BuildSubtitleFontPage() {
  TabSrtBarFont = AddPage("TabSrtBarFont", 21);
  QWidget *page = TabSrtBarFont;
  const auto group = [page](QGroupBox *&box, const char *boxName, const QString &title,
                            QWidget *&panel, const char *panelName, TSnvAATntLabel *&plain,
                            const char *plainName, TAATextW *&effect, const char *effectName,
                            QPushButton *&set, const char *setName) {
    box = MakeNamed<QGroupBox>(page, boxName);
    box->setTitle(title);
    panel = MakeNamed<QWidget>(box, panelName);
    panel->setMinimumHeight(70);
    // A plain widget does not fill its background by itself; the palettes set further down need
    // this to become visible.
    panel->setAutoFillBackground(true);
    plain = MakeNamed<TSnvAATntLabel>(panel, plainName);
    plain->setText(QStringLiteral("Subtitle 字幕 AaBb"));
    effect = MakeNamed<TAATextW>(panel, effectName);
    effect->SetAutoSize(false);
    effect->Text().SetLines({QStringLiteral("Subtitle 字幕 AaBb")});
    effect->Loaded();
    set = button(box, setName, QStringLiteral("設定"));
    auto *grid = new QGridLayout(box);
    grid->addWidget(panel, 0, 0);
    grid->addWidget(set, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    // Each effect sample lies exactly over its plain sample.
    auto *stack = new QGridLayout(panel);
    // Both samples share one cell and so get the same rectangle. The effect sample was created
    // later, which puts it on top of the plain one.
    stack->addWidget(plain, 0, 0);
    stack->addWidget(effect, 0, 0);
  };
  group(GpBxFont_non, "GpBxFont_non", QStringLiteral("視窗模式"), pnlFont_non, "pnlFont_non",
        Lbfont_non, "Lbfont_non", lbEffect_non, "lbEffect_non", btnFont_Non, "btnFont_Non");
  group(GpBxFont_Fsn, "GpBxFont_Fsn", QStringLiteral("全螢幕模式"), pnlFont_Fsn, "pnlFont_Fsn",
        Lbfont_Fsn, "Lbfont_Fsn", lbEffect_Fsn, "lbEffect_Fsn", btnFont_Fsn, "btnFont_Fsn");
  QPalette dark = pnlFont_non->palette();
  // The window mode panel borrows the theme's own dark tone, while the full screen panel below is
  // plain black. Both palettes are copies and take effect when setPalette hands them back.
  dark.setColor(QPalette::Window, dark.color(QPalette::Dark));
  pnlFont_non->setPalette(dark);
  QPalette black = pnlFont_Fsn->palette();
  black.setColor(QPalette::Window, Qt::black);
  pnlFont_Fsn->setPalette(black);
  btnFontRecovery = button(page, "btnFontRecovery", QStringLiteral("回復預設置"));
  auto *layout = new QVBoxLayout(page);
  layout->addWidget(GpBxFont_non);
  layout->addWidget(GpBxFont_Fsn);
  auto *row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(btnFontRecovery);
  layout->addLayout(row);
  layout->addStretch();
}

// Combines one sample block with the indent settings. The block's controls are created on the page
// itself, and its grid joins the page's layout at the end.
void TFmOptions::BuildNoteFontPage() {
  TabFont_note = AddPage("TabFont_note", 22);
  QWidget *page = TabFont_note;
  // The braces fill SampleBlock in field order: for each sample the label, its name, the button,
  // its name, then the colour box with its two names.
  QGridLayout *grid = buildSampleBlock(
      page,
      {LbNoteFontSample, "LbNoteFontSample", btnNoteFontset, "btnNoteFontset",
       LbNoteFontSample_TimeTag, "LbNoteFontSample_TimeTag", btnNoteFontset_TimeTag,
       "btnNoteFontset_TimeTag", clBx_rhNote, "clBx_rhNote", "LbRhNote"},
      QStringLiteral("筆記 Note AaBb"), QStringLiteral("[01:23]"));

  auto *indents = MakeNamed<QGroupBox>(page, "GpBxIdent_note");
  indents->setTitle(QStringLiteral("縮排"));
  Ckbx_Ident_note = MakeNamed<QCheckBox>(indents, "Ckbx_Ident_note", QStringLiteral("自動"));
  Ckbx_Ident_note->setChecked(true);
  LbSpace_second = label(indents, "LbSpace_second", QStringLiteral("第二行字幕前的空格數"));
  spinSpace_second_Subtitle = MakeNamed<QSpinBox>(indents, "spinSpace_second_Subtitle");
  // A new spin box holds 0, so setting the range raises it to the minimum: this one and the one
  // after the time tag both start at 1.
  spinSpace_second_Subtitle->setRange(1, 20);
  LbSpace_timetag = label(indents, "LbSpace_timetag", QStringLiteral("時間標記後的空格數"));
  spinSpace_timetag_Subtitle = MakeNamed<QSpinBox>(indents, "spinSpace_timetag_Subtitle");
  spinSpace_timetag_Subtitle->setRange(1, 2);
  auto *indentGrid = new QGridLayout(indents);
  indentGrid->addWidget(Ckbx_Ident_note, 0, 0, 1, 2);
  indentGrid->addWidget(LbSpace_second, 1, 0);
  indentGrid->addWidget(spinSpace_second_Subtitle, 1, 1);
  indentGrid->addWidget(LbSpace_timetag, 2, 0);
  indentGrid->addWidget(spinSpace_timetag_Subtitle, 2, 1);
  // The empty third column takes the spare width, which keeps the spin boxes next to their labels.
  indentGrid->setColumnStretch(2, 1);

  auto *layout = new QVBoxLayout(page);
  layout->addLayout(grid);
  layout->addWidget(indents);
  layout->addStretch();
}

// Builds a sample block for line mode and one for paragraph mode, then the choice of decimals for
// time tags.
void TFmOptions::BuildDictationFontPage() {
  TabFont_dcta = AddPage("TabFont_dcta", 23);
  QWidget *page = TabFont_dcta;
  const auto group = [page](QGroupBox *&box, const char *name, const QString &title,
                            const SampleBlock &block) {
    box = MakeNamed<QGroupBox>(page, name);
    box->setTitle(title);
    // The box is both the parent of the block's controls and the owner of the returned grid, so
    // each mode is a closed unit.
    box->setLayout(buildSampleBlock(box, block, QStringLiteral("聽寫 Dictation AaBb"),
                                    QStringLiteral("[1:23.4]")));
  };
  group(
      GpBxDcta_line, "GpBxDcta_line", QStringLiteral("單行模式"),
      {LbDctaFontSample_line, "LbDctaFontSample_line", btnDctaFontset_line, "btnDctaFontset_line",
       LbDctaFontSample_TimeTag_line, "LbDctaFontSample_TimeTag_line", btnDctaFontset_TimeTag_line,
       "btnDctaFontset_TimeTag_line", clBx_Dcta_Line, "clBx_Dcta_Line", "LbDcta_LineBack"});
  group(
      GpBxDcta_para, "GpBxDcta_para", QStringLiteral("段落模式"),
      {LbDctaFontSample_Para, "LbDctaFontSample_Para", btnDctaFontset_para, "btnDctaFontset_para",
       LbDctaFontSample_TimeTag_Para, "LbDctaFontSample_TimeTag_Para", btnDctaFontset_TimeTag_Para,
       "btnDctaFontset_TimeTag_Para", clBx_Dcta_Para, "clBx_Dcta_Para", "LbDcta_ParaBack"});
  // Has to come after the group calls, because buildSampleBlock selects money green for every
  // block. Line mode ends up sky blue and paragraph mode keeps the green, which tells the two
  // apart.
  clBx_Dcta_Line->SetSelected(kClSkyBlue);

  GpBx_LrcRtf_DecimalPt1 = MakeNamed<QGroupBox>(page, "GpBx_LrcRtf_DecimalPt1");
  GpBx_LrcRtf_DecimalPt1->setTitle(QStringLiteral("時間標記的小數位數"));
  GpBx_LrcRtf_DecimalPt1->setProperty("tag", 1);
  // The three radio buttons share one parent, and that is what makes Qt treat them as exclusive.
  // Moving one to another parent would allow two choices at once. None is checked here.
  rdo_LrcRtf_DecimalPt1 = MakeNamed<QRadioButton>(GpBx_LrcRtf_DecimalPt1, "rdo_LrcRtf_DecimalPt1",
                                                  QStringLiteral("1 位"));
  rdo_LrcRtf_DecimalPt2 = MakeNamed<QRadioButton>(GpBx_LrcRtf_DecimalPt1, "rdo_LrcRtf_DecimalPt2",
                                                  QStringLiteral("2 位"));
  rdo_LrcRtf_DecimalPt3 = MakeNamed<QRadioButton>(GpBx_LrcRtf_DecimalPt1, "rdo_LrcRtf_DecimalPt3",
                                                  QStringLiteral("3 位"));
  LbLrcRtf_DecimalSample = MakeNamed<QLabel>(GpBx_LrcRtf_DecimalPt1, "LbLrcRtf_DecimalSample");
  auto *decimals = new QHBoxLayout(GpBx_LrcRtf_DecimalPt1);
  for (QWidget *w : {static_cast<QWidget *>(rdo_LrcRtf_DecimalPt1),
                     static_cast<QWidget *>(rdo_LrcRtf_DecimalPt2),
                     static_cast<QWidget *>(rdo_LrcRtf_DecimalPt3)})
    decimals->addWidget(w);
  decimals->addSpacing(20);
  // Stretch 1 lets the sample text have the rest of the row, so the radio buttons stay at the
  // left.
  decimals->addWidget(LbLrcRtf_DecimalSample, 1);

  auto *layout = new QVBoxLayout(page);
  layout->addWidget(GpBxDcta_line);
  layout->addWidget(GpBxDcta_para);
  layout->addWidget(GpBx_LrcRtf_DecimalPt1);
  layout->addStretch();
}

// The simplest font page: one sample block and a stretch that keeps it at the top.
void TFmOptions::BuildViewerFontPage() {
  TabFont_SrtVwr = AddPage("TabFont_SrtVwr", 24);
  QWidget *page = TabFont_SrtVwr;
  QGridLayout *grid = buildSampleBlock(
      page,
      {LbSrtVwrFontSample, "LbSrtVwrFontSample", btnSrtVwrFontset, "btnSrtVwrFontset",
       LbSrtVwrFontSample_TimeTag, "LbSrtVwrFontSample_TimeTag", btnSrtVwrFontset_TimeTag,
       "btnSrtVwrFontset_TimeTag", clBx_rhSrtVwr, "clBx_rhSrtVwr", "LbRhSrtVwr"},
      QStringLiteral("中英對照 Bilingual AaBb"), QStringLiteral("[01:23]"));
  auto *layout = new QVBoxLayout(page);
  layout->addLayout(grid);
  layout->addStretch();
}

// Fills two pages in turn, reusing the variable page. A control created on the wrong side of its
// reassignment would land on the other page.
void TFmOptions::BuildGeneralPages() {
  TabGeneral = AddPage("TabGeneral", 30);
  QWidget *page = TabGeneral;
  // Whole seconds from 3 to 1000, starting at 7. With 0 decimals a typed fraction is not accepted.
  spinPrevNextT_main = secondsBox(page, "spinPrevNextT_main", 3, 1000, 1, 0, 7);
  spinShowTime_Prolong = secondsBox(page, "spinShowTime_Prolong", 3, 1000, 1, 0, 5);
  // From 0 to 2 seconds in steps of 0.1, starting at 0.5; at 0 nothing is replayed after a pause.
  spin_AfterPause_play_rewndSeconds =
      secondsBox(page, "spin_AfterPause_play_rewndSeconds", 0, 2, 0.1, 2, 0.5);
  cbox_Mp_clipSet_BufferTime = MakeNamed<QCheckBox>(page, "cbox_Mp_clipSet_BufferTime",
                                                    QStringLiteral("跳躍播放的緩衝時間（秒）"));
  cbox_Mp_clipSet_BufferTime->setChecked(true);
  // The box is shown ticked but cannot be cleared by the user. The seconds beside it stay
  // editable, from 0.1 to 1.
  cbox_Mp_clipSet_BufferTime->setEnabled(false);
  spin_Mp_clipSet_BufferTime = secondsBox(page, "spin_Mp_clipSet_BufferTime", 0.1, 1, 0.01, 2, 0.2);
  auto *grid = new QGridLayout(page);
  grid->addWidget(label(page, "LbPrevNextT_main", QStringLiteral("快退、快進按鈕的秒數")), 0, 0);
  grid->addWidget(spinPrevNextT_main, 0, 1);
  grid->addWidget(label(page, "LbShowTime_Prolong", QStringLiteral("字幕結束後繼續顯示的秒數")), 1,
                  0);
  grid->addWidget(spinShowTime_Prolong, 1, 1);
  grid->addWidget(
      label(page, "LbAfterPause_rewnd", QStringLiteral("暫停後繼續播放時，重播前面的秒數")), 2, 0);
  grid->addWidget(spin_AfterPause_play_rewndSeconds, 2, 1);
  grid->addWidget(cbox_Mp_clipSet_BufferTime, 3, 0);
  grid->addWidget(spin_Mp_clipSet_BufferTime, 3, 1);
  // The unused column 2 and row 4 take the spare room, so the four rows stay packed in the top
  // left corner.
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(4, 1);

  TabGeneral2 = AddPage("TabGeneral2", 35);
  // From here on the controls belong to the second general page.
  page = TabGeneral2;
  EdMyName = MakeNamed<QLineEdit>(page, "EdMyName", DefaultSaveNameText());
  // A tick means that the title bars of docked windows are not shown, as the caption says. The
  // member's name reads the other way round, so take care when the state is loaded or used.
  Ckb_ActLoutO_opt_showFmCaption = MakeNamed<QCheckBox>(page, "Ckb_ActLoutO_opt_showFmCaption",
                                                        QStringLiteral("不顯示停靠視窗的標題列"));
  Ckb_Act_UseRmEngine = MakeNamed<QCheckBox>(
      page, "Ckb_Act_UseRmEngine", QStringLiteral("以 RealMedia 引擎播放 .rm 和 .rmvb 檔"));
  // The box stays in the layout but takes no room while hidden, and its state can still be read
  // and set.
  Ckb_Act_UseRmEngine->hide();
  auto *spell = MakeNamed<QGroupBox>(page, "GpBxSpell");
  spell->setTitle(QStringLiteral("拼字檢查"));
  cBx_spellLive = MakeNamed<QCheckBox>(spell, "cBx_spellLive", QStringLiteral("即時拼字檢查"));
  // Live spell checking is on until a stored setting or the user changes it.
  cBx_spellLive->setChecked(true);
  btnSpellCheckSetup = button(spell, "btnSpellCheckSetup", QStringLiteral("設定"));
  auto *spellRow = new QHBoxLayout(spell);
  spellRow->addWidget(cBx_spellLive);
  spellRow->addWidget(btnSpellCheckSetup);
  spellRow->addStretch();
  auto *name = new QHBoxLayout;
  name->addWidget(label(page, "LbMyName", QStringLiteral("預設的存檔名")));
  name->addWidget(EdMyName, 1);
  auto *layout = new QVBoxLayout(page);
  layout->addLayout(name);
  layout->addWidget(Ckb_ActLoutO_opt_showFmCaption);
  layout->addWidget(Ckb_Act_UseRmEngine);
  layout->addWidget(spell);
  layout->addStretch();
}

// Puts four unrelated settings on one page: the jump gap, the hidden DirectX row, the dictionary
// folder and the code page for subtitle files without a BOM.
void TFmOptions::BuildAdvancedPage() {
  TntTabSheet5 = AddPage("TntTabSheet5", 40);
  QWidget *page = TntTabSheet5;
  // With the starting value of 1.5, a sentence that has played for 2 seconds is restarted by the
  // button, while one that has played for 1 second gives way to the sentence before it.
  spinPrevJumpGap = secondsBox(page, "spinPrevJumpGap", 0, 100, 0.1, 2, 1.5);
  cbxDirectx = MakeNamed<QCheckBox>(page, "cbxDirectx", QStringLiteral("DirectX 9 或更新版本"));
  cbxDirectx->setEnabled(false);
  LbDirectx = MakeNamed<QLabel>(page, "LbDirectx", QStringLiteral(" directx: "));
  // No DirectX here: the version row would only ever show an empty label.
  cbxDirectx->hide();
  LbDirectx->hide();
  auto *dict = MakeNamed<QGroupBox>(page, "GpBxDictPath");
  dict->setTitle(QStringLiteral("字典資料夾"));
  cbox_dictpath_useDefault = MakeNamed<QCheckBox>(dict, "cbox_dictpath_useDefault",
                                                  QStringLiteral("使用程式的字典資料夾 dict"));
  cbox_dictpath_useDefault->setChecked(true);
  LbDictPath = label(dict, "LbDictPath", QStringLiteral("字典資料夾："));
  EdDictPath_UserAssign = MakeNamed<QLineEdit>(dict, "EdDictPath_UserAssign");
  // The path is filled in even though the default folder is ticked, so there is a usable value to
  // start from when the tick is removed.
  EdDictPath_UserAssign->setText(DefaultUserDictFolder());
  btnDictPath_Browse = button(dict, "btnDictPath_Browse", QStringLiteral("..."));
  auto *dictGrid = new QGridLayout(dict);
  // The check box spans all three columns, so its long text does not widen the column of the label
  // below.
  dictGrid->addWidget(cbox_dictpath_useDefault, 0, 0, 1, 3);
  dictGrid->addWidget(LbDictPath, 1, 0);
  dictGrid->addWidget(EdDictPath_UserAssign, 1, 1);
  dictGrid->addWidget(btnDictPath_Browse, 1, 2);
  GpBx_engWin_SubtCP = MakeNamed<QGroupBox>(page, "GpBx_engWin_SubtCP");
  GpBx_engWin_SubtCP->setTitle(QStringLiteral("ANSI 字幕檔的字碼頁"));
  Cbox_engWin_SubtCP = MakeNamed<QComboBox>(GpBx_engWin_SubtCP, "Cbox_engWin_SubtCP");
  auto *cpRow = new QHBoxLayout(GpBx_engWin_SubtCP);
  cpRow->addWidget(
      label(GpBx_engWin_SubtCP, "LbSubtCP", QStringLiteral("讀取無 BOM 字幕檔時使用：")));
  cpRow->addWidget(Cbox_engWin_SubtCP, 1);

  auto *gap = new QHBoxLayout;
  auto *gapLabel = label(page, "LbPrevJumpGap",
                         QStringLiteral("「上一句」按鈕：目前句子已播放超過這個秒數時，回到句首，"
                                        "否則到上一句"),
                         true);
  gap->addWidget(gapLabel, 1);
  // The label wraps over several lines; top alignment keeps the spin box beside the first one.
  gap->addWidget(spinPrevJumpGap, 0, Qt::AlignTop);
  auto *dx = new QHBoxLayout;
  dx->addWidget(cbxDirectx);
  dx->addWidget(LbDirectx);
  dx->addStretch();
  auto *layout = new QVBoxLayout(page);
  layout->addLayout(gap);
  layout->addLayout(dx);
  layout->addWidget(dict);
  layout->addWidget(GpBx_engWin_SubtCP);
  layout->addStretch();
}

// Builds one row per teacher mark: the mark's text as a sample and the colour box for it. The four
// arrays run in parallel, so index i has to mean the same mark in all of them.
void TFmOptions::BuildTeachingPage() {
  TntTabSheet3 = AddPage("TntTabSheet3", 50);
  QWidget *page = TntTabSheet3;
  auto *group = MakeNamed<QGroupBox>(page, "GpBxSkipColors");
  group->setTitle(QStringLiteral("教師標記的顏色"));
  // The numbers in the names are not the indexes: there is no 5, and index 5 carries the name
  // clcbSkip6. Code that goes from a name to an array slot has to allow for that.
  const char *const boxNames[6] = {"clcbSkip0", "clcbSkip1", "clcbSkip2",
                                   "clcbSkip3", "clcbSkip4", "clcbSkip6"};
  const char *const sampleNames[6] = {"LbSkip0", "LbSkip1", "LbSkip2",
                                      "LbSkip3", "LbSkip4", "LbSkip6"};
  const char *const marks[6] = {"[skipOn]", "[skipOff]",   "[skipOnStop]",
                                "[pause]",  "[AutoPause]", "[-skipOn]"};
  // Again blue is in the high byte, so 0x0000FF is red, 0x800080 purple, 0x808000 teal and
  // 0x00FFFF yellow.
  const quint32 defaults[6] = {0x0000FF, 0x800080, 0x0000FF, 0x808000, 0x0000FF, 0x00FFFF};
  auto *grid = new QGridLayout(group);
  for (int i = 0; i < 6; ++i) {
    LbSkipSample[i] = MakeNamed<QLabel>(group, sampleNames[i], QLatin1String(marks[i]));
    QFont bold = LbSkipSample[i]->font();
    bold.setBold(true);
    LbSkipSample[i]->setFont(bold);
    LbSkipSample[i]->setMinimumWidth(140);
    LbSkipSample[i]->setMargin(3);
    // Needed for the Base role below to show: the samples then stand on the background colour of
    // text fields.
    LbSkipSample[i]->setAutoFillBackground(true);
    LbSkipSample[i]->setBackgroundRole(QPalette::Base);
    clcbSkip[i] = MakeNamed<TColorBox>(group, boxNames[i]);
    clcbSkip[i]->SetSelected(defaults[i]);
    grid->addWidget(LbSkipSample[i], i, 0);
    grid->addWidget(clcbSkip[i], i, 1);
  }
  grid->setColumnStretch(2, 1);
  // The auto-pause mark's colour is not offered.
  LbSkipSample[4]->hide();
  // The row at index 4 is created and then hidden, not left out. All six pointers are thus valid,
  // loops over the arrays need no special case, and the empty grid row collapses.
  clcbSkip[4]->hide();
  auto *layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addStretch();
}

// Holds a single check box. It is worded as a refusal and starts unticked, so the program's own
// decoders are in use until the user ticks it.
void TFmOptions::BuildDecoderPage() {
  tabDecod = AddPage("tabDecod", 60);
  ckb_dec_noBuildInFt = MakeNamed<QCheckBox>(
      tabDecod, "ckb_dec_noBuildInFt",
      QStringLiteral("不使用程式自帶的解碼器。(如果你想只用你電腦中已安裝完整的解碼包)"));
  auto *layout = new QVBoxLayout(tabDecod);
  layout->addWidget(ckb_dec_noBuildInFt);
  layout->addStretch();
}
