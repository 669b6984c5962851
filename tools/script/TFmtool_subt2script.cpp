/*
 * Turns a subtitle into a plain script in three stages, and shows the controls of a stage once the
 * one before it is done. A source arrives either as a path, typed or browsed, that LoadSource
 * reads into m_script, or as an open handle through SetSourceHandle, which locks the path out for
 * good. Apply then joins the texts with the chosen separator and options into rhout, and SaveAs
 * writes what rhout holds. Editing the path or saving returns the window to the first stage.
 */
#include "tools/script/TFmtool_subt2script.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/TSrtHandle_base.h"
#include "tools/codepage/ISubtitleToolHost.h"
#include "tools/codepage/NoWrapPane.h"
#include "tools/codepage/TAnsiSubtitleFile.h"
#include "tools/codepage/TFmtool_ansi2Uni.h"
#include "tools/codepage/TSavedCaption.h"
#include "tools/codepage/TSourceEnterKey.h"
#include "tools/codepage/ToolControlNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Returns a reference, so callers assign through it; windows opened later in the same run start
// with the path stored here.
QString &rememberedPath() {
  static QString path;  // for the program's run
  return path;
}

}  // namespace

// Members are built in the order the header declares them, not the order written here. The panel
// and group boxes are declared before the controls that take them as parent, and moving them would
// pass an uninitialised pointer.
TFmtool_subt2script::TFmtool_subt2script(ISubtitleToolHost &host, QWidget *parent)
    : QDialog(parent),
      Pnl_src(new QWidget(this)),
      edSrc(new QLineEdit(Pnl_src)),
      btnsrcDlg(new QPushButton(QStringLiteral("..."), Pnl_src)),
      LbSelCode(new QLabel(QStringLiteral(" 選擇編碼 "), Pnl_src)),
      Cbox_CP(new QComboBox(Pnl_src)),
      Gbox_sep_Style(new QGroupBox(QStringLiteral("句子間的分隔模式 "), this)),
      rdoSentSep_Space(new QRadioButton(QStringLiteral("空一格"), Gbox_sep_Style)),
      rdoSentSep_Line(new QRadioButton(QStringLiteral("換行"), Gbox_sep_Style)),
      rdoSentSep_Line2(new QRadioButton(QStringLiteral("間隔一行"), Gbox_sep_Style)),
      btnAdv(new QPushButton(QStringLiteral(">>"), this)),
      Gbox_Br(new QGroupBox(this)),
      EdParag(new QLineEdit(QStringLiteral("<br>"), Gbox_Br)),
      Gbox_LineN(new QGroupBox(this)),
      Cbox_LineN(new QCheckBox(QStringLiteral("加入行號"), Gbox_LineN)),
      edLineNSpace(new QLineEdit(QStringLiteral(". "), Gbox_LineN)),
      btnApply(new QPushButton(QStringLiteral("套用"), this)),
      btnSave(new QPushButton(QStringLiteral(" 另存為 "), this)),
      rhOri(NoWrapPane(this)),
      rhout(NoWrapPane(this)),
      m_host(host),
      m_caption(new TSavedCaption(*this)) {
  setObjectName(QStringLiteral("TFmtool_subt2script"));
  NameControls({{Pnl_src, "Pnl_src"},
                {edSrc, "edSrc"},
                {btnsrcDlg, "btnsrcDlg"},
                {LbSelCode, "LbSelCode"},
                {Cbox_CP, "Cbox_CP"},
                {Gbox_sep_Style, "Gbox_sep_Style"},
                {rdoSentSep_Space, "rdoSentSep_Space"},
                {rdoSentSep_Line, "rdoSentSep_Line"},
                {rdoSentSep_Line2, "rdoSentSep_Line2"},
                {btnAdv, "btnAdv"},
                {Gbox_Br, "Gbox_Br"},
                {EdParag, "EdParag"},
                {Gbox_LineN, "Gbox_LineN"},
                {Cbox_LineN, "Cbox_LineN"},
                {edLineNSpace, "edLineNSpace"},
                {btnApply, "btnApply"},
                {btnSave, "btnSave"},
                {rhOri, "rhOri"},
                {rhout, "rhout"}});
  setWindowTitle(QStringLiteral("轉換成無時間碼的文檔. (  Srt, Lrc ---> Script  )"));
  buildLayout();
  btnAdv->setCheckable(true);
  Gbox_Br->hide();
  Gbox_LineN->hide();
  edLineNSpace->hide();
  edSrc->setText(rememberedPath());
  // Must agree with the initial m_style, kBlankLine, because setChecked emits no clicked and
  // setStyle is not called here.
  rdoSentSep_Line2->setChecked(true);
  showScriptControls(false);
  LbSelCode->hide();
  Cbox_CP->hide();
  // The code page combo starts hidden: LoadSource shows it once a source proves not to be Unicode.
  FillCodePageCombo(*Cbox_CP, m_host.CodePageList(), m_host.SubtitleCodePage());
  connectControls();
}

void TFmtool_subt2script::buildLayout() {
  auto *src = new QHBoxLayout(Pnl_src);
  src->setContentsMargins(0, 0, 0, 0);
  for (QWidget *w : {static_cast<QWidget *>(edSrc), static_cast<QWidget *>(btnsrcDlg),
                     static_cast<QWidget *>(LbSelCode), static_cast<QWidget *>(Cbox_CP)})
    src->addWidget(w);
  src->setStretch(0, 1);
  auto *sep = new QHBoxLayout(Gbox_sep_Style);
  for (QRadioButton *r : {rdoSentSep_Space, rdoSentSep_Line, rdoSentSep_Line2}) sep->addWidget(r);
  auto *br = new QHBoxLayout(Gbox_Br);
  auto *before = new QLabel(QStringLiteral(" 將 "), Gbox_Br);
  auto *after = new QLabel(QStringLiteral(" 轉為段落標記 "), Gbox_Br);
  NameControls({{before, "LbParag1"}, {after, "LbParag2"}});
  br->addWidget(before);
  br->addWidget(EdParag);
  br->addWidget(after);
  auto *lineN = new QHBoxLayout(Gbox_LineN);
  lineN->addWidget(Cbox_LineN);
  lineN->addWidget(edLineNSpace);
  auto *grid = new QGridLayout(this);
  grid->addWidget(Pnl_src, 0, 0, 1, 4);
  grid->addWidget(Gbox_sep_Style, 1, 0);
  grid->addWidget(btnAdv, 1, 1);
  grid->addWidget(btnApply, 1, 2);
  grid->addWidget(btnSave, 1, 3);
  grid->addWidget(Gbox_Br, 2, 0);
  grid->addWidget(Gbox_LineN, 2, 1, 1, 3);
  grid->addWidget(rhOri, 3, 0, 1, 2);
  grid->addWidget(rhout, 3, 2, 1, 2);
  grid->setRowStretch(3, 1);
  resize(800, 520);
}

void TFmtool_subt2script::connectControls() {
  new TSourceEnterKey(*edSrc, [this] { SourceEntered(); });
  // textEdited fires for typing but not for setText. With textChanged, the setText in BrowseSource
  // or SetSourceHandle would run sourceEdited as well.
  connect(edSrc, &QLineEdit::textEdited, this, &TFmtool_subt2script::sourceEdited);
  connect(btnsrcDlg, &QPushButton::clicked, this, &TFmtool_subt2script::BrowseSource);
  connect(Cbox_CP, &QComboBox::activated, this, &TFmtool_subt2script::LoadSource);
  connect(btnAdv, &QPushButton::toggled, this, [this](bool down) {
    Gbox_Br->setVisible(down);
    Gbox_LineN->setVisible(down);
  });
  // The numbers are the TSeparatorStyle values: 0 joins with a space, 1 with a line break, 2 with
  // a blank line between.
  connect(rdoSentSep_Space, &QRadioButton::clicked, this, [this] { setStyle(0); });
  connect(rdoSentSep_Line, &QRadioButton::clicked, this, [this] { setStyle(1); });
  connect(rdoSentSep_Line2, &QRadioButton::clicked, this, [this] { setStyle(2); });
  // Changes to edLineNSpace or EdParag are not connected to anything; they take effect at the next
  // Apply.
  connect(Cbox_LineN, &QCheckBox::clicked, this, [this](bool on) {
    edLineNSpace->setVisible(on);
    Apply();
  });
  connect(btnApply, &QPushButton::clicked, this, &TFmtool_subt2script::Apply);
  connect(btnSave, &QPushButton::clicked, this, &TFmtool_subt2script::SaveAs);
}

void TFmtool_subt2script::setStyle(int style) {
  m_style = style;
  Apply();
}

// The save button and the result pane are hidden in both cases, since a new or changed source
// makes the last result stale. Apply is what brings them back, so nothing can be saved before a
// script has been joined.
void TFmtool_subt2script::showScriptControls(bool on) {
  for (QWidget *w : {static_cast<QWidget *>(Gbox_sep_Style), static_cast<QWidget *>(btnAdv),
                     static_cast<QWidget *>(btnApply), static_cast<QWidget *>(rhOri)})
    w->setVisible(on);
  btnSave->hide();
  rhout->hide();
}

// The handle is used as it stands and its text is not decoded again, so no code page is asked for.
// m_given stays set from here on, and with Pnl_src hidden the window keeps this source. The caller
// must keep the handle alive while Apply can still run.
void TFmtool_subt2script::SetSourceHandle(const TSrtHandle_base *handle) {
  if (!handle) return;
  m_given = true;
  m_script.SetSourceHandle(handle);
  m_sourcePath = handle->FileName;
  rememberedPath() = handle->FileName;
  edSrc->setText(handle->FileName);
  Pnl_src->hide();
  showScriptControls(true);
  rhOri->setPlainText(m_script.SourceText());
}

// The loaded script no longer belongs to the path being typed, so its controls go until the new
// path is loaded. The path is remembered at each edit, even if it is never loaded.
void TFmtool_subt2script::sourceEdited() {
  if (m_given) return;
  m_caption->Restore();
  showScriptControls(false);
  rememberedPath() = edSrc->text().trimmed();
}

void TFmtool_subt2script::SourceEntered() {
  const QString path = edSrc->text().trimmed();
  if (!QFileInfo(path).isFile()) {
    QzMessageBox(TAnsiSubtitleFile::MissingFileText(path));
    return;
  }
  LoadSource();
}

// The dialog opens at the first name that is not empty: the typed path, then the main subtitle,
// then the media file. Cancelling leaves the path and the loaded script as they were, though the
// caption has been restored by then.
void TFmtool_subt2script::BrowseSource() {
  m_caption->Restore();
  QString start = edSrc->text().trimmed();
  if (start.isEmpty()) start = m_host.MainSubtitleFileName();
  if (start.isEmpty()) start = m_host.MediaFileName();
  const QString chosen = m_host.AskOpenFileName(
      FolderOf(start), start, QStringLiteral("Srt, Lrc|*.srt;*.lrc|Srt|*.Srt|Lrc|*.lrc"));
  if (chosen.isEmpty()) return;
  edSrc->setText(chosen);
  rememberedPath() = chosen;
  LoadSource();
}

// Runs for a new path and again when the user picks another code page, so the file is read afresh
// and decoded anew. The probe is loaded just to learn about the byte-order mark and to guess the
// code page; m_script reads the file for itself. A file that cannot be read counts as not Unicode,
// which leaves the combo visible.
void TFmtool_subt2script::LoadSource() {
  m_sourcePath = edSrc->text().trimmed();
  TAnsiSubtitleFile probe;
  const bool unicode = probe.Load(m_sourcePath) && probe.IsUnicode();
  LbSelCode->setVisible(!unicode);
  Cbox_CP->setVisible(!unicode);
  // Guess once per path. Picking a code page comes back here with the same path, and a second
  // guess would overwrite the user's choice before LoadFile reads it from the combo.
  if (m_sourcePath != m_guessedFor) {
    m_guessedFor = m_sourcePath;
    SelectGuessedCodePage(*Cbox_CP, probe, m_host.SubtitleCodePage());
  }
  rhOri->clear();
  rhout->clear();
  showScriptControls(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const bool loaded = m_script.LoadFile(m_sourcePath, Cbox_CP->currentData().toInt(), &error);
  // Filled even after a failure: when the text was decoded but no reader fits the extension, the
  // preview still shows it.
  rhOri->setPlainText(m_script.SourceText());
  QApplication::restoreOverrideCursor();
  if (!loaded) QzMessageBox(error);
}

// Shows the pane before filling it. Without a loaded source Join returns an empty string, and the
// pane is simply blank.
void TFmtool_subt2script::Apply() {
  btnSave->show();
  rhout->show();
  rhout->setPlainText(
      m_script.Join(m_style, EdParag->text(), Cbox_LineN->isChecked(), edLineNSpace->text()));
}

void TFmtool_subt2script::SaveAs() {
  // An earlier save's "done!" says nothing of this one, which a No leaves unwritten.
  m_caption->Restore();
  const QString chosen =
      m_host.AskSaveFileName(FolderOf(m_sourcePath), TSubtitleScript::ProposedName(m_sourcePath),
                             QStringLiteral("*.txt|*.txt|all ( *.* ) |*.*"));
  if (chosen.isEmpty()) return;
  const QString target = TSubtitleScript::ScriptFileName(chosen);
  // The target differs from the chosen name when ".txt" had to be appended: "talk" becomes
  // "talk.txt", a name the user did not pick in the dialog. A false answer ends the save with
  // nothing written.
  if (!MayReplaceExtendedName(chosen, target)) return;
  QString error;
  if (!TSubtitleScript::Save(rhout->toPlainText(), target, &error)) {
    QzMessageBox(error);
    return;
  }
  // After a save the source has to be loaded again before another Apply, or the window closed; the
  // caption tells that the file was written.
  showScriptControls(false);
  setWindowTitle(UiText("TFmtool_subt2script", "Text_Done", QStringLiteral("done!")));
}
