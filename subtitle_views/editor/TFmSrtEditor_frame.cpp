/*
 * Keeps the editor's look and settings: options, fonts, column layout, band positions,
 * program-type modes, UI language, docking and caption. The checkable actions hold the option
 * values; loadSettings() fills them from the ini files and then applies them, and currentOptions()
 * reads them back for SaveSettings(). ApplyMode() sets the same actions for a program type and
 * runs the same apply steps. Options and column layout go to SetsUniIniFile, fonts and bands to
 * SetsIniFile, and an empty path skips its part. Dock() and ApplyLanguage() move pnlAll between
 * parents and restore what that disturbs.
 */
#include "foundation/IBergGrid.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TIniBergGd.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/TcoolBarPosIni.h"
#include "foundation/TtntToolBar_NoAutoHotKey.h"
#include "platform/richedit/RichFormats.h"
#include "platform/widgets/StayOnTop.h"
#include "platform/widgets/TCoolBar.h"
#include "platform/widgets/TGradientPanel.h"
#include "subtitle_views/editor/ISrtEditorWindowHost.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TFmSrtEditor_tips.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorGridView.h"
#include "subtitle_views/editor/TSrtEditorOptions.h"
#include "subtitle_views/editor/TSrtEditorSession.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

namespace {

// Added to the content column's width while no auxiliary column is shown, so the text runs on past
// the window's edge. The true width stays readable as the remainder: 300 becomes 3300, and 3300 %
// 3000 is 300 again.
constexpr int kWideContent = 3000;

// The grid's columns as the layout store sees them (widths, order and sight).
class TSrtEditorColumnStore : public IBergGrid {
 public:
  explicit TSrtEditorColumnStore(TSrtEditorGridView &grid) : m_grid(grid) {}
  int ColumnCount() const override { return TSrtEditorGridModel::kColumnCount; }
  // The index is the model's column number, so the array needs a name for each column the model
  // counts, in the model's order. col_content stands last.
  QString ColumnName(int column) const override {
    static const char *const names[] = {"col_No",   "col_Bt",   "col_Et",
                                        "col_TLen", "col_errC", "col_content_htm",
                                        "col_aux1", "col_aux2", "col_content"};
    return QLatin1String(names[column]);
  }
  int ColumnKind(int) const override { return 7; }
  ColumnLayout Layout(int column) const override {
    ColumnLayout layout;
    layout.visible = !m_grid.isColumnHidden(column);
    layout.position = m_grid.horizontalHeader()->visualIndex(column);
    // Qt reports 0 for a hidden column, so a column out of sight is passed on with width 0.
    layout.width = m_grid.columnWidth(column);
    return layout;
  }
  // Sight follows the column actions; widths and order come back.
  void SetLayout(int column, const ColumnLayout &layout) override {
    // Skipping 0 lets a column that was hidden at saving keep its present width instead of
    // shrinking to nothing.
    if (layout.width > 0) m_grid.setColumnWidth(column, layout.width);
    QHeaderView *header = m_grid.horizontalHeader();
    // Bounds a stored position to the columns there are, as moveSection() needs a valid target.
    // Each move shifts the columns in between: taking one from place 6 to place 2 pushes those at
    // 2 to 5 one to the right, so the order of the calls matters.
    const int target = qBound(0, layout.position, ColumnCount() - 1);
    if (header->visualIndex(column) != target)
      header->moveSection(header->visualIndex(column), target);
  }
  // The store is there for the columns; the row and cell part of the interface is filled with
  // empty answers.
  int RowCount() const override { return 0; }
  void SetRowCount(int) override {}
  QString CellText(int, int) const override { return {}; }
  void SetCellText(int, int, const QString &) override {}
  void BeginUpdate() override {}
  void EndUpdate() override {}

 private:
  // A reference and no ownership: the store is made on the stack for one load or save and must not
  // outlive the grid.
  TSrtEditorGridView &m_grid;
};

// An empty name or a size of 0 or less keeps the fallback's value. The style has no such gap: a
// style of 0 clears bold, italic, underline and strike-out even where the fallback has them.
QFont fontOfEditorSpec(const TFontSpec &spec, const QFont &fallback) {
  QFont font = fallback;
  if (!spec.name.isEmpty()) font.setFamily(spec.name);
  if (spec.size > 0) font.setPointSize(spec.size);
  font.setBold(spec.style & kStyleBold);
  font.setItalic(spec.style & kStyleItalic);
  font.setUnderline(spec.style & kStyleUnderline);
  font.setStrikeOut(spec.style & kStyleStrikeOut);
  return font;
}

TFontSpec editorSpecOfFont(const QFont &font, const TFontSpec &kept) {
  // Starts from the kept spec so that fields a QFont does not supply survive the conversion.
  TFontSpec spec = kept;
  spec.name = font.family();
  // pointSize() is -1 for a font whose size was set in pixels; the kept size then stays.
  if (font.pointSize() > 0) spec.size = font.pointSize();
  spec.style = (font.bold() ? kStyleBold : 0) | (font.italic() ? kStyleItalic : 0) |
               (font.underline() ? kStyleUnderline : 0) | (font.strikeOut() ? kStyleStrikeOut : 0);
  return spec;
}

}  // namespace

// --- settings ---

TSrtEditorOptions TFmSrtEditor::currentOptions() const {
  const auto read = [this](const char *name) {
    return EditorAction(QLatin1String(name))->isChecked();
  };
  // Fields not read from an action below keep what the struct's constructor gives them.
  TSrtEditorOptions options;
  options.ViewEndTime = read("ActViewfdEndTime");
  options.ViewDuration = read("ActViewfdDuration");
  options.ViewAux1 = read("ActViewfdAux1");
  options.ViewAux2 = read("ActViewfdAux2");
  options.TimeFormatSimple = read("actTimeFormatSimple");
  options.AutoApply = read("ActAutoApply");
  options.ModifyConfirm = read("ActModifyConfirm");
  options.TipNoMoreShow = read("Act_tip_noMoreShow");
  options.ViewErrC = read("ActViewfdErrC");
  options.ContentWordWrap = read("ActMoSubT_wordwrap");
  options.ScriptWordWrap = read("ActRhScript_wordwrap");
  return options;
}

// The order matters. The actions are set first because the apply steps read them, and the stored
// column layout comes after applyTimeFormat(), which would otherwise overwrite the stored widths
// of the time columns.
void TFmSrtEditor::loadSettings() {
  // The states the actions have now are the defaults, so without an ini file the form keeps them.
  TSrtEditorOptions options = currentOptions();
  if (!SetsUniIniFile.isEmpty()) {
    TUnicIniFile ini(SetsUniIniFile);
    options.Load(ini);
  }
  const auto set = [this](const char *name, bool on) {
    EditorAction(QLatin1String(name))->setChecked(on);
  };
  set("ActViewfdEndTime", options.ViewEndTime);
  set("ActViewfdDuration", options.ViewDuration);
  set("ActViewfdAux1", options.ViewAux1);
  set("ActViewfdAux2", options.ViewAux2);
  set("actTimeFormatSimple", options.TimeFormatSimple);
  set("ActAutoApply", options.AutoApply);
  set("ActModifyConfirm", options.ModifyConfirm);
  set("Act_tip_noMoreShow", options.TipNoMoreShow);
  set("ActViewfdErrC", options.ViewErrC);
  set("ActMoSubT_wordwrap", options.ContentWordWrap);
  set("ActRhScript_wordwrap", options.ScriptWordWrap);
  Mocontent->setLineWrapMode(options.ContentWordWrap ? QPlainTextEdit::WidgetWidth
                                                     : QPlainTextEdit::NoWrap);
  rhScript->setLineWrapMode(options.ScriptWordWrap ? QPlainTextEdit::WidgetWidth
                                                   : QPlainTextEdit::NoWrap);
  saveLoadFonts(false);
  applyLineOptions();
  applyViewOptions();
  applyColumns();
  applyTimeFormat();
  saveLoadGridLayout(false);
  if (!SetsIniFile.isEmpty()) {
    m_bandKeeper = new TcoolBarPosIni(this);
    m_bandKeeper->Init(SetsIniFile, CoolBar1);
    // The two lists are matched by position: the first action shows or hides the first panel, and
    // so on. A new band needs an entry in both at the same place.
    m_bandKeeper->SetEntries(
        {EditorAction("Act_mainMenu"), EditorAction("Act_mainMove"),
         EditorAction("Act_pgscrol_Edit"), EditorAction("Act_pgscrol_misc1"),
         EditorAction("Act_pgscrol_copy")},
        {pgScrol_MainMenu, pgScrol_MainMove, pgScrol_Edit, pgScrol_misc1, pgScrol_Copy});
    m_bandKeeper->LoadSave(false);
    // Follows the load, so the bands are shown or hidden as the actions stand after the stored
    // layout is in.
    m_bandKeeper->ApplyAllVisibility();
  }
}

void TFmSrtEditor::SaveSettings() {
  // The keeper exists when loadSettings() had a SetsIniFile, so each use of it is checked first.
  if (m_bandKeeper) m_bandKeeper->LoadSave(true);
  if (!SetsUniIniFile.isEmpty()) {
    const TSrtEditorOptions options = currentOptions();
    TUnicIniFile ini(SetsUniIniFile);
    options.Save(ini);
  }
  saveLoadFonts(true);
  saveLoadGridLayout(true);
}

// Serves both directions. When saving, the fonts taken from the controls are what is written; when
// loading, they are overwritten by stored values and put back onto the controls by applyFonts().
void TFmSrtEditor::saveLoadFonts(bool save) {
  if (SetsIniFile.isEmpty()) return;
  // The fonts shown serve as the defaults of what is missing.
  m_textFont = editorSpecOfFont(Mocontent->font(), m_textFont);
  m_scriptFont = editorSpecOfFont(rhScript->font(), m_scriptFont);
  TIniFile ini(SetsIniFile);
  SaveLoadFontIni(ini, save, QStringLiteral("SrtEditor_Mocontent"), u'!', m_textFont);
  SaveLoadFontIni(ini, save, QStringLiteral("SrtEditor_rhscript"), u'!', m_scriptFont);
  if (!save) applyFonts();
}

void TFmSrtEditor::applyFonts() {
  Mocontent->setFont(fontOfEditorSpec(m_textFont, Mocontent->font()));
  rhScript->setFont(fontOfEditorSpec(m_scriptFont, rhScript->font()));
}

void TFmSrtEditor::saveLoadGridLayout(bool save) {
  if (SetsUniIniFile.isEmpty()) return;
  TSrtEditorColumnStore store(*gdvw1);
  // Form name plus grid name, so forms with different object names keep separate layouts in one
  // file.
  const QString section = objectName() + "_" + gdvw1->objectName();
  if (save)
    GridSaveLayoutToIni(store, section, SetsUniIniFile, true);
  else
    GridLoadLayoutFromIni(store, section, SetsUniIniFile);
  // Takes off the added 3000: 3450 gives 450 and 450 stays 450. A remainder below 40, such as the
  // 0 left by exactly 3000, is too narrow to use and becomes 300.
  m_contentWidth = gdvw1->columnWidth(TSrtEditorGridModel::col_content_htm) % kWideContent;
  if (m_contentWidth < 40) m_contentWidth = 300;
}

// Widget and spec change together, and cancelling the dialog leaves both alone.
void TFmSrtEditor::chooseFont(QWidget *target, TFontSpec &spec) {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, target->font(), this);
  if (!ok) return;
  target->setFont(font);
  spec = editorSpecOfFont(font, spec);
}

// The grid font sets the row height to its size + 10 and the header's 2 more.
void TFmSrtEditor::chooseGridFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, gdvw1->font(), this);
  if (!ok) return;
  gdvw1->setFont(font);
  // The height comes from the font's metrics, not its point size: 17 pixels give rows of 27 and a
  // header of 29.
  const int rowHeight = QFontMetrics(font).height() + 10;
  gdvw1->verticalHeader()->setDefaultSectionSize(rowHeight);
  gdvw1->horizontalHeader()->setFixedHeight(rowHeight + 2);
}

// --- columns, header, time format ---

void TFmSrtEditor::applyContentWidthAndHeader() {
  const TSrtEditorGridModel::ViewOptions &view = m_session->Grid().View();
  // An auxiliary column counts when the view option is on and the column is not hidden; either
  // condition alone is not enough.
  const bool anyAux = (view.Aux1 && !gdvw1->isColumnHidden(TSrtEditorGridModel::col_aux1)) ||
                      (view.Aux2 && !gdvw1->isColumnHidden(TSrtEditorGridModel::col_aux2));
  int width = gdvw1->columnWidth(TSrtEditorGridModel::col_content_htm);
  // Both steps check the present width first, so repeated calls do not add up: 300 becomes 3300
  // and stays there, and goes back to 300 once an auxiliary column shows.
  if (!anyAux && width < kWideContent) width += kWideContent;
  if (anyAux && width > kWideContent) width %= kWideContent;
  gdvw1->setColumnWidth(TSrtEditorGridModel::col_content_htm, width);
  const int type = m_host.ProgramType();
  const bool plainType = type == 1 || type == 3 || type == 5;
  // The header goes away just when both hold: one of these three program types, and no auxiliary
  // column to tell apart from the main text.
  gdvw1->horizontalHeader()->setVisible(!(plainType && !anyAux));
}

void TFmSrtEditor::applyTimeFormat() {
  const bool simple = EditorAction("actTimeFormatSimple")->isChecked();
  // At least what the time needs in the grid's font.
  const int text = gdvw1->fontMetrics().horizontalAdvance(simple ? "00:00,0" : "00:00:00,000") + 10;
  // The fixed 55 or 80 is a floor for small fonts. In the simple format a text of 60 pixels gives
  // 70 with the margin and wins over 55.
  for (int column : {TSrtEditorGridModel::col_Bt, TSrtEditorGridModel::col_Et})
    gdvw1->setColumnWidth(column, qMax(simple ? 55 : 80, text));
}

// The main window's subtitle-switch item moves under this File menu.
void TFmSrtEditor::actTopBase() {
  QMenu *file = EditorAction("ActTopbase_File")->menu();
  // addAction() on a menu that already has the item moves it to the end and makes no second entry.
  // The menu is missing until buildMenus() has run, hence the check on file.
  if (QAction *item = m_host.MainAction("actSubt_switch_MAux1"); item && file)
    file->addAction(item);
  m_host.RebuildSubtitleMenus();
  refreshActionStates();
}

void TFmSrtEditor::readHeaderTexts() {
  static const char *const names[] = {"col_No",   "col_Bt",          "col_Et",   "col_TLen",
                                      "col_errC", "col_content_htm", "col_aux1", "col_aux2"};
  // Copies the texts of the actions made in buildActions() into the model. The loop index is the
  // column number, so both lists must keep the same order.
  for (int i = 0; i < 8; ++i)
    m_session->Grid().SetHeaderText(i, EditorAction(QLatin1String(names[i]))->text());
}

// The UI language onto the form, its docked content included (that lives in
// the main window's layout meanwhile, out of the form's reach).
void TFmSrtEditor::ApplyLanguage() {
  QWidget *host = pnlAll->parentWidget();
  const bool docked = host != this;
  // Read before the move, as setParent() hides the widget and the old state would be lost.
  const bool shown = pnlAll->isVisible();
  // Moving the content hides it, and Qt passes the focus on to the next
  // control of the main window (the note's font box, all selected): the
  // control the learner was in gets it back.
  QPointer<QWidget> focused = QApplication::focusWidget();
  if (!focused || !pnlAll->isAncestorOf(focused)) focused = nullptr;
  // Brings the content back under the form for the one call, since the language is applied to the
  // form and what hangs below it.
  if (docked) pnlAll->setParent(this);
  m_host.ApplyLanguage(this);
  if (docked) {
    pnlAll->setParent(host);
    // A new parent puts the widget at its origin, so its place and size are set again to fill the
    // host.
    pnlAll->setGeometry(host->rect());
    pnlAll->setVisible(shown);
  }
  // The QPointer turns null if the control was deleted meanwhile, and a control that is no longer
  // visible could not take the focus.
  if (focused && focused->isVisible()) focused->setFocus(Qt::OtherFocusReason);
  UpdateToolbarCaptions();
}

// Each menu's caption on its tool button.
void TFmSrtEditor::UpdateToolbarCaptions() {
  for (const char *top :
       {"ActTopbase_File", "ActTopbase_Edit", "ActTopbase_View", "ActTopbase_Correct"}) {
    QAction *action = EditorAction(QLatin1String(top));
    if (auto *button = qobject_cast<QToolButton *>(MenuBar->widgetForAction(action)))
      button->setText(action->text());
  }
  // Runs after the captions are set, because a longer word in the new language needs a wider menu
  // band.
  fitBands();
  readHeaderTexts();
  m_baseCaption = LbCaption->text();
}

// --- program-type modes ---

void TFmSrtEditor::ApplyMode(int programType) {
  const std::optional<TSrtEditorMode> mode = TSrtEditorMode::ForProgramType(programType);
  // A program type without a mode leaves the form exactly as it is.
  if (!mode) return;
  applyContentWidthAndHeader();
  // A menu the mode switches off leaves no button, as a greyed one without a
  // word would only puzzle. It is shown before it is enabled: a hidden action
  // stays disabled whatever it is told, so a later mode could not bring it back.
  const auto menu = [this](const char *name, bool on) {
    QAction *action = EditorAction(QLatin1String(name));
    action->setVisible(on);
    action->setEnabled(on);
  };
  menu("ActTopbase_File", mode->FileMenu);
  menu("ActTopbase_Correct", mode->CorrectMenu);
  menu("ActTopbase_View", mode->ViewAndEditMenus);
  menu("ActTopbase_Edit", mode->ViewAndEditMenus);
  UpdateToolbarCaptions();
  // The checks decide which bands show, and ApplyAllVisibility() below carries them out. The menu
  // and move bands are not touched, so they stay as the user had them.
  EditorAction("Act_pgscrol_copy")->setChecked(mode->CopyBand);
  EditorAction("Act_pgscrol_Edit")->setChecked(mode->EditBand);
  EditorAction("Act_pgscrol_misc1")->setChecked(mode->Misc1Band);
  if (m_bandKeeper) m_bandKeeper->ApplyAllVisibility();
  EditorAction("ActViewfdLineNo")->setChecked(mode->LineNumberColumn);
  // A mode can take these columns away but does not switch them on: where it allows them, the
  // user's choice stands. ForceAutoApply below works the same way in the other direction.
  if (!mode->EndAndDurationColumns) {
    EditorAction("ActViewfdEndTime")->setChecked(false);
    EditorAction("ActViewfdDuration")->setChecked(false);
  }
  EditorAction("actTimeFormatSimple")->setChecked(mode->TimeFormatSimple);
  PnlEd1->setVisible(mode->LineEditorShown);
  pnlEdMore->setVisible(mode->LineEditorShown && btnEdMore->isChecked());
  if (mode->ForceAutoApply) EditorAction("ActAutoApply")->setChecked(true);
  if (!mode->LineEditorShown) {
    // The menu band narrow, the move band on the same row.
    for (int i = 0; i < CoolBar1->BandCount(); ++i) {
      TCoolBand &band = CoolBar1->Band(i);
      // Undoes the full width that UpdateToolbarCaptions() has just given the band, so this must
      // come after it. The next fitBands() widens it again if the captions need more than 150.
      if (band.Control == pgScrol_MainMenu) band.Width = 150;
      if (band.Control == pgScrol_MainMove) band.Break = false;
    }
    CoolBar1->ApplyLayout();
  }
  // The actions have their final states now, so one pass of the apply steps puts them all into
  // effect.
  applyLineOptions();
  applyTimeFormat();
  applyViewOptions();
  applyColumns();
}

// --- tips ---

TFmSrtEditor_tips *TFmSrtEditor::Tips() const { return m_tips; }

void TFmSrtEditor::ShowTipsAtStart() {
  if (EditorAction("Act_tip_noMoreShow")->isChecked() || m_host.RebuildingLanguage()) return;
  // Created at the first need and reused after that, so Tips() is null until then. The form owns
  // it.
  if (!m_tips) {
    m_tips = new TFmSrtEditor_tips(this);
    m_tips->SetIcons(btnRowNext_PlayCont->icon(), btnRepMdAutoPause->text());
    m_host.ApplyLanguage(m_tips);
    // The choice goes into the action, from where currentOptions() saves it with the other
    // options.
    m_tips->NoMoreShow = [this](bool on) { EditorAction("Act_tip_noMoreShow")->setChecked(on); };
  }
  m_tips->SetStayOnTop(true);
}

// --- docking and caption ---

void TFmSrtEditor::Dock(QWidget *host) {
  // Three cases: a null host takes the content home and hides everything, the form itself as host
  // shows the content in its own window, and another widget gets the content while the form is
  // hidden.
  QWidget *target = host ? host : this;
  const bool changed = pnlAll->parentWidget() != target;
  // The band layout is saved before the move and loaded again after it, because the new place may
  // have another width. The lock spares the main window the steps in between; a call with the same
  // target skips both.
  if (changed) {
    m_host.LockMainUpdates(true);
    if (m_bandKeeper) m_bandKeeper->LoadSave(true);
  }
  if (!host || host == this) {
    if (!host) hide();
    // Adding to the form's layout also makes the form the parent again; content already there is
    // moved and not added twice.
    layout()->addWidget(pnlAll);
  } else {
    hide();
    pnlAll->setParent(host);
    pnlAll->setGeometry(host->rect());
  }
  pnlAll->setVisible(host != nullptr);
  ShowCaptionBar(m_host.PaneCaptionsShown());
  if (changed) {
    if (m_bandKeeper) m_bandKeeper->LoadSave(false);
    m_host.LockMainUpdates(false);
    gdvw1->PutScrollBarLeft(gridLeftBar);
    CoolBar1->ApplyLayout();
    m_host.ReapplySpellLive();
  }
}

void TFmSrtEditor::ShowCaptionBar(bool optionOn) {
  // In its own window the editor has a title bar already, so the strip shows in a docked pane
  // alone. Dock() therefore calls this after the parent has changed.
  pnlCaption->setVisible(optionOn && pnlAll->parentWidget() != this);
}

void TFmSrtEditor::SetActiveLook(bool active) {
  // Saves the repaint when nothing changes. Kept as an int, the member can also hold a value that
  // is neither 0 nor 1, which lets the next call through.
  if (m_activeLook == int(active)) return;
  m_activeLook = int(active);
  const QPalette p = palette();
  if (active)
    pnlCaption->SetColors(p.color(QPalette::Highlight), p.color(QPalette::Highlight).lighter(140));
  else
    pnlCaption->SetColors(p.color(QPalette::Mid), p.color(QPalette::Midlight));
  QPalette text = LbCaption->palette();
  text.setColor(QPalette::WindowText,
                active ? p.color(QPalette::HighlightedText) : p.color(QPalette::Dark));
  LbCaption->setPalette(text);
}

// The leading :: below reaches the free function, which this member of the same name would
// otherwise hide. The tips window follows, so it does not end up behind the form.
void TFmSrtEditor::SetStayOnTop(bool on) {
  ::SetStayOnTop(this, on);
  if (m_tips) m_tips->SetStayOnTop(on);
}

void TFmSrtEditor::SetCaption(const QString &text) {
  QString shown = text;
  // True when neither the caption strip nor the form's own title bar can show the text; the main
  // window's caption takes it then. isHidden() asks about the strip's own setting, whatever its
  // parents do.
  const bool alone = pnlCaption->isHidden() && !isVisible();
  // A main window caption must say whose text it is, so "a.srt" becomes the base caption, three
  // spaces and "a.srt". A text that already begins with the base caption is not given it twice.
  if (alone && !shown.startsWith(m_baseCaption)) shown = m_baseCaption + "   " + shown;
  if (alone) m_host.SetMainCaption(shown);
  setWindowTitle(shown);
  LbCaption->setText(shown);
}
