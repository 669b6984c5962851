/*
 * Builds the subtitle editor's form in code: its panels and controls, its named actions, its
 * button bands and its menus. Actions are the shared state: act() names them, and the bands and
 * menus fetch them by that name through EditorAction(), so one action serves its button and its
 * menu entries alike. The steps lean on each other: build() makes CoolBar1 and btnApply,
 * buildActions() the actions, buildBands() the MenuBar that buildMenus() fills, and layoutBands()
 * then places the bands. The visible content hangs under pnlAll, so it can leave the form as one
 * piece.
 */
#include "foundation/TtntToolBar_NoAutoHotKey.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/TCoolBar.h"
#include "platform/widgets/TFlowLayout.h"
#include "platform/widgets/TGradientPanel.h"
#include "subtitle_views/editor/ISrtEditorWindowHost.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TFmSrtEditor_tips.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorGridView.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitle_views/search/TFmSearchDlg_base.h"
#include "subtitle_views/timing/TSpinButton.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The stored colours' 0xRRGGBB as a colour.
QColor editorColour(quint32 stored) { return QColor::fromRgb(TSrtEditorGridModel::ToRgb(stored)); }

// The constructor installs the layout on the panel, so a caller may drop the result and reach it
// later through panel->layout(). Qt refuses a second layout on the same widget, so call this once
// per panel.
QHBoxLayout *rowLayout(QWidget *panel, int margin = 1) {
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(margin, margin, margin, margin);
  row->setSpacing(2);
  return row;
}

// Holds the English and the Chinese wording in one string, so the guide needs no lookup by
// language.
QString scriptGuide() {
  return QString::fromUtf8(
      "Paste the script here. Put the caret after a sentence and press the cut button: the text "
      "before the caret goes into the line editor.\n"
      "把文稿貼在這裡。把游標放在一句之後, 按下剪下按鈕: 游標之前的文字會移到編輯框。\n");
}

}  // namespace

// The object name is the key by which the rest of the form finds the action again, so renaming one
// means changing each lookup of it. The form is the parent and deletes the action with itself.
QAction *TFmSrtEditor::act(const char *name, const QString &caption, bool checkable, bool checked) {
  auto *action = new QAction(caption, this);
  action->setObjectName(QLatin1String(name));
  // Comes before setChecked, as a QAction does not count as checked while it is not checkable.
  action->setCheckable(checkable);
  action->setChecked(checked);
  return action;
}

// Puts a button for the action at the end of the band, which must already have its layout. With an
// icon, the button takes the action over whole through setDefaultAction. Without one, it shows the
// glyph in text and is kept in step by hand, because setDefaultAction would replace the glyph with
// the action's caption.
QToolButton *TFmSrtEditor::bandButton(QWidget *band, QAction *action, const QIcon &icon,
                                      const QString &text) {
  auto *button = new QToolButton(band);
  // mid(3) drops the leading "Act" or "act": ActRowPlay gives btnRowPlay. Callers whose button
  // needs another name set it again afterwards.
  button->setObjectName(QStringLiteral("btn") + action->objectName().mid(3));
  button->setAutoRaise(true);
  band->layout()->addWidget(button);
  if (!icon.isNull()) {
    // The icon goes onto the action itself, so menu entries of the same action can show it too.
    action->setIcon(icon);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
  }
  // A glyph button keeps its own caption (the UI language may give it one)
  // and follows its action's state.
  button->setText(text);
  // Copied once, here: follow() does not repeat it, so an action has to be made checkable before
  // its button is built.
  button->setCheckable(action->isCheckable());
  // One-way copy from action to button. The tooltip gets the action's caption without the '&' that
  // marks a menu's shortcut letter, since the glyph alone does not say what the button does.
  const auto follow = [button, action] {
    button->setEnabled(action->isEnabled());
    button->setChecked(action->isChecked());
    button->setVisible(action->isVisible());
    button->setToolTip(QString(action->text()).remove('&'));
  };
  // The first run takes over the present state; changed() reports later changes and not what was
  // set before the connection.
  follow();
  // With the button as the context object the connection ends when the button is destroyed, so
  // follow() cannot run on a dead pointer.
  connect(action, &QAction::changed, button, follow);
  connect(button, &QToolButton::clicked, action, [button, action] {
    // A checkable button has already toggled itself when clicked() arrives. That is undone first,
    // so the action stays the one source of the state: unchecked, the click makes it checked, this
    // line unchecks it, trigger() checks the action and follow() checks the button again. If the
    // action does not toggle, the button is left as it was.
    if (action->isCheckable()) button->setChecked(!button->isChecked());
    action->trigger();
  });
  return button;
}

// Stacks caption, cool bar, line editor and splitter from top to bottom in pnlAll. The session
// must exist by now, because buildGrid() takes its model from it. The actions are not needed yet;
// btnApply stays without one until buildBands().
void TFmSrtEditor::build() {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The one child in the form's own layout. Docking and the language change move this widget
  // between parents, so content placed directly on the form would be left behind.
  pnlAll = MakeNamed<QWidget>(this, "pnlAll");
  outer->addWidget(pnlAll);
  auto *all = new QVBoxLayout(pnlAll);
  all->setContentsMargins(0, 0, 0, 0);
  all->setSpacing(0);
  buildCaption(pnlAll);
  all->addWidget(pnlCaption);
  CoolBar1 = MakeNamed<TCoolBar>(pnlAll, "CoolBar1");
  all->addWidget(CoolBar1);
  pnlTop = MakeNamed<QWidget>(pnlAll, "pnlTop");
  buildLineEditor(pnlTop);
  all->addWidget(pnlTop);
  splitter = MakeNamed<QSplitter>(pnlAll, "splitter");
  splitter->setOrientation(Qt::Vertical);
  // Dragging the handle stops at a pane's minimum size and cannot fold the grid or the script
  // away; hiding pnlscript is what removes that pane.
  splitter->setChildrenCollapsible(false);
  pnlGrid = MakeNamed<QWidget>(splitter, "pnlGrid");
  buildGrid(pnlGrid);
  splitter->addWidget(pnlGrid);
  pnlscript = MakeNamed<QWidget>(splitter, "pnlscript");
  buildScript(pnlscript);
  splitter->addWidget(pnlscript);
  pnlscript->hide();
  // The stretch of 1 gives the splitter the height left over; the rows above it, with no stretch,
  // keep to their own needs.
  all->addWidget(splitter, 1);
  // Comes after buildGrid() because this panel floats over the grid: it is a child of pnlGrid
  // outside its layout, and a child created later is stacked above its earlier siblings.
  buildMultiRowAdj(pnlGrid);
  tmrBtnPause = new QTimer(this);
  tmrBtnPause->setInterval(10);
  // Fires once per start(), so whoever starts it gets a single timeout 10 ms later and need not
  // stop it.
  tmrBtnPause->setSingleShot(true);
}

// Sets pnlCaption for build() to place, hence the call before addWidget there. The bar starts
// hidden; ShowCaptionBar() decides when it is seen, and SetActiveLook() recolours it.
void TFmSrtEditor::buildCaption(QWidget *parent) {
  pnlCaption = new TGradientPanel(palette().color(QPalette::Highlight),
                                  palette().color(QPalette::Highlight).lighter(), parent);
  pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
  auto *row = rowLayout(pnlCaption, 2);
  LbCaption = MakeNamed<QLabel>(pnlCaption, "LbCaption", QString::fromUtf8("字幕編輯器"));
  row->addWidget(LbCaption);
  pnlCaption->hide();
}

// Three parts lie below each other: the row of number, times and length, the extra options behind
// btnEdMore, and the text box with its apply button. The colours are set at the end, when the
// fields they go to exist.
void TFmSrtEditor::buildLineEditor(QWidget *parent) {
  auto *column = new QVBoxLayout(parent);
  column->setContentsMargins(2, 2, 2, 0);
  column->setSpacing(2);
  PnlEd1 = MakeNamed<QWidget>(parent, "PnlEd1");
  // Groups that stay whole; a narrow docked pane puts them on several rows.
  auto *flow = new TFlowLayout(PnlEd1, 6);
  // Each call makes a box with its own row layout and hands it to the flow. The flow wraps between
  // boxes and not inside them, so a time field and its spin button stay side by side.
  const auto group = [&] {
    auto *box = new QWidget(PnlEd1);
    rowLayout(box, 0);
    flow->addWidget(box);
    return box;
  };
  QWidget *beginGroup = group();
  LbNo = MakeNamed<QLabel>(beginGroup, "LbNo", QStringLiteral("0"));
  // Room for five digits from the start, so the fields to the right do not shift as the row number
  // grows, from 9 to 10 for instance.
  LbNo->setMinimumWidth(QFontMetrics(LbNo->font()).horizontalAdvance(QStringLiteral("00000")));
  LbNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  beginGroup->layout()->addWidget(LbNo);
  // The last two parameters are references to pointers, so the call fills in the form's members
  // directly. The spin button is added right after its field, which puts it at the field's right
  // in the same group.
  const auto timeField = [&](QWidget *box, const char *edit, const char *spin, QLineEdit *&field,
                             TSpinButton *&spinner) {
    field = MakeNamed<QLineEdit>(box, edit);
    // The sample has one digit more than a time such as 00:00:00,000 needs, and 8 pixels more for
    // the frame, so a full time is not cut off.
    field->setFixedWidth(QFontMetrics(field->font()).horizontalAdvance("00:00:00,0000") + 8);
    spinner = MakeNamed<TSpinButton>(box, spin);
    box->layout()->addWidget(field);
    box->layout()->addWidget(spinner);
  };
  timeField(beginGroup, "MkTimeEdB", "MkSpinB", MkTimeEdB, MkSpinB);
  QWidget *endGroup = group();
  timeField(endGroup, "MkTimeEdE", "MkSpinE", MkTimeEdE, MkSpinE);
  QWidget *lengthGroup = group();
  EdDuration = MakeNamed<QDoubleSpinBox>(lengthGroup, "EdDuration");
  EdDuration->setDecimals(3);
  EdDuration->setRange(0, 99999);
  // The unit is the second, so a step is 50 ms, the same amount the captions of the ActTimeB and
  // ActTimeE actions give. The missing arrows remove just the buttons; the arrow keys still step.
  EdDuration->setSingleStep(0.05);
  EdDuration->setButtonSymbols(QAbstractSpinBox::NoButtons);
  // Without tracking, valueChanged waits until Enter, a step or the loss of focus. With it, typing
  // 12.5 would report 1 and 12 on the way, and each could be taken for a wanted length.
  EdDuration->setKeyboardTracking(false);
  EdDuration->setFixedWidth(QFontMetrics(EdDuration->font()).horizontalAdvance("0000.000") + 10);
  lengthGroup->layout()->addWidget(EdDuration);
  cbxfixedDur = MakeNamed<QCheckBox>(lengthGroup, "cbxfixedDur", QString::fromUtf8("固定句長"));
  lengthGroup->layout()->addWidget(cbxfixedDur);
  btnEdMore = MakeNamed<QToolButton>(lengthGroup, "btnEdMore", QStringLiteral(">>"));
  btnEdMore->setCheckable(true);
  btnEdMore->setAutoRaise(true);
  lengthGroup->layout()->addWidget(btnEdMore);
  column->addWidget(PnlEd1);
  pnlEdMore = MakeNamed<QWidget>(parent, "pnlEdMore");
  // A flow layout here as well, so the two check boxes go below each other in a narrow pane.
  auto *more = new TFlowLayout(pnlEdMore, 6);
  ckbAutoApply = MakeNamed<QCheckBox>(pnlEdMore, "ckbAutoApply", QString::fromUtf8("自動套用"));
  ckbModifyConfirm =
      MakeNamed<QCheckBox>(pnlEdMore, "ckbModifyConfirm", QString::fromUtf8("修改時確認"));
  more->addWidget(ckbAutoApply);
  more->addWidget(ckbModifyConfirm);
  // Starts hidden, matching btnEdMore, which starts unchecked.
  pnlEdMore->hide();
  column->addWidget(pnlEdMore);
  PnlMoContent = MakeNamed<QWidget>(parent, "PnlMoContent");
  auto *content = rowLayout(PnlMoContent, 0);
  Mocontent = MakeNamed<QPlainTextEdit>(PnlMoContent, "Mocontent");
  // Three text lines plus 10 pixels for frame and margins. The measure is taken from the font at
  // this moment, so a font chosen later does not change the height by itself.
  Mocontent->setFixedHeight(QFontMetrics(Mocontent->font()).lineSpacing() * 3 + 10);
  // Tab moves on to the next control as in the single-line fields, so no tab character is typed
  // into a subtitle.
  Mocontent->setTabChangesFocus(true);
  content->addWidget(Mocontent, 1);
  btnApply = MakeNamed<QToolButton>(PnlMoContent, "btnApply");
  btnApply->setAutoRaise(true);
  // Must follow setFixedHeight() above, which resizes the box at once; height() then gives the
  // final value and the button stands as tall as the text.
  btnApply->setMinimumHeight(Mocontent->height());
  content->addWidget(btnApply);
  column->addWidget(PnlMoContent);
  // The text box's palette serves as the base for all four fields, so they share the same two
  // colours and keep the system's look for the rest.
  QPalette editColours = Mocontent->palette();
  editColours.setColor(QPalette::Base, editorColour(TSrtEditorGridModel::kLineEditorBack));
  editColours.setColor(QPalette::Text, editorColour(TSrtEditorGridModel::kLineEditorText));
  for (QWidget *w : {static_cast<QWidget *>(MkTimeEdB), static_cast<QWidget *>(MkTimeEdE),
                     static_cast<QWidget *>(EdDuration), static_cast<QWidget *>(Mocontent)})
    w->setPalette(editColours);
  // A plain child widget does not paint its own background, so without this the Window colour set
  // below would not be seen.
  parent->setAutoFillBackground(true);
  QPalette panel = parent->palette();
  panel.setColor(QPalette::Window, panel.color(QPalette::Button));
  parent->setPalette(panel);
}

// Puts the scroll bar at the left of the grid and gives the columns their first widths. The two
// time columns are left out here, because applyTimeFormat() sizes them from the chosen format.
void TFmSrtEditor::buildGrid(QWidget *parent) {
  auto *row = rowLayout(parent, 0);
  row->setSpacing(0);
  gridLeftBar = MakeNamed<QScrollBar>(parent, "gridLeftBar");
  gridLeftBar->setOrientation(Qt::Vertical);
  row->addWidget(gridLeftBar);
  gdvw1 = MakeNamed<TSrtEditorGridView>(parent, "gdvw1");
  // The view gets the address of the model that the session holds, so the session has to outlive
  // the view's use of it. The model goes in before the widths below, since a header ignores
  // resizing a section it does not have.
  gdvw1->SetGridModel(&m_session->Grid());
  gdvw1->viewport()->setCursor(Qt::ArrowCursor);
  row->addWidget(gdvw1, 1);
  QPalette back = gdvw1->palette();
  back.setColor(QPalette::Base, editorColour(TSrtEditorGridModel::kOtherBack));
  gdvw1->setPalette(back);
  QHeaderView *header = gdvw1->horizontalHeader();
  header->resizeSection(TSrtEditorGridModel::col_No, 40);
  header->resizeSection(TSrtEditorGridModel::col_TLen, 50);
  header->resizeSection(TSrtEditorGridModel::col_errC, 36);
  // m_contentWidth is the plain width, without the large amount that applyContentWidthAndHeader()
  // adds when no auxiliary column is shown.
  header->resizeSection(TSrtEditorGridModel::col_content_htm, m_contentWidth);
  header->resizeSection(TSrtEditorGridModel::col_aux1, 300);
  header->resizeSection(TSrtEditorGridModel::col_aux2, 300);
  gdvw1->setColumnHidden(TSrtEditorGridModel::col_content, true);
  gdvw1->setColumnHidden(TSrtEditorGridModel::col_errC, true);
  // Ties the separate bar to the grid. Dock() repeats the call after the content has changed its
  // parent.
  gdvw1->PutScrollBarLeft(gridLeftBar);
}

void TFmSrtEditor::buildScript(QWidget *parent) {
  auto *row = rowLayout(parent, 0);
  rhScript = MakeNamed<QPlainTextEdit>(parent, "rhScript");
  rhScript->setProperty("tag", 999);  // kept out of the live spell check
  // Set as ordinary text and not as a placeholder, so it does not vanish at the first key and the
  // cut button would take it like any script.
  rhScript->setPlainText(scriptGuide());
  QPalette back = rhScript->palette();
  back.setColor(QPalette::Base, editorColour(TSrtEditorGridModel::kOtherBack));
  rhScript->setPalette(back);
  row->addWidget(rhScript);
}

// Builds the small panel that shifts the times of several rows. No layout holds it, so it keeps
// the place given by move() and covers part of the grid while shown.
void TFmSrtEditor::buildMultiRowAdj(QWidget *parent) {
  PnlMultiRowAdj = MakeNamed<QWidget>(parent, "PnlMultiRowAdj");
  PnlMultiRowAdj->setAutoFillBackground(true);
  auto *column = new QVBoxLayout(PnlMultiRowAdj);
  column->setContentsMargins(4, 4, 4, 4);
  // Made without a parent; addLayout() below hands it to the column, which then owns it.
  auto *top = new QHBoxLayout;
  MkTimeDelta = MakeNamed<QLineEdit>(PnlMultiRowAdj, "MkTimeDelta");
  MkTimeDelta->setFixedWidth(QFontMetrics(MkTimeDelta->font()).horizontalAdvance("00:00:00,0000"));
  MkSpinDelta = MakeNamed<TSpinButton>(PnlMultiRowAdj, "MkSpinDelta");
  ckbMinus = MakeNamed<QCheckBox>(PnlMultiRowAdj, "ckbMinus", QStringLiteral("-"));
  btnMultiRowAdj_apply =
      MakeNamed<QToolButton>(PnlMultiRowAdj, "btnMultiRowAdj_apply", QString::fromUtf8("套用"));
  btnMultiRowAdj_more = MakeNamed<QToolButton>(PnlMultiRowAdj, "btnMultiRowAdj_more", ">>");
  btnMultiRowAdj_close = MakeNamed<QToolButton>(PnlMultiRowAdj, "btnMultiRowAdj_close", "x");
  for (QWidget *w :
       {static_cast<QWidget *>(MkTimeDelta), static_cast<QWidget *>(MkSpinDelta),
        static_cast<QWidget *>(ckbMinus), static_cast<QWidget *>(btnMultiRowAdj_apply),
        static_cast<QWidget *>(btnMultiRowAdj_more), static_cast<QWidget *>(btnMultiRowAdj_close)})
    top->addWidget(w);
  column->addLayout(top);
  const char *names[] = {"rdo_MultiRowAdj0", "rdo_MultiRowAdj1", "rdo_MultiRowAdj2"};
  const char *captions[] = {"起點及終點", "起點", "終點"};
  // The index is the choice itself: 0 moves start and end, 1 the start, 2 the end. Both arrays
  // have to keep this order. Radio buttons under one parent exclude each other, so no button group
  // is needed.
  for (int i = 0; i < 3; ++i) {
    rdo_MultiRowAdj[i] =
        MakeNamed<QRadioButton>(PnlMultiRowAdj, names[i], QString::fromUtf8(captions[i]));
    column->addWidget(rdo_MultiRowAdj[i]);
  }
  rdo_MultiRowAdj[0]->setChecked(true);
  PnlMultiRowAdj->move(5, 40);
  PnlMultiRowAdj->hide();
}

// Creates the actions by name without keeping the pointers; the form owns them. The third and
// fourth arguments are checkable and checked. The checked states double as defaults, because
// loadSettings() reads them through currentOptions() before it looks into the ini file, so
// changing one here changes what a user without stored settings gets.
void TFmSrtEditor::buildActions() {
  // Navigation and playing.
  act("actRowNext", QString::fromUtf8("下一列"));
  act("actRowPre", QString::fromUtf8("上一列"));
  act("ActRow_toCurPlay", QString::fromUtf8("跳到播放中的列"));
  act("ActRowPlay", QString::fromUtf8("播放此列"));
  act("ActRowNext_PlayCont", QString::fromUtf8("儲存並播放下一句"));
  act("ActRowNext_PlayNext", QString::fromUtf8("下一列並播放"));
  act("ActRowPre_PlayPre", QString::fromUtf8("上一列並播放"));
  // Rows.
  act("ActRecInsert", QString::fromUtf8("插入列"));
  act("ActRecAdd", QString::fromUtf8("新增列"));
  act("ActRecDelete", QString::fromUtf8("刪除列"));
  act("ActRecMerge", QString::fromUtf8("合併選取列"));
  act("actRecMergeNextRow", QString::fromUtf8("與下一列合併"));
  act("ActRecSelall", QString::fromUtf8("全選"));
  act("ActEdit_MultiRowAdjShow", QString::fromUtf8("多列時間調整"));
  // The line editor.
  act("ActApply", QString::fromUtf8("套用"));
  // The step of 50 ms appears here in the caption alone; creating the action does not set the
  // amount.
  act("ActTimeB_Inc", QString::fromUtf8("起點 +50ms"));
  act("ActTimeB_Dec", QString::fromUtf8("起點 -50ms"));
  act("ActTimeE_Inc", QString::fromUtf8("終點 +50ms"));
  act("ActTimeE_Dec", QString::fromUtf8("終點 -50ms"));
  act("ActAutoApply", QString::fromUtf8("自動套用"), true, true);
  act("ActModifyConfirm", QString::fromUtf8("修改時確認"), true, true);
  // Script pane.
  act("ActScriptToMoSub", QString::fromUtf8("剪下文稿到編輯框"));
  act("ActScriptToMoSub_andPlayCont", QString::fromUtf8("剪下文稿並播放下一句"));
  act("ActView_showPnlScript", QString::fromUtf8("顯示 script 編輯窗"), true);
  act("ActRhScript_wordwrap", QString::fromUtf8("自動換行"), true, true);
  act("ActMoSubT_wordwrap", QString::fromUtf8("自動換行"), true, true);
  // Find, save, compare.
  act("ActShowSearch", QString::fromUtf8("尋找"));
  act("ActShowReplace", QString::fromUtf8("取代"));
  act("ActSearchNext", QString::fromUtf8("找下一個"));
  act("actSave", QString::fromUtf8("儲存"));
  act("actSaveAs", QString::fromUtf8("另存新檔"));
  act("Act_Compare_showresult", QString::fromUtf8("顯示校對結果"), true);
  // View.
  act("ActViewfdAux1", QString::fromUtf8("輔助字幕1"), true, true);
  act("ActViewfdAux2", QString::fromUtf8("輔助字幕2"), true);
  act("ActViewfdEndTime", QString::fromUtf8("終點"), true, true);
  act("ActViewfdDuration", QString::fromUtf8("句長"), true);
  act("ActViewfdErrC", QString::fromUtf8("錯字數"), true);
  act("ActViewfdLineNo", QString::fromUtf8("列號"), true);
  act("actTimeFormatSimple", QString::fromUtf8("簡易時間格式"), true, true);
  act("ActSyncScroll", QString::fromUtf8("同步捲動"), true);
  act("actShowLimit_focus", QString::fromUtf8("只顯示焦點之前的列"), true);
  act("Act_tip_noMoreShow", QString::fromUtf8("不再顯示操作小技巧"), true);
  act("ActtopBase", QString::fromUtf8("字幕切換選單"));
  act("ActFontMocontent", QString::fromUtf8("字型..."));
  act("ActFontScript", QString::fromUtf8("字型..."));
  act("ActFontGrid", QString::fromUtf8("字型..."));
  // Cells and focused text.
  act("Act_Gdvw_copy", QString::fromUtf8("複製"));
  act("Act_Gdvw_Paste", QString::fromUtf8("貼上"));
  act("ActEditCut", QString::fromUtf8("剪下"));
  act("ActEditCopy", QString::fromUtf8("複製"));
  act("ActEditPaste", QString::fromUtf8("貼上"));
  act("ActEditDelete", QString::fromUtf8("刪除"));
  // Bands.
  act("Act_mainMenu", QString::fromUtf8("選單"), true, true);
  act("Act_mainMove", QString::fromUtf8("播放與移動"), true, true);
  act("Act_pgscrol_Edit", QString::fromUtf8("編輯"), true, true);
  act("Act_pgscrol_misc1", QString::fromUtf8("其他"), true, true);
  act("Act_pgscrol_copy", QString::fromUtf8("剪貼"), true, true);
  act("ActTopbase_File", QString::fromUtf8("檔案"));
  act("ActTopbase_Edit", QString::fromUtf8("編輯"));
  act("ActTopbase_View", QString::fromUtf8("檢視"));
  act("ActTopbase_Correct", QString::fromUtf8("校對"));
  // The grid's headers as the UI language names them.
  const char *headers[] = {"col_No",   "col_Bt",          "col_Et",   "col_TLen",
                           "col_errC", "col_content_htm", "col_aux1", "col_aux2"};
  // These actions just carry text: they start with the model's header names, a language change can
  // rename them like other actions, and readHeaderTexts() copies them back to the model. The array
  // index is the column number, so the order must match the model and the list in
  // readHeaderTexts().
  for (int i = 0; i < 8; ++i)
    act(headers[i], m_session->Grid().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString());
}

// Fills the five bands and gives btnApply its action. It needs the actions and CoolBar1, and it
// creates MenuBar empty; buildMenus() adds the menus and layoutBands() hands the panels to the
// cool bar.
void TFmSrtEditor::buildBands() {
  // A button band cut by a narrow bar wraps its buttons onto further rows
  // rather than squeezing their captions into each other.
  const auto band = [this](const char *name) {
    auto *panel = MakeNamed<QWidget>(CoolBar1, name);
    // The constructor installs the layout on the panel, and bandButton() relies on it, as it adds
    // each button through band->layout().
    new TFlowLayout(panel, 0);
    return panel;
  };
  QStyle *s = style();
  pgScrol_MainMenu = MakeNamed<QWidget>(CoolBar1, "pgScrol_MainMenu");
  // A plain row instead of a flow, because this band holds a single tool bar and has nothing to
  // wrap.
  rowLayout(pgScrol_MainMenu, 0)->setSpacing(0);
  PnlMenu = MakeNamed<QWidget>(pgScrol_MainMenu, "PnlMenu");
  rowLayout(PnlMenu, 0);
  pgScrol_MainMenu->layout()->addWidget(PnlMenu);
  MenuBar = new TtntToolBar_NoAutoHotKey(PnlMenu);
  MenuBar->setObjectName(QStringLiteral("MenuBar"));
  MenuBar->SetFlatLook();
  // The captions open their menus at a click, so the small arrow is taken away; fitBands() leaves
  // no room for one.
  MenuBar->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  QFont menuFont = MenuBar->font();
  menuFont.setPointSize(10);
  // Set before fitBands() measures, which takes its text widths from this bar's font metrics.
  MenuBar->setFont(menuFont);
  // The cast is needed for the stretch argument, which QLayout::addWidget does not have. It holds
  // because rowLayout() put a QHBoxLayout on PnlMenu.
  static_cast<QHBoxLayout *>(PnlMenu->layout())->addWidget(MenuBar, 1);

  pgScrol_MainMove = band("pgScrol_MainMove");
  btnRowPre_PlayPre = bandButton(pgScrol_MainMove, EditorAction("ActRowPre_PlayPre"),
                                 s->standardIcon(QStyle::SP_MediaSkipBackward));
  btnRowPlay = bandButton(pgScrol_MainMove, EditorAction("ActRowPlay"),
                          s->standardIcon(QStyle::SP_MediaPlay));
  btnRowNext_PlayCont = bandButton(pgScrol_MainMove, EditorAction("ActRowNext_PlayCont"),
                                   s->standardIcon(QStyle::SP_MediaSkipForward));
  btnRecMergeNextRow =
      bandButton(pgScrol_MainMove, EditorAction("actRecMergeNextRow"), {}, QString::fromUtf8("併"));
  // The action's name ends in "_act" to leave the plain name to the button. bandButton() would
  // make "btnRepMdAutoPause_act" of it, the very name of the action, so the button is renamed at
  // once and a search by name can tell the two apart.
  auto *autoPause = act("btnRepMdAutoPause_act", QString::fromUtf8("句尾暫停"), true);
  btnRepMdAutoPause = bandButton(pgScrol_MainMove, autoPause, {}, QString::fromUtf8("停"));
  btnRepMdAutoPause->setObjectName(QStringLiteral("btnRepMdAutoPause"));
  auto *pauseSwap = act("btnPause_swap_act", QString::fromUtf8("暫停/播放"), true);
  btnPause_swap = bandButton(pgScrol_MainMove, pauseSwap, s->standardIcon(QStyle::SP_MediaPause));
  btnPause_swap->setObjectName(QStringLiteral("btnPause_swap"));
  btnRow_toCurPlay = bandButton(pgScrol_MainMove, EditorAction("ActRow_toCurPlay"),
                                s->standardIcon(QStyle::SP_ArrowRight));
  btnScriptToMoSub = bandButton(pgScrol_MainMove, EditorAction("ActScriptToMoSub"),
                                s->standardIcon(QStyle::SP_ArrowUp));
  Btn_View_showPnlScript =
      bandButton(pgScrol_MainMove, EditorAction("ActView_showPnlScript"), {}, "S");
  Btn_View_showPnlScript->setObjectName(QStringLiteral("Btn_View_showPnlScript"));

  pgScrol_Edit = band("pgScrol_Edit");
  btnRecAdd = bandButton(pgScrol_Edit, EditorAction("ActRecAdd"), {}, QStringLiteral("+"));
  btnRecDelete = bandButton(pgScrol_Edit, EditorAction("ActRecDelete"), {}, QString::fromUtf8("−"));
  btnRecInsert = bandButton(pgScrol_Edit, EditorAction("ActRecInsert"), {}, QString::fromUtf8("↥"));
  btnRecMerge = bandButton(pgScrol_Edit, EditorAction("ActRecMerge"), {}, QString::fromUtf8("⇊"));
  btnEdit_multiRowAdj =
      bandButton(pgScrol_Edit, EditorAction("ActEdit_MultiRowAdjShow"), {}, QString::fromUtf8("⇅"));
  btnEdit_multiRowAdj->setObjectName(QStringLiteral("btnEdit_multiRowAdj"));

  pgScrol_misc1 = band("pgScrol_misc1");
  // Separate actions with an "_ed" ending, so the editor's buttons have their own captions and
  // icons while the work is passed on to the main window.
  auto *pagePre = act("ActWFormPagePre_ed", QString::fromUtf8("上一頁"));
  auto *pageNext = act("ActWFormPageNext_ed", QString::fromUtf8("下一頁"));
  btnWFormPagePre = bandButton(pgScrol_misc1, pagePre, s->standardIcon(QStyle::SP_ArrowLeft));
  btnWFormPageNext = bandButton(pgScrol_misc1, pageNext, s->standardIcon(QStyle::SP_ArrowRight));
  btnWFormPagePre->setObjectName(QStringLiteral("btnWFormPagePre"));
  btnWFormPageNext->setObjectName(QStringLiteral("btnWFormPageNext"));
  // They page the waveform view, as the main window's page commands do.
  const auto pageLike = [this](QAction *own, const char *command) {
    connect(own, &QAction::triggered, this, [this, command] {
      if (QAction *page = m_host.MainAction(command)) page->trigger();
    });
  };
  pageLike(pagePre, "ActWFormPagePre");
  pageLike(pageNext, "ActWFormPageNext");
  btnShowCompare = bandButton(pgScrol_misc1, EditorAction("Act_Compare_showresult"), {},
                              QString::fromUtf8("校"));
  btnShowCompare->setObjectName(QStringLiteral("btnShowCompare"));
  btnShowLimit_focus =
      bandButton(pgScrol_misc1, EditorAction("actShowLimit_focus"), {}, QString::fromUtf8("限"));

  pgScrol_Copy = band("pgScrol_Copy");
  btnEditCut = bandButton(pgScrol_Copy, EditorAction("ActEditCut"), {}, QString::fromUtf8("✂"));
  btnEditCopy = bandButton(pgScrol_Copy, EditorAction("ActEditCopy"), {}, QString::fromUtf8("⎘"));
  btnEditPaste = bandButton(pgScrol_Copy, EditorAction("ActEditPaste"), {}, QString::fromUtf8("📋"));
  btnEditDelete =
      bandButton(pgScrol_Copy, EditorAction("ActEditDelete"), {}, QString::fromUtf8("⌫"));
  EditorAction("ActApply")->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
  // buildLineEditor() made this button before the actions existed, so it gets its action here. The
  // icon-only style is set afterwards to hide the caption that comes with the action.
  btnApply->setDefaultAction(EditorAction("ActApply"));
  btnApply->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// After the menus: each band as wide as its buttons.
void TFmSrtEditor::layoutBands() {
  for (QWidget *band :
       {pgScrol_MainMenu, pgScrol_MainMove, pgScrol_Edit, pgScrol_misc1, pgScrol_Copy}) {
    // BandCount() is read before the band is added, so the tag is the position the band is about
    // to get: in an empty bar pgScrol_MainMenu gets 0 and pgScrol_Copy 4. loadSettings() lists the
    // panels in this same order.
    band->setProperty("tag", CoolBar1->BandCount());
    CoolBar1->AddBand(band, 0);
  }
  fitBands();
}

// Every band at least as wide as its buttons (their captions may have
// changed with the UI language); a tool bar not yet shown has no size of its
// own, so the menu band fits its captions.
void TFmSrtEditor::fitBands() {
  // For four captions of 30 pixels the sum is 12 + 4 * (30 + 18) = 204: the band gets 204 and the
  // tool bar a minimum of 196. Hidden menus count too, as actions() lists them as well.
  int menuWidth = 12;
  for (QAction *top : MenuBar->actions())
    menuWidth += MenuBar->fontMetrics().horizontalAdvance(top->text()) + 18;
  MenuBar->setMinimumWidth(menuWidth - 8);
  // The band takes the tool bar's height now, not once the events ran: menus
  // a mode brings back would be measured at the height of none.
  MenuBar->updateGeometry();
  for (int i = 0; i < CoolBar1->BandCount(); ++i) {
    // Has to be a reference, so that the new Width lands in the bar's own band and not in a copy.
    TCoolBand &band = CoolBar1->Band(i);
    band.Control->adjustSize();
    const int needed =
        band.Control == pgScrol_MainMenu ? menuWidth : band.Control->sizeHint().width() + 6;
    // Widths grow here and do not shrink: a band the user drew to 300 stays 300 when its buttons
    // need 180. ApplyLayout() after the loop puts the new widths on screen.
    band.Width = qMax(band.Width, needed);
  }
  CoolBar1->ApplyLayout();
}

// Fills menus from lists of action names. buildActions() must have run, as menuOf() uses its
// action unchecked, and buildBands() too, since the top actions go onto MenuBar.
void TFmSrtEditor::buildMenus() {
  const auto menuOf = [this](const char *top) {
    auto *menu = new QMenu(this);
    menu->setObjectName(QLatin1String(top) + QStringLiteral("_menu"));
    QAction *action = EditorAction(QLatin1String(top));
    action->setMenu(menu);
    return menu;
  };
  // The editor's own action wins; failing that, the main window's action of that name is used, and
  // a name neither side knows is skipped without a sign. A menu does not own what is added, so the
  // same action can stand in several menus with one shared state.
  const auto add = [this](QMenu *menu, std::initializer_list<const char *> names) {
    for (const char *name : names)
      if (QAction *a = EditorAction(QLatin1String(name)))
        menu->addAction(a);
      else if (QAction *main = m_host.MainAction(name))
        menu->addAction(main);
  };
  QMenu *file = menuOf("ActTopbase_File");
  // Neither name comes from buildActions(), so these entries appear when the main window supplies
  // them. actTopBase() later moves the second one to the end of the menu.
  add(file, {"ActSubt_appointed", "actSubt_switch_MAux1"});
  file->addSeparator();
  add(file, {"actSave", "actSaveAs", "ActSaveAsScript"});
  QMenu *edit = menuOf("ActTopbase_Edit");
  add(edit, {"ActEditSubT_undo", "ActEditSubT_redo"});
  edit->addSeparator();
  add(edit, {"ActRecSelall"});
  edit->addSeparator();
  add(edit,
      {"ActRecAdd", "ActRecInsert", "ActRecDelete", "ActRecMerge", "ActEdit_MultiRowAdjShow"});
  edit->addSeparator();
  add(edit, {"ActShowSearch", "ActSearchNext", "ActShowReplace"});
  edit->addSeparator();
  QMenu *times = edit->addMenu(QString::fromUtf8("選取列時間輸入框"));
  times->setObjectName(QStringLiteral("MnTimes"));
  add(times, {"ActTimeB_Inc", "ActTimeB_Dec", "ActTimeE_Inc", "ActTimeE_Dec"});
  QMenu *options = edit->addMenu(QString::fromUtf8("選項"));
  options->setObjectName(QStringLiteral("MnOptions"));
  add(options, {"ActAutoApply", "ActModifyConfirm", "actSubTEdit_MergeConfirm",
                "actSubTEdit_DeleteConfirm"});
  QMenu *view = menuOf("ActTopbase_View");
  QMenu *text = view->addMenu(QString::fromUtf8("字幕編輯窗"));
  text->setObjectName(QStringLiteral("MnViewText"));
  add(text, {"ActFontMocontent", "ActMoSubT_wordwrap"});
  QMenu *script = view->addMenu(QString::fromUtf8("script 編輯窗"));
  script->setObjectName(QStringLiteral("MnViewScript"));
  add(script, {"ActView_showPnlScript", "ActFontScript", "ActRhScript_wordwrap"});
  QMenu *grid = view->addMenu(QString::fromUtf8("表格"));
  grid->setObjectName(QStringLiteral("MnViewGrid"));
  add(grid, {"ActFontGrid", "ActtopBase"});
  QMenu *columns = view->addMenu(QString::fromUtf8("表格欄位"));
  columns->setObjectName(QStringLiteral("MnViewColumns"));
  add(columns, {"ActViewfdLineNo", "ActViewfdAux1", "ActViewfdAux2", "ActViewfdEndTime",
                "ActViewfdDuration", "ActViewfdErrC"});
  add(view, {"actTimeFormatSimple", "ActSyncScroll", "actShowLimit_focus", "Act_tip_noMoreShow"});
  QMenu *bands = view->addMenu(QString::fromUtf8("工具列"));
  bands->setObjectName(QStringLiteral("MnViewBands"));
  add(bands, {"Act_mainMenu", "Act_mainMove", "Act_pgscrol_Edit", "Act_pgscrol_misc1",
              "Act_pgscrol_copy"});
  QMenu *correct = menuOf("ActTopbase_Correct");
  // ActViewfdErrC is also in the column menu above. Both entries are the same action, so checking
  // one checks the other.
  add(correct, {"Act_Compare_showresult", "Act_dictation_comp_SetSrc",
                "Act_editSub_comp_showEditor", "ActViewfdErrC"});
  for (const char *top :
       {"ActTopbase_File", "ActTopbase_Edit", "ActTopbase_View", "ActTopbase_Correct"}) {
    QAction *action = EditorAction(QLatin1String(top));
    MenuBar->addAction(action);
    // The tool bar makes the button when the action is added, so it can be fetched right after.
    // InstantPopup opens the menu at a simple press; the default would open it after the button is
    // held down.
    if (auto *button = qobject_cast<QToolButton *>(MenuBar->widgetForAction(action)))
      button->setPopupMode(QToolButton::InstantPopup);
  }
  // The two context menus reuse the actions of the menu bar, so enabling or checking an action
  // there shows here as well.
  PopGrid = new QMenu(this);
  PopGrid->setObjectName(QStringLiteral("PopGrid"));
  add(PopGrid, {"Act_Gdvw_copy", "Act_Gdvw_Paste"});
  PopGrid->addSeparator();
  add(PopGrid, {"ActRecAdd", "ActRecDelete", "ActRecInsert", "ActRecMerge",
                "ActEdit_MultiRowAdjShow", "ActRecSelall"});
  PopGrid->addSeparator();
  add(PopGrid, {"ActSyncScroll"});
  PopText = new QMenu(this);
  PopText->setObjectName(QStringLiteral("PopText"));
  add(PopText, {"ActEditCut", "ActEditCopy", "ActEditPaste"});
}
