/*
 * Runs the options window: it fills the controls from the option files and passes changes on to
 * the player, the note window, the subtitle bar and the host. The constructor builds and connects
 * the controls and then calls FormCreate, which sets defaults, loads the files over them and
 * brings the dependent parts in line. Showing the window reads the files again; OK and closing
 * write them. Player, note window and subtitle bar may be absent and are tested before use, while
 * Host() gives a do-nothing host when none was linked.
 */
#include "shell/options/TFmOptions.h"

#include "aatext/TAATextW.h"
#include "aatext/TSnvAATntLabel.h"
#include "foundation/BrowseForFolder.h"
#include "foundation/FormPlace.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TQzLangOpinfo.h"
#include "foundation/TSubtitleSuffixLists.h"
#include "foundation/UiLanguage.h"
#include "platform/win/CodePages.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/options/IOptionsHost.h"
#include "shell/options/IOptionsNoteWindow.h"
#include "shell/options/OptionGlobals.h"
#include "shell/options/OptionsStorage.h"
#include "shell/options/TColorBox.h"
#include "shell/options/UiFonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <cmath>

namespace {

// Answers for the parts of the main window that are not there.
class TNoHost : public IOptionsHost {
 public:
  bool FirstRun() override { return false; }
  bool MaximiseButtonDown() override { return false; }
  // True, so that the caption box, which holds the opposite of this answer, comes up unchecked.
  bool PaneCaptionsShown() override { return true; }
  void SetPaneCaptionsShown(bool) override {}
  bool RmEngineChecked() override { return false; }
  void SetRmEngine(bool) override {}
  bool UseAAText() override { return true; }
  void SetUseAAText(bool) override {}
  void SetSpellLive(bool) override {}
  void RunSpellCheckSetup() override {}
  void SaveMainVariables() override {}
  IOptionsViewerWindow *SubtitleViewer() override { return nullptr; }
};

}  // namespace

TFmOptions::TFmOptions(const TFmOptionsLinks &links, QWidget *parent, TOptionsDialogs dialogs)
    : QWidget(parent), Dialogs(std::move(dialogs)), m_links(links) {
  InstallUiFontSubstitutes();
  BuildControls();
  // Connected before FormCreate, so values set there can already run the handlers; these must cope
  // with a window that is only partly set up.
  ConnectHandlers();
  FormCreate();
}

// Gives a usable host in any case, so callers need no null test. The static one lives to the end
// of the run, which keeps the reference valid.
IOptionsHost &TFmOptions::Host() const {
  static TNoHost none;
  return m_links.Host ? *m_links.Host : none;
}

void TFmOptions::FormCreate() {
  // Defaults come before the load, because a value the files lack stays as the control has it.
  ApplyIndentDefaults();
  UseTaiwanSuffixOrder();
  ResetSubtitleFonts();
  QCoreApplication::processEvents();
  HandPlayerTimes();
  // Must come before the load: LoadSaveOptions returns at once while no form is registered.
  SetOptionsForm(this);
  LoadSaveOptions(false);
  SaveLoadFormPlace(this, false, SetsFmOptsIniFile);
  FillCodePageBox();
  Ckbx_Ident_noteClick();
  clBx_rhNoteChange();
  clBx_rhSrtVwrChange();
  // Comes after the load, so the program's own folder joins the folders read instead of a list the
  // load may replace.
  AddNoteFolder();
  ShowSkipColours();
  ApplyDecimalPlaces();
  cbxDirectxClick();
  // The bar starts with the font and effect of the two preview labels, which by now show the
  // loaded options.
  if (m_links.SrtBar) {
    const TAATextFont font{Lbfont_non->font(), Lbfont_non->FontColor()};
    m_links.SrtBar->ApplyFontAndEffect(&font, &lbEffect_non->Text().FontEffect());
  }
  RebuildExtensionLists();
  tvw1->expandAll();
  SelectPageOfSheet(TabGeneral);
  // Comes last, so the player and the saved name get the loaded values and the two boxes show the
  // host's state, not the stored one.
  MirrorMainActions();
}

// English and Traditional Chinese: second line 10 blanks, tag 2; Simplified: 7 and 1.
void TFmOptions::ApplyIndentDefaults() {
  const bool simplified = CurrentUiLangId() == 1;
  spinSpace_second_Subtitle->setValue(simplified ? 7 : 10);
  spinSpace_timetag_Subtitle->setValue(simplified ? 1 : 2);
}

void TFmOptions::UseTaiwanSuffixOrder() {
  // Id 2 is Traditional Chinese. Past the first run the list belongs to the learner, and copying
  // the Taiwan order again would replace it.
  if (!Host().FirstRun() || CurrentUiLangId() != 2) return;
  lbSrtChi->clear();
  for (int i = 0; i < lbSrtChi_Taiwan->count(); ++i)
    lbSrtChi->addItem(lbSrtChi_Taiwan->item(i)->text());
  SyncSuffixLists();
}

// The handlers are called directly because valueChanged stays silent when a load sets the value a
// control already has; the player would then miss it.
void TFmOptions::HandPlayerTimes() {
  spin_AfterPause_play_rewndSecondsChange();
  spin_Mp_clipSet_BufferTimeChange();
}

void TFmOptions::MirrorMainActions() {
  HandPlayerTimes();
  EdMyNameChange();
  // The box means "hide", so it takes the opposite of the host's state. If that toggles it, the
  // click handler inverts it again and hands the host the state it already had.
  Ckb_ActLoutO_opt_showFmCaption->setChecked(!Host().PaneCaptionsShown());
  Ckb_Act_UseRmEngine->setChecked(Host().RmEngineChecked());
}

// The program's own folder is listed as it stands: a run never makes a folder
// in the program folder.
void TFmOptions::AddNoteFolder() {
  m_noteFolder = ProgramDir + QStringLiteral("Note/");
  edDir_Note->setText(m_noteFolder);
  AddSearchFolder(m_noteFolder);
}

void TFmOptions::FillCodePageBox() {
  // Without the block, clearing and refilling the box would run Cbox_engWin_SubtCPChange, which
  // could ask for a reload and overwrite the chosen code page with 0.
  const QSignalBlocker block(Cbox_engWin_SubtCP);
  Cbox_engWin_SubtCP->clear();
  // Runs parallel to the rows of the box: row 0 is "none" with page 0, and row n holds the page at
  // m_codePages[n]. Both must grow together.
  m_codePages = {0};
  Cbox_engWin_SubtCP->addItem(NoCodePageText());
  TQzLangOpinfo info;
  info.BuildCodePageList(InstalledAnsiCodePages());
  for (const TQzLangOpinfo::CodePageEntry &entry : info.CodePageList) {
    m_codePages.append(entry.codePage);
    Cbox_engWin_SubtCP->addItem(entry.text);
  }
  int index = int(m_codePages.indexOf(CodePages::chosenCodePage()));
  // A chosen page that is not on offer falls back to "none", and the stored choice is reset with
  // it so that the box and CodePages agree.
  if (index < 0) {
    index = 0;
    CodePages::setChosenCodePage(0);
  }
  Cbox_engWin_SubtCP->setCurrentIndex(index);
}

QString TFmOptions::NoCodePageText() {
  return UiText("TFmOptions", "Text_NoCodePage", QStringLiteral("none"));
}

void TFmOptions::cbxDirectxClick() {
  // The version is read from the system registry, which this platform does not
  // have: the label stays as it is and the box unchecked.
  const QSignalBlocker block(cbxDirectx);
  cbxDirectx->setChecked(false);
}

QString TFmOptions::BuildMediaFilter() const {
  // The leading :: is needed: the member of the same name hides the free function.
  return ::BuildMediaFilter(m_videoExts, m_audioExts);
}

// An empty result stands for the default dictionary or for no path given. Otherwise the path ends
// with a separator: " D:/dict " becomes "D:/dict/", and the trimmed text is also written back to
// the edit field.
QString TFmOptions::GetUserDictPath() {
  if (cbox_dictpath_useDefault->isChecked()) return {};
  QString path = EdDictPath_UserAssign->text().trimmed();
  EdDictPath_UserAssign->setText(path);
  if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\')) path += u'/';
  return path;
}

QString TFmOptions::DefaultUiFontName() const { return ::DefaultUiFontName(CurrentUiLangId()); }

// A tree node and its page are linked by number: the node's UserRole data equals the page's "tag"
// property. Without a matching node the selection stays as it is.
void TFmOptions::SelectPageOfSheet(QWidget *page) {
  const int tag = page->property("tag").toInt();
  for (QTreeWidgetItemIterator it(tvw1); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() != tag) continue;
    tvw1->setCurrentItem(*it);
    // Called as well as setCurrentItem, which sends no signal when the node is already the current
    // one.
    tvw1Click();
    return;
  }
}

// Changing the flag hides a shown window; it comes back at its place.
void TFmOptions::SetStayOnTop(bool on) {
  const QPoint place = pos();
  const bool shown = isVisible();
  // Tells showEvent that the coming show is no real opening. Without it FormShow would read the
  // files again and drop edits not yet saved.
  m_restacking = true;
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  move(place);
  // A window that was hidden before stays hidden.
  if (shown) show();
  m_restacking = false;
}

void TFmOptions::ApplySpellSettings() { Host().SetSpellLive(cBx_spellLive->isChecked()); }

void TFmOptions::KeepSaveName(const QString &name) {
  // An unchanged name costs no write. A new one is cleaned by EdMyNameChange before the save,
  // which stores the whole window, other pending edits included.
  if (EdMyName->text() == name) return;
  EdMyName->setText(name);
  EdMyNameChange();
  LoadSaveOptions(true);
}

void TFmOptions::KeepSpellLive(bool on) {
  if (cBx_spellLive->isChecked() == on) return;
  {
    // Keeps the toggled handler from calling the host's SetSpellLive; here the state is only to be
    // shown and stored.
    const QSignalBlocker quiet(cBx_spellLive);
    cBx_spellLive->setChecked(on);
  }
  LoadSaveOptions(true);
}

// Showing, OK and closing.

void TFmOptions::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, such as a return from the minimised state,
  // and must not reload the files over pending edits.
  if (!event->spontaneous() && !m_restacking) FormShow();
}

// The texts a language switch may have changed since the last show come first.
void TFmOptions::FormShow() {
  Cbox_engWin_SubtCP->setItemText(0, NoCodePageText());
  LoadSaveOptions(false);
}

void TFmOptions::SaveAll() {
  LoadSaveOptions(true);
  // The window's place goes into the same file as the 8-bit options, after they are written.
  SaveLoadFormPlace(this, true, SetsFmOptsIniFile);
}

void TFmOptions::btnOkClick() {
  // hide() sends no close event, so the save in FormCloseQuery would not happen on this way out.
  SaveAll();
  hide();
}

bool TFmOptions::FormCloseQuery() {
  SaveAll();
  return true;
}

void TFmOptions::closeEvent(QCloseEvent *event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

// Runs for a click and for a change of the current node. A node with children passes on to its
// first child; that setCurrentItem enters this method again, and the outer run then repeats the
// same page choice without harm.
void TFmOptions::tvw1Click() {
  QTreeWidgetItem *node = tvw1->currentItem();
  if (!node) return;
  if (node->childCount() > 0) {
    node = node->child(0);
    tvw1->setCurrentItem(node);
  }
  const int tag = node->data(0, Qt::UserRole).toInt();
  for (int i = 0; i < PgCtrl1->count(); ++i)
    if (PgCtrl1->widget(i)->property("tag").toInt() == tag) PgCtrl1->setCurrentIndex(i);
  ShowPageTitle();
}

void TFmOptions::ShowPageTitle() {
  const QTreeWidgetItem *node = tvw1->currentItem();
  if (!node) return;
  // A node under a parent shows both names, the parent's first; a top node shows its own alone.
  QString title = node->text(0);
  if (const QTreeWidgetItem *parent = node->parent())
    title = parent->text(0) + QStringLiteral(" ： ") + title;
  LbMainCaption->setText(title);
}

// The translation gave the title label its built-in text, the first page's
// name, whichever page is shown.
void TFmOptions::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LanguageChange) ShowPageTitle();
  QWidget::changeEvent(event);
}

// Player and general options.

void TFmOptions::spin_AfterPause_play_rewndSecondsChange() {
  if (!m_links.Player) return;
  // Seconds to milliseconds: 1.5 becomes 1500. Rounding keeps a decimal value that is not exact in
  // binary from losing a millisecond.
  m_links.Player->SetRewindMs(
      qint32(std::lround(spin_AfterPause_play_rewndSeconds->value() * 1000)));
}

// Serves the time and its check box alike. With the box unchecked the player gets 0, while the
// typed time stays in the control for later.
void TFmOptions::spin_Mp_clipSet_BufferTimeChange() {
  if (!m_links.Player) return;
  m_links.Player->SetSeekSettleMs(
      cbox_Mp_clipSet_BufferTime->isChecked()
          ? qint32(std::lround(spin_Mp_clipSet_BufferTime->value() * 1000))
          : 0);
}

// Keeps DefaultSaveName and the field equal to the cleaned name: "a/b?" becomes "ab" in both.
void TFmOptions::EdMyNameChange() {
  const QString name = CleanSaveName(EdMyName->text());
  DefaultSaveName = name;
  if (name != EdMyName->text()) {
    // setText would otherwise run this handler a second time through textChanged.
    const QSignalBlocker block(EdMyName);
    EdMyName->setText(name);
  }
}

void TFmOptions::cbox_dictpath_useDefaultClick() {
  const bool own = !cbox_dictpath_useDefault->isChecked();
  EdDictPath_UserAssign->setVisible(own);
  LbDictPath->setVisible(own);
  btnDictPath_Browse->setVisible(own);
}

void TFmOptions::btnDictPath_BrowseClick() {
  const QString folder =
      BrowseForFolder(LbDictPath->text(), EdDictPath_UserAssign->text().trimmed());
  // An empty answer leaves the typed path alone.
  if (!folder.isEmpty()) EdDictPath_UserAssign->setText(folder);
}

void TFmOptions::Cbox_engWin_SubtCPChange() {
  const int index = Cbox_engWin_SubtCP->currentIndex();
  // The index is -1 while no row is current.
  if (index < 0 || index >= m_codePages.size()) return;
  const int codePage = m_codePages[index];
  // Compared before the new page is set below; afterwards the two would be equal and the notice
  // would not appear.
  if (codePage != CodePages::chosenCodePage())
    QzMessageBox(UiText("TFmOptions", "Text_ReloadMedia",
                        QStringLiteral("You should reload media file right now! ")));
  CodePages::setChosenCodePage(codePage);
  if (m_links.NoteWindow) m_links.NoteWindow->SetCodePage(codePage);
  // Last, since the host is to store the page that was just chosen.
  Host().SaveMainVariables();
}

void TFmOptions::Ckb_ActLoutO_opt_showFmCaptionClick() {
  Host().SetPaneCaptionsShown(!Ckb_ActLoutO_opt_showFmCaption->isChecked());
}

void TFmOptions::Ckb_Act_UseRmEngineClick() {
  Host().SetRmEngine(Ckb_Act_UseRmEngine->isChecked());
}

void TFmOptions::btnSpellCheckSetupClick() { Host().RunSpellCheckSetup(); }

void TFmOptions::cBx_spellLiveClick() { Host().SetSpellLive(cBx_spellLive->isChecked()); }

// Decimal places of dictation time tags.

void TFmOptions::rdo_LrcRtf_DecimalPt3Click() {
  const QRadioButton *buttons[] = {rdo_LrcRtf_DecimalPt1, rdo_LrcRtf_DecimalPt2,
                                   rdo_LrcRtf_DecimalPt3};
  const char *const samples[] = {" [06:59.1] ", " [06:59.12] ", " [06:59.123] "};
  // Changing the choice toggles two buttons, and both signals arrive here; the loop acts on the
  // checked one alone. The second button gives 2 places and the sample " [06:59.12] ". The number
  // also goes into the group box's "tag", from which ApplyDecimalPlaces reads it.
  for (int i = 0; i < 3; ++i) {
    if (!buttons[i]->isChecked()) continue;
    TagDecimalPlaces = i + 1;
    GpBx_LrcRtf_DecimalPt1->setProperty("tag", i + 1);
    LbLrcRtf_DecimalSample->setText(QLatin1String(samples[i]));
  }
}

// A stored number outside 1..3 falls back to 1.
void TFmOptions::ApplyDecimalPlaces() {
  // A property that was not set reads as 0 and so takes the fallback too.
  int places = GpBx_LrcRtf_DecimalPt1->property("tag").toInt();
  if (places < 1 || places > 3) places = 1;
  QRadioButton *buttons[] = {rdo_LrcRtf_DecimalPt1, rdo_LrcRtf_DecimalPt2, rdo_LrcRtf_DecimalPt3};
  buttons[places - 1]->setChecked(true);
  // setChecked sends nothing when the button is already checked, so the call makes sure that
  // TagDecimalPlaces and the sample follow.
  rdo_LrcRtf_DecimalPt3Click();
}

// Teacher-mark colours.

void TFmOptions::ShowSkipColours() {
  // Box i colours label i, so both arrays must keep the same order and LbSkipSample needs at least
  // as many entries.
  for (size_t i = 0; i < clcbSkip.size(); ++i) {
    QPalette p = LbSkipSample[i]->palette();
    p.setColor(QPalette::WindowText, ColorOfOption(clcbSkip[i]->Selected()));
    LbSkipSample[i]->setPalette(p);
  }
}

void TFmOptions::clcbSkip0Change() {
  // The samples follow even without a note window; the redraw of the marks below depends on what
  // is on screen.
  ShowSkipColours();
  if (!m_links.NoteWindow) return;
  const bool fullScreenNote = MainScreenState == 3 && m_links.NoteWindow->NoteWindowShowing();
  if (fullScreenNote || Host().MaximiseButtonDown()) m_links.NoteWindow->RedrawTeacherMarks();
}

// The choice of signal matters: toggled, valueChanged, textChanged and currentIndexChanged also
// fire when code changes a control, so a load can run those handlers, while clicked and
// colorChanged answer to the user alone. Code that must stay quiet uses a QSignalBlocker.
void TFmOptions::ConnectHandlers() {
  connect(btnOk, &QPushButton::clicked, this, &TFmOptions::btnOkClick);
  connect(tvw1, &QTreeWidget::itemClicked, this, &TFmOptions::tvw1Click);
  // Covers moves by keyboard and by code; itemClicked above covers a click on the node that is
  // already current.
  connect(tvw1, &QTreeWidget::currentItemChanged, this, &TFmOptions::tvw1Click);
  for (QPushButton *b : {btnAddSrtEng, btnAddSrtChi})
    connect(b, &QPushButton::clicked, this, &TFmOptions::btnAddSrtEngClick);
  for (QPushButton *b : {btndelSrtEng, btndelSrtChi})
    connect(b, &QPushButton::clicked, this, &TFmOptions::btndelSrtEngClick);
  for (QPushButton *b : {btnUpSrtEng, btnUpSrtChi})
    connect(b, &QPushButton::clicked, this, &TFmOptions::btnUpSrtEngClick);
  for (QPushButton *b : {btnDownSrtEng, btnDownSrtChi})
    connect(b, &QPushButton::clicked, this, &TFmOptions::btnDownSrtEngClick);
  connect(cbxEngSrtPrior, &QCheckBox::toggled, this, &TFmOptions::SyncSuffixLists);
  connect(btndirAdd_note, &QPushButton::clicked, this, &TFmOptions::btndirAdd_noteClick);
  connect(btnDictPath_Browse, &QPushButton::clicked, this, &TFmOptions::btnDictPath_BrowseClick);
  connect(btndirDel_note, &QPushButton::clicked, this, &TFmOptions::btndirDel_noteClick);
  connect(btnLbUp_note, &QPushButton::clicked, this, &TFmOptions::btnLbUp_noteClick);
  connect(btnLbDown_note, &QPushButton::clicked, this, &TFmOptions::btnLbDown_noteClick);
  connect(btnAddNoteExt, &QPushButton::clicked, this, &TFmOptions::btnAddNoteExtClick);
  connect(btnDelNoteExt, &QPushButton::clicked, this, &TFmOptions::btnDelNoteExtClick);
  connect(btnUpNoteExt, &QPushButton::clicked, this, &TFmOptions::btnUpNoteExtClick);
  connect(btnDownNoteExt, &QPushButton::clicked, this, &TFmOptions::btnDownNoteExtClick);
  for (QPushButton *b : {btnAddVedio, btnAddAudio})
    connect(b, &QPushButton::clicked, this, &TFmOptions::btnAddVedioClick);
  for (QPushButton *b : {btnDelVedio, btnDelAudio})
    connect(b, &QPushButton::clicked, this, &TFmOptions::btnDelVedioClick);
  // itemChanged reports a changed check mark, itemClicked a click that changes nothing in the
  // item.
  for (QListWidget *list : {lbVideoExt, lbAudioExt})
    connect(list, &QListWidget::itemChanged, this, &TFmOptions::lbVideoExtClick);
  for (QListWidget *list : {lbVideoExt, lbAudioExt})
    connect(list, &QListWidget::itemClicked, this, &TFmOptions::lbVideoExtClick);
  // clicked, not toggled, so setting the box from code does not run the select-all handler.
  for (QCheckBox *box : {ckbVideo_selAll, ckbAudio_selAll})
    connect(box, &QCheckBox::clicked, this, &TFmOptions::ckbAudio_selAllClick);
  connect(Btn_fileAssoci_refresh, &QPushButton::clicked, this,
          &TFmOptions::Btn_fileAssoci_refreshClick);
  connect(btnFont_Non, &QPushButton::clicked, this, &TFmOptions::btnFont_NonClick);
  connect(btnFont_Fsn, &QPushButton::clicked, this, &TFmOptions::btnFont_FsnClick);
  connect(btnFontRecovery, &QPushButton::clicked, this, &TFmOptions::btnFontRecoveryClick);
  connect(btnNoteFontset, &QPushButton::clicked, this, &TFmOptions::btnNoteFontsetClick);
  connect(btnNoteFontset_TimeTag, &QPushButton::clicked, this,
          &TFmOptions::btnNoteFontset_TimeTagClick);
  connect(btnDctaFontset_line, &QPushButton::clicked, this, &TFmOptions::btnDctaFontset_lineClick);
  connect(btnDctaFontset_para, &QPushButton::clicked, this, &TFmOptions::btnDctaFontset_paraClick);
  connect(btnDctaFontset_TimeTag_line, &QPushButton::clicked, this,
          &TFmOptions::btnDctaFontset_TimeTag_lineClick);
  connect(btnDctaFontset_TimeTag_Para, &QPushButton::clicked, this,
          &TFmOptions::btnDctaFontset_TimeTag_ParaClick);
  connect(btnSrtVwrFontset, &QPushButton::clicked, this, &TFmOptions::btnSrtVwrFontsetClick);
  connect(btnSrtVwrFontset_TimeTag, &QPushButton::clicked, this,
          &TFmOptions::btnSrtVwrFontset_TimeTagClick);
  for (TColorBox *box : {clBx_rhNote, clBx_Dcta_Line, clBx_Dcta_Para})
    connect(box, &TColorBox::colorChanged, this, &TFmOptions::clBx_rhNoteChange);
  connect(clBx_rhSrtVwr, &TColorBox::colorChanged, this, &TFmOptions::clBx_rhSrtVwrChange);
  connect(Ckbx_Ident_note, &QCheckBox::toggled, this, &TFmOptions::Ckbx_Ident_noteClick);
  for (QSpinBox *spin : {spinSpace_second_Subtitle, spinSpace_timetag_Subtitle})
    connect(spin, &QSpinBox::valueChanged, this, &TFmOptions::spinSpace_second_SubtitleChange);
  for (QRadioButton *r : {rdo_LrcRtf_DecimalPt1, rdo_LrcRtf_DecimalPt2, rdo_LrcRtf_DecimalPt3})
    connect(r, &QRadioButton::toggled, this, &TFmOptions::rdo_LrcRtf_DecimalPt3Click);
  for (TColorBox *box : clcbSkip) {
    // Without a chooser, "Custom..." would just fall back to the colour selected before.
    box->SetChooser(Dialogs.ChooseColor);
    connect(box, &TColorBox::colorChanged, this, &TFmOptions::clcbSkip0Change);
  }
  for (TColorBox *box : {clBx_rhNote, clBx_Dcta_Line, clBx_Dcta_Para, clBx_rhSrtVwr})
    box->SetChooser(Dialogs.ChooseColor);
  connect(EdMyName, &QLineEdit::textChanged, this, &TFmOptions::EdMyNameChange);
  for (QCheckBox *box : {cbox_dictpath_useDefault, ckb_dec_noBuildInFt})
    connect(box, &QCheckBox::toggled, this, &TFmOptions::cbox_dictpath_useDefaultClick);
  // Fires for setCurrentIndex from code too, which is why FillCodePageBox blocks the box while it
  // fills it.
  connect(Cbox_engWin_SubtCP, &QComboBox::currentIndexChanged, this,
          &TFmOptions::Cbox_engWin_SubtCPChange);
  connect(Ckb_ActLoutO_opt_showFmCaption, &QCheckBox::toggled, this,
          &TFmOptions::Ckb_ActLoutO_opt_showFmCaptionClick);
  connect(Ckb_Act_UseRmEngine, &QCheckBox::toggled, this, &TFmOptions::Ckb_Act_UseRmEngineClick);
  connect(btnSpellCheckSetup, &QPushButton::clicked, this, &TFmOptions::btnSpellCheckSetupClick);
  connect(cBx_spellLive, &QCheckBox::toggled, this, &TFmOptions::cBx_spellLiveClick);
  connect(spin_AfterPause_play_rewndSeconds, &QDoubleSpinBox::valueChanged, this,
          &TFmOptions::spin_AfterPause_play_rewndSecondsChange);
  connect(spin_Mp_clipSet_BufferTime, &QDoubleSpinBox::valueChanged, this,
          &TFmOptions::spin_Mp_clipSet_BufferTimeChange);
  // Shares the slot of the time above, as switching the box changes the time handed to the player.
  connect(cbox_Mp_clipSet_BufferTime, &QCheckBox::toggled, this,
          &TFmOptions::spin_Mp_clipSet_BufferTimeChange);
}

#include "moc_TFmOptions.cpp"
