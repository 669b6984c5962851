// The note window's cool bar: eight tool bars in bands, their show/hide
// actions, kept in the settings file; and the format, clipboard and colour
// tools on the active pane.
#include "notes/TFmNote.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TcoolBarPosIni.h"
#include "notes/INoteMainWindow.h"
#include "notes/TRhNoteMgr.h"
#include "platform/richedit/RichEditView.h"
#include "platform/widgets/TCoolBar.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace {

// The eight tool bars and their actions, in the cool bar's order.
struct TNoteToolBarName {
  // Name of the action that shows or hides the bar, also the name other code finds it by.
  const char *action;
  // Object name given to the tool bar widget itself.
  const char *scroller;
  const char *caption;
};
// A row's position is the bar's index in m_toolBars, and the build methods use those indexes as
// plain numbers: 0 for format, 5 for file, 7 for teacher. Moving a row without changing them would
// fill the wrong bar.
constexpr TNoteToolBarName kNoteToolBars[] = {
    {"ActTbar_Bold", "PageScroller_Bold", "Format tool bar"},
    {"ActTbar_ClBtn", "PageScroller_ClBtn", "Colour tool bar"},
    {"ActTbar_copy", "PageScroller_Copy", "Clipboard tool bar"},
    {"ActTbar_Edit", "PageScroller_Edit", "Edit tool bar"},
    {"ActTbar_EditEx", "PageScroller_EditEx", "Advanced edit tool bar"},
    {"ActTbar_file", "PageScroller_File", "File tool bar"},
    {"ActTbar_FuncWin", "PageScroller_FuncWin", "Window tool bar"},
    {"ActTbar_Teacher", "PageScroller_Teacher", "Teacher tool bar"},
};

// Red is in the lowest byte, green in the next and blue in the third: 0x0000ff is red, 0xff0000
// blue and 0x00ffff yellow.
QColor colorOfNoteValue(quint32 value) {
  return QColor(int(value & 0xff), int(value >> 8 & 0xff), int(value >> 16 & 0xff));
}

// A swatch under a letter, so the button shows the colour it applies.
QIcon noteColorIcon(const QString &letter, quint32 value) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined content, so it is cleared before drawing. The letter takes the
  // upper 12 rows and the swatch the 4 below, 14 wide with a pixel free on each side.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, letter);
  painter.fillRect(QRect(1, 12, 14, 4), colorOfNoteValue(value));
  return QIcon(pixmap);
}

// A drop-down entry that chooses a kind for its split button; it shows the
// text of the kind's action, so the language files reach it too.
template <typename Choose>
void AddChoiceFollowingAction(QMenu *menu, QAction *source, QObject *context, Choose choose) {
  QAction *item = menu->addAction(source->text(), context, choose);
  // The item is the receiver, so the connection ends with it when the menu is deleted.
  QObject::connect(source, &QAction::changed, item,
                   [item, source] { item->setText(source->text()); });
}

}  // namespace

// A split colour button: a click applies its colour, its drop-down picks another.
QToolButton *TFmNote::colorButton(QToolBar *bar, const char *name, const QString &letter,
                                  quint32 color, void (TFmNote::*apply)(quint32)) {
  // The button's "color" property is the one place its colour is kept: clicks, the colour dialog
  // and saveSettings read it from there. The apply method is called with that value on the active
  // pane.
  auto *button = new QToolButton(bar);
  button->setObjectName(name);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  // Has to be set before the first show(), because SetButtonColor draws the icon from this
  // property.
  button->setProperty("letter", letter);
  const auto show = [button](quint32 value) { SetButtonColor(button, value); };
  show(color);
  // The colour is read at the click and not captured, so a colour loaded from the settings or
  // picked later is the one applied.
  connect(button, &QToolButton::clicked, this,
          [this, button, apply] { (this->*apply)(button->property("color").toUInt()); });
  auto *menu = new QMenu(button);
  menu->addAction(QStringLiteral("More colours..."), this, [this, button, show, apply] {
    const QColor c =
        QColorDialog::getColor(colorOfNoteValue(button->property("color").toUInt()), this);
    // A cancelled dialog returns an invalid colour; the button and the text then stay as they are.
    if (!c.isValid()) return;
    // Packs the colour with red lowest, the reverse of colorOfNoteValue: red 255, green 128, blue
    // 0 gives 0x0080ff. The new colour is applied at once, without a further click.
    show(quint32(c.red() | c.green() << 8 | c.blue() << 16));
    (this->*apply)(button->property("color").toUInt());
  });
  button->setMenu(menu);
  bar->addWidget(button);
  return button;
}

// Changes only the button, not the text. Bits above the 24 colour bits are cut off, so 0x10000ff
// from the settings file becomes 0x0000ff.
void TFmNote::SetButtonColor(QToolButton *button, quint32 value) {
  button->setProperty("color", value & 0xffffff);
  button->setIcon(noteColorIcon(button->property("letter").toString(), value & 0xffffff));
}

// The index is the row in kNoteToolBars, 0 to 7, and is not checked.
QToolBar *TFmNote::toolBar(int index) const { return m_toolBars[index]; }

QList<QAction *> TFmNote::ToolBarActions() const {
  QList<QAction *> actions;
  for (const TNoteToolBarName &bar : kNoteToolBars) actions << Action(bar.action);
  return actions;
}

// Creates the bars and their show/hide actions first, then fills them. The insert, mark and edit
// actions the builders look up by name must already exist, as their texts are read while the menus
// are built.
void TFmNote::buildCoolBar() {
  for (int i = 0; i < 8; ++i) {
    auto *bar = new QToolBar(CoolBar1);
    bar->setObjectName(kNoteToolBars[i].scroller);
    bar->setIconSize(QSize(16, 16));
    m_toolBars[i] = bar;
    // Connected to triggered, which setChecked does not emit, so only a use of the action runs the
    // lambda. It needs m_coolBarIni, which SetupCoolBar creates later; code that sets checks must
    // apply the visibility itself.
    connect(addAction(kNoteToolBars[i].action, kNoteToolBars[i].caption, true, true),
            &QAction::triggered, this,
            [this, i] { m_coolBarIni->ApplyVisibility(Action(kNoteToolBars[i].action)); });
  }
  buildFormatBar();
  buildColourBar();
  buildClipboardBar();
  buildEditBar();
  buildEditExBar();
  buildFileBar();
  buildTeacherBar();
  QMenu *menu = toolBarMenu();
  CoolBar1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in the cool bar's own coordinates, while exec expects screen coordinates.
  connect(CoolBar1, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint &at) { menu->exec(CoolBar1->mapToGlobal(at)); });
}

// Built on the first call and shared afterwards. It holds the very actions of the tool bars, so
// the check marks agree with the bars without extra work; only the menu's title is copied once.
QMenu *TFmNote::toolBarMenu() {
  if (!m_toolBarMenu) {
    m_toolBarMenu = new QMenu(this);
    m_toolBarMenu->setObjectName("popToolBars");
    m_toolBarMenu->menuAction()->setText(Action("ActTbar_Base")->text());
    for (const TNoteToolBarName &bar : kNoteToolBars) m_toolBarMenu->addAction(Action(bar.action));
  }
  return m_toolBarMenu;
}

void TFmNote::buildFormatBar() {
  QToolBar *bar = m_toolBars[0];
  cbx_FontName = new QFontComboBox(bar);
  cbx_FontName->setObjectName("cbx_FontName");
  cbx_FontName->setMaximumWidth(120);
  connect(cbx_FontName, &QFontComboBox::currentFontChanged, this, &TFmNote::cbx_FontNameChange);
  bar->addWidget(cbx_FontName);
  cbx_size = new QComboBox(bar);
  cbx_size->setObjectName("cbx_size");
  cbx_size->setEditable(true);
  for (int size : {1, 2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    cbx_size->addItem(QString::number(size));
  cbx_size->setEditText(QStringLiteral("8"));
  // The activated signal comes from the learner's choice and not from setCurrentIndex, so showing
  // the caret's size does not change the text. Return in the edit line covers sizes that are
  // typed.
  connect(cbx_size, &QComboBox::activated, this, &TFmNote::cbx_sizeChange);
  connect(cbx_size->lineEdit(), &QLineEdit::returnPressed, this, &TFmNote::cbx_sizeChange);
  bar->addWidget(cbx_size);
  struct StyleTool {
    const char *name, *caption;
    int bit;
  };
  for (const StyleTool &tool :
       {StyleTool{"ActEditBold", "B", kStyleBold}, StyleTool{"ActEditItalic", "I", kStyleItalic},
        StyleTool{"ActEditUnderline", "U", kStyleUnderline},
        StyleTool{"ActEditStrikeOut", "S", kStyleStrikeOut}}) {
    QAction *action = addAction(tool.name, tool.caption, true);
    // The bit is copied into the lambda because the loop's list of tools is gone by the time the
    // action is used.
    connect(action, &QAction::triggered, this,
            [this, bit = tool.bit](bool on) { SetSelectionStyle(bit, on); });
    bar->addAction(action);
  }
  bar->addSeparator();
  struct AlignTool {
    const char *name, *caption;
    int alignment;
  };
  // Listed in the order seen on the bar, which is not the order of the codes: centre is 2 and
  // right is 1.
  for (const AlignTool &tool : {AlignTool{"ActEditAlignLeft", "Align left", 0},
                                AlignTool{"ActEditAlignCenter", "Centre", 2},
                                AlignTool{"ActEditAlignRight", "Align right", 1}}) {
    QAction *action = addAction(tool.name, tool.caption, true);
    connect(action, &QAction::triggered, this,
            [this, alignment = tool.alignment] { SetParagraphAlignment(alignment); });
    bar->addAction(action);
  }
  connect(addAction("ActEditBullets", "Bullets", true), &QAction::triggered, this,
          &TFmNote::SetBullets);
  bar->addAction(Action("ActEditBullets"));
  bar->addSeparator();
  // The starting colours are red for the text and yellow for the background; loadSettings replaces
  // them when the file holds others.
  cbx_FontColor1 = colorButton(bar, "cbx_FontColor1", "A", 0x0000ff, &TFmNote::SetSelectionColor);
  cbx_bkcolor = colorButton(bar, "cbx_bkcolor", "ab", 0x00ffff, &TFmNote::cbx_bkcolorChange);
}

void TFmNote::buildColourBar() {
  QToolBar *bar = m_toolBars[1];
  // Applies text colour like the button on the format bar but starts with blue, so two text
  // colours are at hand.
  cbx_FontColor2 = colorButton(bar, "cbx_FontColor2", "A", 0xff0000, &TFmNote::SetSelectionColor);
  pnlClbtn = new QWidget(bar);
  pnlClbtn->setObjectName("pnlClbtn");
  bar->addWidget(pnlClbtn);
}

// Each command looks up the active view when it is used, so it follows a change of pane, and it
// does nothing when there is no rich edit view.
void TFmNote::buildClipboardBar() {
  QToolBar *bar = m_toolBars[2];
  connect(addAction("ActEditCut", "Cut"), &QAction::triggered, this, [this] {
    if (RichEditView *view = activeView()) view->cut();
  });
  connect(addAction("ActEditCopy", "Copy"), &QAction::triggered, this, [this] {
    if (RichEditView *view = activeView()) view->copy();
  });
  connect(addAction("ActEditPaste", "Paste"), &QAction::triggered, this, [this] {
    if (RichEditView *view = activeView()) view->paste();
  });
  for (const char *name : {"ActEditCut", "ActEditCopy", "ActEditPaste"})
    bar->addAction(Action(name));
}

// The drop-down only chooses the kind; a click on the button inserts it.
void TFmNote::buildEditBar() {
  QToolBar *bar = m_toolBars[3];
  auto *insertMenu = new QMenu(this);
  insertMenu->setObjectName("popMenu_insertNote");
  for (int kind = 0; kind < 4; ++kind)
    AddChoiceFollowingAction(insertMenu, Action(kInsertActions[kind]), this,
                             [this, kind] { ChooseInsertKind(kind); });
  btnArInsertNote = new QToolButton(bar);
  btnArInsertNote->setObjectName("btnArInsertNote");
  btnArInsertNote->setPopupMode(QToolButton::MenuButtonPopup);
  btnArInsertNote->setMenu(insertMenu);
  // The time -30 makes InsertNoteByKind take the player's present position.
  connect(btnArInsertNote, &QToolButton::clicked, this,
          [this] { InsertNoteByKind(m_insertKind, -30); });
  bar->addWidget(btnArInsertNote);
  for (const char *name : {"ActIncludeEng", "ActIncludeChi", "ActEditSynchronize", "actRefresh"})
    bar->addAction(Action(name));
  // An action, so a bar cut short still offers it in its overflow menu.
  QAction *find = addAction("btnFind", "Find");
  connect(find, &QAction::triggered, this, &TFmNote::btnFindClick);
  bar->addAction(find);
  // The bar creates the button when the action is added, so it can be fetched only after
  // addAction.
  btnFind = qobject_cast<QToolButton *>(bar->widgetForAction(find));
}

void TFmNote::buildEditExBar() {
  QToolBar *bar = m_toolBars[4];
  for (const char *name : {"ActEditHideTimeMark", "ActEditSeparateLine", "ActEditWordWrap"})
    bar->addAction(Action(name));
}

// The file and window tool bars also carry the main window's dictation and window commands.
void TFmNote::buildFileBar() {
  QToolBar *bar = m_toolBars[5];
  for (const char *name : {"ActFileNoteSave", "ActFileNoteSaveAs", "ActFileNoteSaveAsSrt"})
    bar->addAction(Action(name));
  bar->addSeparator();
  // A command the main window does not offer is left out; adding a null action is avoided by the
  // test.
  for (const char *name : {"Act_dictation_Save", "Act_dictation_SaveAs", "Act_dictation_SaveAsSrt"})
    if (QAction *action = m_main.MainAction(name)) bar->addAction(action);
  // The window tool bar, index 6, has no build method of its own and is filled here.
  for (const char *name : {"ActShowWform", "ActShowFreqDir", "ActShowSrtViewer"})
    if (QAction *action = m_main.MainAction(name)) m_toolBars[6]->addAction(action);
}

// Like the insert button: the menu chooses a mark, the click sets it in the note pane through
// RunTeacherMark.
void TFmNote::buildTeacherBar() {
  QToolBar *bar = m_toolBars[7];
  auto *teacherMenu = new QMenu(this);
  teacherMenu->setObjectName("popMenu_teacherInsert");
  for (int kind = 0; kind < 5; ++kind)
    AddChoiceFollowingAction(teacherMenu, Action(kMarkActions[kind]), this,
                             [this, kind] { ChooseTeacherMark(kind); });
  btnArInsertTeacher = new QToolButton(bar);
  btnArInsertTeacher->setObjectName("btnArInsertTeacher");
  btnArInsertTeacher->setPopupMode(QToolButton::MenuButtonPopup);
  btnArInsertTeacher->setMenu(teacherMenu);
  // The same caption ChooseTeacherMark shows for kind 0.
  btnArInsertTeacher->setText(QStringLiteral(" SkipOn "));
  connect(btnArInsertTeacher, &QToolButton::clicked, this,
          [this] { RunTeacherMark(m_teacherKind); });
  bar->addWidget(btnArInsertTeacher);
  bar->addAction(Action("ActTherOpenControlMode"));
  bar->addAction(Action("ActTherShowInfomation"));
}

// Every band shown and checked, then the colour, teacher, advanced-edit and
// window tool bars unchecked and hidden.
void TFmNote::SetupCoolBar() {
  // Must run after buildCoolBar, which creates the bars and actions, and before anything that
  // loads, saves or applies the layout, since those use m_coolBarIni without a test.
  m_coolBarIni = new TcoolBarPosIni(this);
  QVector<QAction *> actions;
  QVector<QWidget *> controls;
  for (int i = 0; i < 8; ++i) {
    actions << Action(kNoteToolBars[i].action);
    controls << m_toolBars[i];
    // The band's width comes from the size hint, so the bars need their tools before this point.
    CoolBar1->AddBand(m_toolBars[i], m_toolBars[i]->sizeHint().width());
  }
  m_coolBarIni->Init(SetsIniFile, CoolBar1);
  // The two lists are parallel: the action at a position belongs to the bar at the same position.
  m_coolBarIni->SetEntries(actions, controls);
  for (QAction *action : actions) action->setChecked(true);
  for (const char *name : {"ActTbar_ClBtn", "ActTbar_Teacher", "ActTbar_EditEx", "ActTbar_FuncWin"})
    Action(name)->setChecked(false);
  // The checks set above do not trigger the actions, so the bars are brought in line with them
  // here.
  m_coolBarIni->ApplyAllVisibility();
}

// Init is repeated so that the layout goes to the file SetsIniFile names now. LoadSave takes true
// for saving and false for loading.
void TFmNote::SaveCoolBar() {
  if (SetsIniFile.isEmpty()) return;
  m_coolBarIni->Init(SetsIniFile, CoolBar1);
  m_coolBarIni->LoadSave(true);
}

void TFmNote::LoadCoolBar() {
  if (!SetsIniFile.isEmpty()) {
    m_coolBarIni->Init(SetsIniFile, CoolBar1);
    m_coolBarIni->LoadSave(false);
  }
  // Runs without a settings file too, so that the bars still match the checks of their actions.
  m_coolBarIni->ApplyAllVisibility();
}

void TFmNote::ApplyToolBarVisibility() { m_coolBarIni->ApplyAllVisibility(); }

// --- format and clipboard tools on the active pane ---

RichEditView *TFmNote::activeView() const {
  // Null when no pane is active or the pane's view is not a RichEditView; callers test for it.
  return m_activePane ? dynamic_cast<RichEditView *>(m_activePane->View()) : nullptr;
}

void TFmNote::SetSelectionStyle(int bit, bool on) {
  if (!m_activePane) return;
  TRxTextAttributesW &selection = m_activePane->Editor()->SelAttributes();
  // Only the one bit changes: with bold and italic set, switching italic off leaves bold in place.
  const int style = selection.GetStyle();
  selection.SetStyle(on ? style | bit : style & ~bit);
  focusActiveEditor();
}

// Alignment codes: left 0, right 1, centre 2.
void TFmNote::SetParagraphAlignment(int alignment) {
  if (!m_activePane) return;
  TTntRichEdit_Rx *editor = m_activePane->Editor();
  // Starts from the format of the paragraph where the selection begins and changes only the
  // alignment in it, so the other settings handed to setParaFormat are that paragraph's own.
  RichParaFormat format = editor->paraFormat(editor->paragraphFromPos(editor->selStart()));
  format.alignment = alignment == 1   ? RichAlignment::Right
                     : alignment == 2 ? RichAlignment::Center
                                      : RichAlignment::Left;
  editor->setParaFormat(editor->selStart(), editor->selEnd(), format);
  // The three alignment actions are checkable but not grouped here, so a click changes the check
  // of the clicked one alone. The pane is asked to update the edit actions so they show a single
  // alignment.
  m_activePane->UpdateEditActions();
  focusActiveEditor();
}

void TFmNote::SetBullets(bool on) {
  if (!m_activePane) return;
  TTntRichEdit_Rx *editor = m_activePane->Editor();
  // As with the alignment, the first selected paragraph's format is the basis and only the bullet
  // flag is replaced.
  RichParaFormat format = editor->paraFormat(editor->paragraphFromPos(editor->selStart()));
  format.bullet = on;
  editor->setParaFormat(editor->selStart(), editor->selEnd(), format);
  focusActiveEditor();
}

// The edit tools follow the selection: cut and copy with a selection, the
// alignment, bullets and styles of the text at the caret.
void TFmNote::ShowEditState(TRhNoteMgr &, const TNoteEditState &state) {
  // Setting checks here cannot format the text again: the tools are connected to triggered, which
  // setChecked does not emit. Paste is not touched, since it does not depend on a selection.
  Action("ActEditCut")->setEnabled(state.HasSelection);
  Action("ActEditCopy")->setEnabled(state.HasSelection);
  // At most one of the three is checked, following the codes used by SetParagraphAlignment; a code
  // other than 0, 1 or 2 leaves them all unchecked.
  Action("ActEditAlignLeft")->setChecked(state.Alignment == 0);
  Action("ActEditAlignRight")->setChecked(state.Alignment == 1);
  Action("ActEditAlignCenter")->setChecked(state.Alignment == 2);
  Action("ActEditBullets")->setChecked(state.Bullets);
  Action("ActEditBold")->setChecked(state.Style & kStyleBold);
  Action("ActEditItalic")->setChecked(state.Style & kStyleItalic);
  Action("ActEditUnderline")->setChecked(state.Style & kStyleUnderline);
  Action("ActEditStrikeOut")->setChecked(state.Style & kStyleStrikeOut);
}
