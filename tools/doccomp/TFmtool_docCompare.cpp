/*
 * Lets the user choose a reference and a dictation, runs the compare engine on them and shows the
 * marked-up result with its time tags. Subtitle and note references are prepared when they are
 * chosen, while pasted text and the learner's file are read at each run. A run fills the engine's
 * options, markers and texts, sets the starting point, and passes the resulting RTF to showResult.
 * Messages are processed during a run, so a busy flag keeps out a second run, and the result's
 * Ready flag holds back highlighting until the new text is indexed.
 */
#include "tools/doccomp/TFmtool_docCompare.h"

#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "notes/INotePlayer.h"
#include "notes/NoteWindowRules.h"
#include "platform/richedit/RichEditView.h"
#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"
#include "subtitles/TsubTAllFFnames.h"
#include "tools/doccomp/IDocCompareHost.h"
#include "tools/doccomp/TRhNotSubMgr_DocComp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

const QString TFmtool_docCompare::kPastePrompt = QStringLiteral("Paste script here.");
const QString TFmtool_docCompare::kNoData = QStringLiteral("no data");

namespace {

// Object names matter beyond lookup: rdoTCode0Click reads the time code mode from the last
// character of the button's name.
template <typename T>
T *named(T *widget, const char *name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// The interface modes that show the run panel; of these only 7 also shows the source panes.
bool advancedMode(int mode) { return mode == 2 || mode == 4 || mode == 6 || mode == 7; }

void setPaneColour(QWidget *pane, const QColor &colour) {
  QPalette palette = pane->palette();
  palette.setColor(QPalette::Base, colour);
  pane->setPalette(palette);
}

// Messages run while the result is built, so the Stop button and the player stay live.
void pumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }

}  // namespace

TFmtool_docCompare::TFmtool_docCompare(IDocCompareHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window),
      PnlMainLeft(named(new QWidget(this), "PnlMainLeft")),
      splitMain(named(new QSplitter(Qt::Horizontal, this), "splitMain")),
      pnlExe(named(new QWidget(this), "pnlExe")),
      pnl_opt(named(new QWidget(this), "pnl_opt")),
      pnlRhOut(named(new QWidget(this), "pnlRhOut")),
      rhSrc(named(new QPlainTextEdit(this), "rhSrc")),
      rdoStandard_srt(named(new QRadioButton(QStringLiteral("Subtitle"), this), "rdoStandard_srt")),
      cbxSrc_Srt(named(new QComboBox(this), "cbxSrc_Srt")),
      rdoStandard_note(named(new QRadioButton(QStringLiteral("Note"), this), "rdoStandard_note")),
      rdoStandard_keyIn(
          named(new QRadioButton(QStringLiteral("Other"), this), "rdoStandard_keyIn")),
      m_host(host),
      m_engine(std::make_unique<TdocComparebigSectAddr>()),
      m_learnDoc(std::make_unique<TTntRichEdit_Rx>()),
      m_files(new TsubTAllFFnames(this)) {
  setObjectName(QLatin1String(kSettingsSection));
  setWindowTitle(QStringLiteral("Compare"));
  // This view is made in the body because it needs m_learnDoc, which is declared after rhdst in
  // the class and so does not exist yet when the earlier members are initialised.
  rhdst = named(new RichEditView(m_learnDoc.get(), this), "rhdst");
  rdoMyDcta_subT = named(new QRadioButton(QStringLiteral("Subtitle"), this), "rdoMyDcta_subT");
  cbxdst_srt = named(new QComboBox(this), "cbxdst_srt");
  rdoMyDcta_keyIn = named(new QRadioButton(QStringLiteral("Other"), this), "rdoMyDcta_keyIn");
  gBoxTCode = named(new QGroupBox(QStringLiteral("Time codes"), this), "gBoxTCode");
  rdoTCode0 = named(new QRadioButton(QStringLiteral("None"), gBoxTCode), "rdoTCode0");
  rdoTCode1 = named(new QRadioButton(QStringLiteral("Model text"), gBoxTCode), "rdoTCode1");
  rdoTCode2 = named(new QRadioButton(QStringLiteral("My dictation"), gBoxTCode), "rdoTCode2");
  cbxStrikeApply = named(new QCheckBox(QStringLiteral("Strike out"), this), "cbxStrikeApply");
  cbxUseUnderLine = named(new QCheckBox(QStringLiteral("Underline"), this), "cbxUseUnderLine");
  cbxStrikeNoShow =
      named(new QCheckBox(QStringLiteral("Hide added text"), this), "cbxStrikeNoShow");
  cbxUseDiscuzz = named(new QCheckBox(QStringLiteral("Forum mark-up"), this), "cbxUseDiscuzz");
  btnRun = named(new QPushButton(QStringLiteral("Compare"), this), "btnRun");
  btnStop = named(new QPushButton(QStringLiteral("Stop"), this), "btnStop");
  btnCopyToMainNote =
      named(new QPushButton(QStringLiteral("Copy to note"), this), "btnCopyToMainNote");
  // A fallback size, replaced when loadSettings finds complete stored bounds.
  resize(400, 400);
  auto *right = new QWidget(this);
  auto *rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(makeRunPanel());
  rightLayout->addWidget(pnlRhOut, 1);
  splitMain->addWidget(makeSources());
  splitMain->addWidget(right);
  splitMain->setStretchFactor(1, 1);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(splitMain);
  // Needs the check boxes to exist, and comes after the resize so that stored bounds win.
  loadSettings();
  m_result = std::make_unique<TRhNotSubMgr_DocComp>(pnlRhOut);
  m_result->Init();
  rhSrc->setMaximumBlockCount(0);  // no limit: texts of any length
  // The normal pane colour is kept before anything recolours a pane; applyReference and
  // applyLearner put it back after the white of the paste prompt.
  m_sourceColour = rhdst->palette().color(QPalette::Base);
  btnStop->hide();
  connectControls();
  EnableSources();
  ApplyMode();
}

TFmtool_docCompare::~TFmtool_docCompare() {
  // Ends a comparison that may still be going on further up the call stack.
  m_engine->Stop = true;
  // The views go before the documents they show.
  delete pnlRhOut;
  // Members are destroyed after this body but before QWidget deletes its remaining children, so
  // without this the view would outlive m_learnDoc.
  delete rhdst;
}

QWidget *TFmtool_docCompare::makeSources() {
  auto *left = new QVBoxLayout(PnlMainLeft);
  left->setContentsMargins(0, 0, 0, 0);
  auto *refChoice = new QHBoxLayout;
  for (QWidget *w :
       {static_cast<QWidget *>(rdoStandard_srt), static_cast<QWidget *>(cbxSrc_Srt),
        static_cast<QWidget *>(rdoStandard_note), static_cast<QWidget *>(rdoStandard_keyIn)})
    refChoice->addWidget(w);
  refChoice->addStretch();
  left->addLayout(refChoice);
  left->addWidget(rhSrc, 1);
  auto *learnChoice = new QHBoxLayout;
  for (QWidget *w : {static_cast<QWidget *>(rdoMyDcta_subT), static_cast<QWidget *>(cbxdst_srt),
                     static_cast<QWidget *>(rdoMyDcta_keyIn)})
    learnChoice->addWidget(w);
  learnChoice->addStretch();
  left->addLayout(learnChoice);
  left->addWidget(rhdst, 1);
  // Two exclusive groups in one panel.
  auto *refGroup = new QButtonGroup(PnlMainLeft);
  // All five buttons share one parent, where Qt would otherwise let only one be checked at a time;
  // the groups allow one choice for each side.
  for (QRadioButton *b : {rdoStandard_srt, rdoStandard_note, rdoStandard_keyIn})
    refGroup->addButton(b);
  auto *learnGroup = new QButtonGroup(PnlMainLeft);
  for (QRadioButton *b : {rdoMyDcta_subT, rdoMyDcta_keyIn}) learnGroup->addButton(b);
  return PnlMainLeft;
}

QWidget *TFmtool_docCompare::makeRunPanel() {
  auto *codes = new QVBoxLayout(gBoxTCode);
  for (QRadioButton *b : {rdoTCode0, rdoTCode1, rdoTCode2}) codes->addWidget(b);
  auto *options = new QVBoxLayout(pnl_opt);
  options->setContentsMargins(0, 0, 0, 0);
  for (QCheckBox *c : {cbxStrikeApply, cbxUseUnderLine, cbxStrikeNoShow, cbxUseDiscuzz})
    options->addWidget(c);
  auto *buttons = new QVBoxLayout;
  for (QPushButton *b : {btnRun, btnStop, btnCopyToMainNote}) buttons->addWidget(b);
  buttons->addStretch();
  auto *run = new QHBoxLayout(pnlExe);
  run->setContentsMargins(0, 0, 0, 0);
  run->addWidget(gBoxTCode);
  run->addWidget(pnl_opt);
  run->addLayout(buttons);
  run->addStretch();
  rdoTCode0->setChecked(true);
  // MarkerMode reads this property, not the buttons, and setChecked does not update it, so both
  // are set here.
  gBoxTCode->setProperty("tag", 0);
  return pnlExe;
}

// The connected signals, clicked and activated, come from user actions and not from setChecked or
// setCurrentIndex. Code that changes a choice itself must therefore call applyReference,
// applyLearner or rdoTCode0Click. A click on an option box compares again at once, while a time
// code button only stores the mode for the next run.
void TFmtool_docCompare::connectControls() {
  connect(btnRun, &QPushButton::clicked, this, &TFmtool_docCompare::btnRunClick);
  connect(btnStop, &QPushButton::clicked, this, &TFmtool_docCompare::btnStopClick);
  connect(btnCopyToMainNote, &QPushButton::clicked, this,
          &TFmtool_docCompare::btnCopyToMainNoteClick);
  for (QRadioButton *b : {rdoTCode0, rdoTCode1, rdoTCode2})
    connect(b, &QRadioButton::clicked, this, [this, b] { rdoTCode0Click(b); });
  for (QRadioButton *b : {rdoStandard_srt, rdoStandard_note, rdoStandard_keyIn})
    connect(b, &QRadioButton::clicked, this, &TFmtool_docCompare::applyReference);
  connect(cbxSrc_Srt, &QComboBox::activated, this, [this] {
    // Picking a file also selects its source; the button must be checked first because
    // applyReference decides by the buttons.
    rdoStandard_srt->setChecked(true);
    applyReference();
  });
  for (QRadioButton *b : {rdoMyDcta_subT, rdoMyDcta_keyIn})
    connect(b, &QRadioButton::clicked, this, &TFmtool_docCompare::applyLearner);
  connect(cbxdst_srt, &QComboBox::activated, this, [this] {
    rdoMyDcta_subT->setChecked(true);
    applyLearner();
  });
  for (QCheckBox *c : {cbxStrikeApply, cbxUseUnderLine, cbxStrikeNoShow, cbxUseDiscuzz})
    connect(c, &QCheckBox::clicked, this, &TFmtool_docCompare::btnRunClick);
}

// "sl_misc": strike-out, underline, hide added, forum mark-up (1 or 0), then left, top, right
// and bottom, joined by "!".
void TFmtool_docCompare::loadSettings() {
  // These defaults stay when there is no settings file, fewer than eight values or a value that is
  // no number.
  cbxStrikeApply->setChecked(true);
  cbxUseUnderLine->setChecked(true);
  if (SetsIniFile.isEmpty()) return;
  TIniFile ini(SetsIniFile);
  const QStringList values =
      ini.ReadString(QLatin1String(kSettingsSection), QStringLiteral("sl_misc"), QString())
          .split(QLatin1Char('!'));
  if (values.size() < 8) return;
  // Everything is parsed before anything is applied, so a damaged entry can't leave half of the
  // settings in place.
  QList<int> numbers;
  for (const QString &value : values) {
    bool ok = false;
    numbers << value.trimmed().toInt(&ok);
    if (!ok) return;  // a damaged value keeps the defaults
  }
  // The order must match the one in saveSettings.
  const QList<QCheckBox *> boxes{cbxStrikeApply, cbxUseUnderLine, cbxStrikeNoShow, cbxUseDiscuzz};
  for (int i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(numbers[i] == 1);
  const int left = numbers[4], top = numbers[5];
  // Keeps the window at least 100 wide and high: left 50 with a stored right of 60 gives right
  // 150.
  const int right = qMax(numbers[6], left + 100), bottom = qMax(numbers[7], top + 100);
  setGeometry(left, top, right - left, bottom - top);
}

void TFmtool_docCompare::saveSettings() {
  if (SetsIniFile.isEmpty()) return;
  QStringList values;
  for (QCheckBox *box : {cbxStrikeApply, cbxUseUnderLine, cbxStrikeNoShow, cbxUseDiscuzz})
    values << QString::number(box->isChecked() ? 1 : 0);
  const QRect bounds = geometry();
  // Stores left + width instead of QRect::right(), which is one less. Left 10 and width 400 are
  // saved as 10 and 410, and loadSettings gets 400 back.
  values << QString::number(bounds.left()) << QString::number(bounds.top())
         << QString::number(bounds.left() + bounds.width())
         << QString::number(bounds.top() + bounds.height());
  // A failed write is only logged, so closing the window still goes through.
  try {
    TIniFile ini(SetsIniFile);
    ini.WriteString(QLatin1String(kSettingsSection), QStringLiteral("sl_misc"),
                    values.join(QLatin1Char('!')));
  } catch (const EIniFileException &e) {
    qWarning("compare window settings not saved: %s", e.what());
  }
}

void TFmtool_docCompare::ApplyMode() {
  const int mode = CurrentProgType;
  const bool full = mode == 7;
  PnlMainLeft->setVisible(full);
  pnlExe->setVisible(advancedMode(mode));
  if (full) splitMain->setSizes({PnlMainLeft->sizeHint().width() + 100, width()});
  // With the sources shown the panel is at least 100 high; otherwise it is cut down to the option
  // boxes and 3 pixels.
  pnlExe->setFixedHeight(full ? qMax(100, pnlExe->sizeHint().height())
                              : pnl_opt->sizeHint().height() + 3);
  // The request is cleared once served, so later calls leave the user's options alone. Setting the
  // boxes here starts no comparison.
  if (!ProgTypeDefaultsPending.DocumentCompare) return;
  cbxStrikeApply->setChecked(true);
  cbxUseUnderLine->setChecked(true);
  cbxStrikeNoShow->setChecked(false);
  cbxUseDiscuzz->setChecked(false);
  ProgTypeDefaultsPending.DocumentCompare = false;
}

// A subtitle reference and its time codes are offered only while the pool has a main subtitle.
// When that is gone, a checked choice that depends on it falls back: the reference to pasted text,
// the time codes to none.
void TFmtool_docCompare::EnableSources() {
  const bool main = SubtitlePool && SubtitlePool->GetMainHandle();
  rdoStandard_srt->setEnabled(main);
  cbxSrc_Srt->setEnabled(main);
  rdoTCode1->setEnabled(main);
  if (!main && rdoStandard_srt->isChecked()) {
    rdoStandard_keyIn->setChecked(true);
    applyReference();
  }
  // Covers a note reference too, where the branch above doesn't run.
  if (!main && rdoTCode1->isChecked()) rdoTCode0Click(rdoTCode0);
}

void TFmtool_docCompare::InitSources() {
  m_files->SetMediaFile(m_host.MediaFileName(), true);
  for (QComboBox *list : {cbxSrc_Srt, cbxdst_srt}) {
    list->clear();
    list->addItems(m_files->Names);
    list->setCurrentIndex(m_files->CurrentIndex);
  }
  const int stored = m_host.CompareSourceKind();
  // A stored subtitle source needs a second file to compare with; with fewer it falls through to
  // pasted text.
  if (stored == IDocCompareHost::kSourceSubtitle && m_files->Paths.size() > 1) {
    int index = m_files->IndexOfFile(m_host.CompareSourceFile());
    // The learner's list already stands on the current file, so a stored file that is missing or
    // is that same one is replaced: current index 0 gives 1, any other gives 0.
    if (index < 0 || index == m_files->CurrentIndex)
      index = m_files->CurrentIndex == 0 ? 1 : 0;  // the other of the first two
    cbxSrc_Srt->setCurrentIndex(index);
    rdoStandard_srt->setChecked(true);
  } else if (stored == IDocCompareHost::kSourceNote) {
    rdoStandard_note->setChecked(true);
  } else {
    rdoStandard_keyIn->setChecked(true);
  }
  (m_files->CurrentIndex >= 0 ? rdoMyDcta_subT : rdoMyDcta_keyIn)->setChecked(true);
  // Runs before applyReference, since it can change the reference choice and enables rdoTCode1 by
  // the pool alone; applyReference then disables that button again for pasted text.
  EnableSources();
  applyReference();
  applyLearner();
}

void TFmtool_docCompare::showPastePrompt(bool reference) {
  if (reference) {
    rhSrc->setReadOnly(false);
    setPaneColour(rhSrc, Qt::white);
    rhSrc->setPlainText(kPastePrompt);
    // The prompt is left selected, so the first paste or keystroke replaces it.
    rhSrc->selectAll();
    return;
  }
  // The learner's text lives in a document separate from its view, and both must be made writable.
  m_learnDoc->SetReadOnly(false);
  rhdst->setReadOnly(false);
  setPaneColour(rhdst, Qt::white);
  m_learnDoc->clear();
  m_learnDoc->replaceSelection(kPastePrompt);
  m_learnDoc->setSelection(0, m_learnDoc->length());
}

void TFmtool_docCompare::applyReference() {
  // Cleared first, so a source that can't be read leaves an empty reference and not the previous
  // one.
  m_reference = {};
  if (rdoStandard_keyIn->isChecked()) {
    m_refHandle.reset();
    showPastePrompt(true);
    // Pasted text has no rows to take times from, so the model text's time codes are switched off.
    rdoTCode1->setEnabled(false);
    if (rdoTCode1->isChecked()) rdoTCode0Click(rdoTCode0);
    return;
  }
  rdoTCode1->setEnabled(SubtitlePool && SubtitlePool->GetMainHandle());
  rhSrc->setReadOnly(true);
  setPaneColour(rhSrc, m_sourceColour);
  if (rdoStandard_note->isChecked()) {
    m_refHandle.reset();
    const QString block = m_host.NoteMarkedBlockText();
    // The comparison uses the block itself; the "no data" text only fills the pane when the block
    // is blank.
    m_reference = DocCompareText::PlainSide(block);
    rhSrc->setPlainText(block.trimmed().isEmpty() ? kNoData : block);
    return;
  }
  const int index = cbxSrc_Srt->currentIndex();
  if (index < 0 || index >= m_files->Paths.size()) return;  // the pane stays as it is
  // The handle is kept after its rows are read because setPresetStart asks it for the row at a
  // given time.
  m_refHandle = DocCompareText::LoadCompareHandle(m_files->Paths[index]);
  if (!m_refHandle) return;
  m_reference = DocCompareText::ReferenceFromRows(*m_refHandle);
  // The pane gets plain line feeds, while m_reference keeps the CR LF text to which the marker
  // positions belong.
  rhSrc->setPlainText(m_reference.Lines.join(QLatin1Char('\n')));
}

void TFmtool_docCompare::applyLearner() {
  if (rdoMyDcta_keyIn->isChecked()) {
    showPastePrompt(false);
    rdoTCode2->setEnabled(false);
    // Pasting a dictation turns time codes off whichever mode was set, the model text's included.
    if (!rdoTCode0->isChecked()) rdoTCode0Click(rdoTCode0);
    return;
  }
  rdoTCode2->setEnabled(true);
  const int index = cbxdst_srt->currentIndex();
  if (index < 0 || index >= m_files->Paths.size()) return;
  setPaneColour(rhdst, m_sourceColour);
  m_learnDoc->clear();
  // Fills the pane for reading only; learnerSide takes the rows from the file again when the
  // comparison runs.
  LoadSubtAsRtf(*m_learnDoc, m_files->Paths[index]);
  m_learnDoc->setSelection(0, 0);
}

void TFmtool_docCompare::rdoTCode0Click(QRadioButton *sender) {
  // A real click has already checked the button, but calls from code have not.
  sender->setChecked(true);
  // The last character is the mode: "rdoTCode2" gives 2.
  gBoxTCode->setProperty("tag", sender->objectName().right(1).toInt());
}

int TFmtool_docCompare::MarkerMode() const { return gBoxTCode->property("tag").toInt(); }

// The list and m_files can both hold -1 for no file, so the test for 0 or more keeps that from
// counting as a match.
bool TFmtool_docCompare::learnerIsMainSubtitle() const {
  return rdoMyDcta_subT->isChecked() && cbxdst_srt->currentIndex() >= 0 &&
         cbxdst_srt->currentIndex() == m_files->CurrentIndex;
}

// An index outside the list or a file that can't be read gives an empty side, and the comparison
// still runs.
TDocCompareSide TFmtool_docCompare::learnerSide() {
  if (rdoMyDcta_keyIn->isChecked())
    return DocCompareText::LearnerFromPastedText(m_learnDoc->text());
  const int index = cbxdst_srt->currentIndex();
  if (index < 0 || index >= m_files->Paths.size()) return {};
  const std::unique_ptr<TSrtHandle_base> handle =
      DocCompareText::LoadCompareHandle(m_files->Paths[index]);
  return handle ? DocCompareText::LearnerFromRows(*handle) : TDocCompareSide{};
}

TDocCompareSide TFmtool_docCompare::referenceSide() const {
  if (rdoStandard_srt->isChecked() || rdoStandard_note->isChecked()) return m_reference;
  // Pasted text may have been edited since it was chosen, so it is read from the pane now.
  return DocCompareText::PlainSide(rhSrc->toPlainText());
}

// A dictation starting in the middle of the reference subtitle is compared from the sentence of
// its first time tag that has text behind it.
void TFmtool_docCompare::setPresetStart(const TDocCompareSide &learner) {
  // The engine is kept between runs, so an earlier start must not carry over when one of the
  // checks below returns.
  m_engine->PresetStart = 0;
  if (!rdoStandard_srt->isChecked() || !m_refHandle || learner.Markers.isEmpty()) return;
  const int marker = DocCompareText::StartingMarker(learner);
  if (marker < 0) return;
  const qint32 time = DocCompareText::MarkerTime(learner.Markers[marker]);
  // A marker without a readable time gives -1, which like row 0 leaves the start at the beginning.
  // Row 2 behind the lines "ab" and "cde" gives a preset start of 8.
  const int sentence = time < 0 ? -1 : m_refHandle->IndexOfTime(time);
  if (sentence > 0)
    m_engine->PresetStart = DocCompareText::PresetStartAt(m_reference.Lines, sentence);
}

void TFmtool_docCompare::btnRunClick() {
  // Messages are processed during a run, so a second click can arrive here before the first has
  // finished; it returns at once.
  BusyGuard run(m_running);
  if (!run) return;
  // Hides the Stop button on every way out of the run, an exception included.
  struct StopHidden {
    QPushButton *stop;
    ~StopHidden() { stop->hide(); }
  } stopHidden{btnStop};
  setWindowTitle(
      UiText("Fmtool_docCompare", "Text_Comparing", QStringLiteral(" comparing ........")));
  btnStop->show();
  // Keeps HighlightTimeTag away from the old result until showResult has put the new one in place.
  m_result->Engine()->Ready = false;
  if (INotePlayer *player = NotePlayer()) player->PauseByUser();
  pumpMessages();
  TdocCompareOptions &options = m_engine->Options;
  options.StrikeOutAdded = cbxStrikeApply->isChecked();
  options.UnderlineMissing = cbxUseUnderLine->isChecked();
  options.HideAdded = cbxStrikeNoShow->isChecked();
  options.MarkerMode = MarkerMode();
  options.RichTextOutput = true;
  options.RawOutput = false;
  const TDocCompareSide learner = learnerSide();
  const TDocCompareSide reference = referenceSide();
  // The markers count positions in the texts passed to SetTexts below, so each list must come from
  // the same side as its text.
  m_engine->LearnerMarkers = learner.Markers;
  m_engine->ReferenceMarkers = reference.Markers;
  TDocCompareFormatter formatter(*m_engine);
  // The formatter's own switches are set before it is handed to the engine.
  formatter.Forum = cbxUseDiscuzz->isChecked();
  formatter.HideAdded = options.HideAdded;
  m_engine->Formatter = formatter;
  m_engine->SetTexts(reference.Text, learner.Text, true);
  m_engine->Reset();
  QStringList openTags, closeTags;
  m_engine->GetMarkTags(&openTags, &closeTags);
  // Needs m_reference and its handle as applyReference left them, and has to come before Run.
  setPresetStart(learner);
  m_engine->Run();
  setWindowTitle(
      UiText("Fmtool_docCompare", "Text_Showing", QStringLiteral("compare over. showing .....")));
  pumpMessages();
  // A stopped run goes the same way and shows whatever result the engine then gives.
  showResult(m_engine->GetResultRtf());
  setWindowTitle(UiText("Fmtool_docCompare", "Text_Done", QStringLiteral(" done !")));
  // Brings the result back to its beginning after the text was inserted.
  m_result->Editor()->setSelection(0, 0);
  if (m_result->ResultView()) m_result->ResultView()->scrollCaretIntoView();
}

// Only raises a flag for the engine. Run occupies the window's thread, so the click gets here only
// when messages are processed during the run.
void TFmtool_docCompare::btnStopClick() { m_engine->Stop = true; }

void TFmtool_docCompare::showResult(const QString &rtf) {
  TTntRichEdit_Rx *editor = m_result->Editor();
  TRxLrcLinkNoting *engine = m_result->LrcEngine();
  // Painting is held back at both the window and the editor, so the half-built text doesn't
  // flicker by.
  setUpdatesEnabled(false);
  engine->Ready = false;
  editor->freeze();
  const TDocCompareLook look = m_host.DictationLook();
  if (m_result->ResultView()) {
    m_result->ResultView()->setFont(look.Font);
    // An invalid colour means that the pane keeps its own.
    if (look.Background.isValid()) setPaneColour(m_result->ResultView(), look.Background);
  }
  editor->clear();
  // The last result may have left paragraph layout on, so each one starts with it off.
  engine->ParagraphLayout = false;
  m_result->SetTagColor(engine->GetTagFont().color);
  editor->setSelection(0, 0);
  editor->ReplaceSel(rtf);
  // The text was replaced through the editor, so the index and the cached plain text are both
  // marked as outdated before the line breaks are tidied.
  engine->IndexDirty = engine->PlainTextDirty = true;
  engine->TidyLineBreaks();
  // Paragraph layout is used only when the dictation is the main subtitle, that subtitle is a
  // TLrcRtfHandle and the host's look asks for it; the line breaks are then tidied a second time
  // under the new layout.
  if (learnerIsMainSubtitle() && dynamic_cast<TLrcRtfHandle *>(SubtitlePool->GetMainHandle()) &&
      look.ParagraphStyle) {
    engine->ParagraphLayout = true;
    engine->TidyLineBreaks();
  }
  engine->Refresh();
  editor->unfreeze();
  setUpdatesEnabled(true);
  // The index is brought up to date before Ready is set, because from then on HighlightTimeTag
  // searches this text for its time tag.
  engine->EnsureIndexed();
  engine->Ready = true;
}

void TFmtool_docCompare::btnCopyToMainNoteClick() { m_host.CopyToNoteStart(*m_result->Editor()); }

void TFmtool_docCompare::ShowAndCompare() {
  InitSources();
  show();
  raise();
  // Comes after InitSources, which can reset the mode to none when the dictation is pasted text.
  rdoTCode0Click(rdoTCode2);
  btnRunClick();
}

void TFmtool_docCompare::HighlightTimeTag(qint32 t) {
  // Playback times that arrive while the result is being rebuilt are dropped, not queued.
  if (m_running.IsBusy() || !m_result->LrcEngine()->Ready) return;
  m_result->SyncHighlight(t);
}

void TFmtool_docCompare::showEvent(QShowEvent *event) {
  // The font is read again at each showing, so a change made while the window was hidden takes
  // effect.
  if (m_result->ResultView()) m_result->ResultView()->setFont(m_host.DictationLook().Font);
  QWidget::showEvent(event);
}

void TFmtool_docCompare::closeEvent(QCloseEvent *event) {
  // The window can be closed in the middle of a run, as messages are processed then; the flag asks
  // the engine to end it.
  m_engine->Stop = true;
  // The bounds and options are saved at each close, not when the window is destroyed.
  saveSettings();
  m_host.CompareWindowClosed();
  QWidget::closeEvent(event);
}
