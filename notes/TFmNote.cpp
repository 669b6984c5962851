#include "notes/TFmNote.h"

#include "foundation/FormPlace.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "notes/INoteMainWindow.h"
#include "notes/INotePlayer.h"
#include "notes/NoteWindowRules.h"
#include "notes/TChiParsingEngine.h"
#include "notes/TFmNoteFontBar.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/spell/TchiAddictSpell.h"
#include "platform/widgets/StayOnTop.h"
#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char *kMarkActions[] = {"ActTherSkipon", "ActTherskipoff", "ActTherSkipStop",
                                        "ActTherpause", "ActTherAutopause"};

QWidget *namedPanel(const char *name, QWidget *parent) {
  auto *panel = new QWidget(parent);
  panel->setObjectName(name);
  return panel;
}

}  // namespace

TFmNote::TFmNote(INoteMainWindow &mainWindow, QWidget *parent)
    : QWidget(parent), m_main(mainWindow) {
  setObjectName("FmNote");
  setWindowTitle(QStringLiteral("Note"));
  resize(640, 420);
  buildActions();
  buildPanels();
  buildToolBar();
  loadSettings();
  // 3. The note pane first, then the dictation pane.
  m_notePane = std::make_unique<TRhNotSubMgr_Note>(this);
  m_notePane->Init();
  m_dictationPane = std::make_unique<TRhNotSubMgr>(this);
  m_dictationPane->Init();
  m_dictationPane->UpdateReadOnly();
  PnlNoteSub->hide();
  split_LrcRtf->hide();
  m_activePane = m_notePane.get();
  // 4-5.
  for (const char *name : {"actFileNoteBase", "ActEditSynchronize", "ActInsertnoteBase",
                           "ActEditBase", "actRefresh", "ActTeacherBase"})
    if (QAction *a = Action(name)) a->setEnabled(false);
  pnlCaptionMain->hide();
  // 6.
  m_speller = std::make_unique<TchiAddictSpell>();
  m_speller->SetParser(std::make_unique<TChiParsingEngine>());
  m_fontBar = std::make_unique<TFmNoteFontBar>(pnlClbtn,
                                               [this](quint32 color) { SetSelectionColor(color); });
}

TFmNote::~TFmNote() {
  // Focus inside would move to a pane while its manager is gone.
  if (QWidget *focus = QApplication::focusWidget();
      focus && (isAncestorOf(focus) || (pnlall && pnlall->isAncestorOf(focus))))
    focus->clearFocus();
  m_fontBar.reset();
  // The managers' editors go before the widgets that show them.
  m_notePane.reset();
  m_dictationPane.reset();
  if (pnlall && pnlall->parent() != this) delete pnlall;
}

QAction *TFmNote::addAction(const char *name, const QString &caption, bool checkable,
                            bool checked) {
  auto *action = new QAction(caption, this);
  action->setObjectName(name);
  action->setCheckable(checkable);
  action->setChecked(checked);
  m_actions.insert(QString::fromLatin1(name), action);
  return action;
}

void TFmNote::buildActions() {
  connect(addAction("ActFileNoteSave", "Save note"), &QAction::triggered, this,
          &TFmNote::ActFileNoteSaveExecute);
  connect(addAction("ActFileNoteSaveAs", "Save note as..."), &QAction::triggered, this,
          [this] { m_notePane->SaveFileAs(); });
  connect(addAction("ActFileNoteSaveAsSrt", "Save time marks as SRT..."), &QAction::triggered, this,
          [this] {
            if (TRhNoteMgr *pane = ManagerFor(sender())) pane->ExportTimeMarks(QString());
          });
  connect(addAction("ActEditSynchronize", "Synchronize", true), &QAction::triggered, this,
          &TFmNote::ActEditSynchronizeExecute);
  static const char *const kInsertCaptions[] = {
      "SA  sentence, automatic", "SC  sentence, at the caret", "MA  play time, automatic",
      "MC  play time, at the caret"};
  for (int kind = 0; kind < 4; ++kind) {
    connect(addAction(kInsertActions[kind], kInsertCaptions[kind]), &QAction::triggered, this,
            [this, kind] { InsertNoteByKind(kind, -30); });
  }
  addAction("ActIncludeEng", "Include the main subtitle", true, true);
  addAction("ActIncludeChi", "Include the second subtitle", true, true);
  connect(addAction("ActEditHideTimeMark", "Hide time ranges", true, true), &QAction::triggered,
          this, [this](bool on) {
            m_notePane->Engine()->HideRange = on;
            m_notePane->Engine()->IndexDirty = true;
            m_notePane->Engine()->Refresh();
          });
  connect(addAction("ActEditSeparateLine", "No blank lines between time marks", true),
          &QAction::triggered, this, [this](bool on) {
            if (m_activePane) m_activePane->Engine()->SetBlankLinesBetweenLinks(on);
          });
  connect(addAction("ActEditWordWrap", "Word wrap", true, true), &QAction::triggered, this,
          [this](bool on) {
            if (m_activePane) {
              m_activePane->Editor()->SetWordWrap(on);
              m_activePane->Editor()->ApplyToView();
            }
          });
  connect(addAction("actRefresh", "Refresh"), &QAction::triggered, this,
          &TFmNote::actRefreshExecute);
  static const char *const kMarkCaptions[] = {" SkipOn", " SkipOff", " skipOnstop", " Pause",
                                              " autoPause"};
  for (int kind = 0; kind < 5; ++kind) {
    connect(addAction(kMarkActions[kind], kMarkCaptions[kind]), &QAction::triggered, this,
            [this, kind] { RunTeacherMark(kind); });
  }
  connect(addAction("ActTherOpenControlMode", "Teacher marks control playback", true),
          &QAction::triggered, this, &TFmNote::ApplyOpenControlMode);
  connect(addAction("ActTherShowInfomation", "Skip statistics..."), &QAction::triggered, this,
          &TFmNote::ActTherShowInfomationExecute);
  for (const char *heading :
       {"actFileNoteBase", "ActEditBase", "ActInsertnoteBase", "ActTeacherBase", "ActToolsBase"})
    addAction(heading, QString::fromLatin1(heading));
}

void TFmNote::buildPanels() {
  pnlall = namedPanel("pnlall", this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(pnlall);
  auto *layout = new QVBoxLayout(pnlall);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CoolBar1 = new QToolBar(pnlall);
  CoolBar1->setObjectName("CoolBar1");
  pnlCaptionMain = namedPanel("pnlCaptionMain", pnlall);
  auto *captions = new QHBoxLayout(pnlCaptionMain);
  captions->setContentsMargins(0, 0, 0, 0);
  LbCaptionDcta = new QLabel(pnlCaptionMain);
  LbCaptionDcta->setObjectName("LbCaptionDcta");
  LbCaptionNote = new QLabel(pnlCaptionMain);
  LbCaptionNote->setObjectName("LbCaptionNote");
  for (QLabel *label : {LbCaptionDcta, LbCaptionNote}) {
    label->setAutoFillBackground(true);
    label->setMargin(2);
    captions->addWidget(label, 1);
  }
  PnlNoteMain = namedPanel("PnlNoteMain", pnlall);
  PnlNoteSub = namedPanel("PnlNoteSub", PnlNoteMain);
  split_LrcRtf = namedPanel("split_LrcRtf", PnlNoteMain);
  split_LrcRtf->setCursor(Qt::SplitHCursor);
  PnlNote = namedPanel("PnlNote", PnlNoteMain);
  PnlNoteMain->installEventFilter(this);
  split_LrcRtf->installEventFilter(this);
  layout->addWidget(CoolBar1);
  layout->addWidget(pnlCaptionMain);
  layout->addWidget(PnlNoteMain, 1);
  PopRhNote = new QMenu(this);
  PopRhNote->setObjectName("PopRhNote");
  PopRhNote_Lrc = new QMenu(this);
  PopRhNote_Lrc->setObjectName("PopRhNote_Lrc");
  PopRhNote_Lrc_addSub = new QMenu(this);
  PopRhNote_Lrc_addSub->setObjectName("PopRhNote_Lrc_addSub");
}

void TFmNote::buildToolBar() {
  CoolBar1->addAction(Action("ActFileNoteSave"));
  CoolBar1->addSeparator();
  auto *insertMenu = new QMenu(this);
  insertMenu->setObjectName("popMenu_insertNote");
  for (int kind = 0; kind < 4; ++kind)
    insertMenu->addAction(Action(kInsertActions[kind])->text(), this,
                          [this, kind] { ChooseInsertKind(kind); });
  btnArInsertNote = new QToolButton(CoolBar1);
  btnArInsertNote->setObjectName("btnArInsertNote");
  btnArInsertNote->setPopupMode(QToolButton::MenuButtonPopup);
  btnArInsertNote->setMenu(insertMenu);
  connect(btnArInsertNote, &QToolButton::clicked, this,
          [this] { InsertNoteByKind(m_insertKind, -30); });
  CoolBar1->addWidget(btnArInsertNote);
  for (const char *name : {"ActIncludeEng", "ActIncludeChi", "ActEditSynchronize", "actRefresh"})
    CoolBar1->addAction(Action(name));
  CoolBar1->addSeparator();
  auto *teacherMenu = new QMenu(this);
  teacherMenu->setObjectName("popMenu_teacherInsert");
  for (int kind = 0; kind < 5; ++kind)
    teacherMenu->addAction(Action(kMarkActions[kind])->text(), this,
                           [this, kind] { ChooseTeacherMark(kind); });
  btnArInsertTeacher = new QToolButton(CoolBar1);
  btnArInsertTeacher->setObjectName("btnArInsertTeacher");
  btnArInsertTeacher->setPopupMode(QToolButton::MenuButtonPopup);
  btnArInsertTeacher->setMenu(teacherMenu);
  btnArInsertTeacher->setText(QStringLiteral(" SkipOn "));
  connect(btnArInsertTeacher, &QToolButton::clicked, this,
          [this] { RunTeacherMark(m_teacherKind); });
  CoolBar1->addWidget(btnArInsertTeacher);
  CoolBar1->addAction(Action("ActTherShowInfomation"));
  btnFind = new QToolButton(CoolBar1);
  btnFind->setObjectName("btnFind");
  btnFind->setText(QStringLiteral("Find"));
  connect(btnFind, &QToolButton::clicked, this, &TFmNote::btnFindClick);
  CoolBar1->addWidget(btnFind);
  buildFontTools();
  CoolBar1->addSeparator();
  pnlClbtn = namedPanel("pnlClbtn", CoolBar1);
  CoolBar1->addWidget(pnlClbtn);
  ChooseInsertKind(1);
  PopRhNote->addAction(Action("ActFileNoteSave"));
  PopRhNote->addAction(Action("ActFileNoteSaveAs"));
  for (QMenu *menu : {PopRhNote, PopRhNote_Lrc}) {
    menu->addAction(Action("ActFileNoteSaveAsSrt"));
    menu->addSeparator();
    menu->addAction(Action("actRefresh"));
    menu->addAction(Action("ActEditWordWrap"));
  }
  PopRhNote->addSeparator();
  for (int kind = 0; kind < 4; ++kind) PopRhNote->addAction(Action(kInsertActions[kind]));
  PopRhNote->addAction(Action("ActEditHideTimeMark"));
  PopRhNote_Lrc_addSub->addAction(Action("actRefresh"));
}

void TFmNote::buildFontTools() {
  CoolBar1->addSeparator();
  cbx_FontName = new QFontComboBox(CoolBar1);
  cbx_FontName->setObjectName("cbx_FontName");
  cbx_FontName->setMaximumWidth(120);
  connect(cbx_FontName, &QFontComboBox::currentFontChanged, this, &TFmNote::cbx_FontNameChange);
  CoolBar1->addWidget(cbx_FontName);
  cbx_size = new QComboBox(CoolBar1);
  cbx_size->setObjectName("cbx_size");
  cbx_size->setEditable(true);
  for (int size : {1, 2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    cbx_size->addItem(QString::number(size));
  cbx_size->setEditText(QStringLiteral("8"));
  connect(cbx_size, &QComboBox::activated, this, &TFmNote::cbx_sizeChange);
  connect(cbx_size->lineEdit(), &QLineEdit::returnPressed, this, &TFmNote::cbx_sizeChange);
  CoolBar1->addWidget(cbx_size);
  cbx_FontColor1 = new QToolButton(CoolBar1);
  cbx_FontColor1->setObjectName("cbx_FontColor1");
  cbx_FontColor1->setText(QStringLiteral("A"));
  connect(cbx_FontColor1, &QToolButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(Qt::black, this);
    if (c.isValid()) SetSelectionColor(quint32(c.red() | c.green() << 8 | c.blue() << 16));
  });
  CoolBar1->addWidget(cbx_FontColor1);
  cbx_bkcolor = new QToolButton(CoolBar1);
  cbx_bkcolor->setObjectName("cbx_bkcolor");
  cbx_bkcolor->setText(QStringLiteral("ab"));
  connect(cbx_bkcolor, &QToolButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(Qt::yellow, this);
    if (c.isValid()) cbx_bkcolorChange(quint32(c.red() | c.green() << 8 | c.blue() << 16));
  });
  CoolBar1->addWidget(cbx_bkcolor);
}
