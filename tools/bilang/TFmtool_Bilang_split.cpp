/*
 * Runs the window that splits one bilingual subtitle. A path, typed or browsed, leads to a decoded
 * preview; Apply splits the preview's text into two panes, and the save buttons write what a pane
 * holds. Controls appear as their step becomes possible: the source's after a file is found, the
 * outputs after Apply. The path outlives the window in a static string, while the last guessed
 * path is kept per window so that a code page chosen by hand survives a reload.
 */
#include "tools/bilang/TFmtool_Bilang_split.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "tools/bilang/TBilingualSubtitle.h"
#include "tools/codepage/ISubtitleToolHost.h"
#include "tools/codepage/NoWrapPane.h"
#include "tools/codepage/TAnsiSubtitleFile.h"
#include "tools/codepage/TFmtool_ansi2Uni.h"
#include "tools/codepage/TSavedCaption.h"
#include "tools/codepage/TSourceEnterKey.h"
#include "tools/codepage/ToolControlNames.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Returned by reference so that callers can assign to it; a new window starts with the last path.
QString &rememberedPath() {
  static QString path;  // for the program's run
  return path;
}

}  // namespace

// The widgets are children of the dialog, which deletes them.
TFmtool_Bilang_split::TFmtool_Bilang_split(ISubtitleToolHost &host, QWidget *parent)
    : QDialog(parent),
      pnl_cap_src1(new QLabel(QStringLiteral("來源1"), this)),
      edSrc1(new QLineEdit(this)),
      btnsrcDlg1(new QPushButton(QStringLiteral("..."), this)),
      LbSelCode1(new QLabel(QStringLiteral(" 選擇編碼 "), this)),
      Cbox_CP1(new QComboBox(this)),
      rhori1(NoWrapPane(this)),
      btnaPPly(new QPushButton(QStringLiteral("套用"), this)),
      pnl_cap_outE(new QLabel(QStringLiteral("結果: 英文"), this)),
      rhOutE(NoWrapPane(this)),
      btnSaveAsE(new QPushButton(QStringLiteral(" 另存為 "), this)),
      pnl_cap_outC(new QLabel(QStringLiteral("結果: 中文"), this)),
      rhoutC(NoWrapPane(this)),
      btnSaveAsC(new QPushButton(QStringLiteral(" 另存為 "), this)),
      m_host(host),
      m_caption(new TSavedCaption(*this)) {
  setObjectName(QStringLiteral("TFmtool_Bilang_split"));
  NameControls({{pnl_cap_src1, "pnl_cap_src1"},
                {edSrc1, "edSrc1"},
                {btnsrcDlg1, "btnsrcDlg1"},
                {LbSelCode1, "LbSelCode1"},
                {Cbox_CP1, "Cbox_CP1"},
                {rhori1, "rhori1"},
                {btnaPPly, "btnaPPly"},
                {pnl_cap_outE, "pnl_cap_outE"},
                {rhOutE, "rhOutE"},
                {btnSaveAsE, "btnSaveAsE"},
                {pnl_cap_outC, "pnl_cap_outC"},
                {rhoutC, "rhoutC"},
                {btnSaveAsC, "btnSaveAsC"}});
  setWindowTitle(QStringLiteral(" 合成雙語字幕  "));
  buildLayout();
  edSrc1->setText(rememberedPath());
  // Also hides the outputs, so the window opens with just the source row.
  showSourceControls(false);
  btnaPPly->hide();
  FillCodePageCombo(*Cbox_CP1, m_host.CodePageList(), m_host.SubtitleCodePage());
  new TSourceEnterKey(*edSrc1, [this] { SourceEntered(); });
  // `textEdited` fires for typing but not for setText, so filling in a path from code does not run
  // sourceEdited.
  connect(edSrc1, &QLineEdit::textEdited, this, &TFmtool_Bilang_split::sourceEdited);
  connect(btnsrcDlg1, &QPushButton::clicked, this, &TFmtool_Bilang_split::BrowseSource);
  // `activated` fires for the user's choice only, so selecting a guessed code page from code does
  // not start a second load.
  connect(Cbox_CP1, &QComboBox::activated, this, &TFmtool_Bilang_split::LoadSourcePreview);
  connect(btnaPPly, &QPushButton::clicked, this, &TFmtool_Bilang_split::Apply);
  connect(btnSaveAsE, &QPushButton::clicked, this, &TFmtool_Bilang_split::SaveEnglish);
  connect(btnSaveAsC, &QPushButton::clicked, this, &TFmtool_Bilang_split::SaveChinese);
}

// Six columns give the three panes two each. The source pane spans rows 2 and 3, reaching down
// beside the save buttons, and row 2 takes the spare height.
void TFmtool_Bilang_split::buildLayout() {
  auto *grid = new QGridLayout(this);
  auto *sourceRow = new QHBoxLayout;
  sourceRow->addWidget(pnl_cap_src1);
  sourceRow->addWidget(edSrc1, 1);
  // The casts give the braced list one element type, which the loop needs.
  for (QWidget *w : {static_cast<QWidget *>(btnsrcDlg1), static_cast<QWidget *>(LbSelCode1),
                     static_cast<QWidget *>(Cbox_CP1), static_cast<QWidget *>(btnaPPly)})
    sourceRow->addWidget(w);
  grid->addLayout(sourceRow, 0, 0, 1, 6);
  grid->addWidget(pnl_cap_outE, 1, 2, 1, 2);
  grid->addWidget(pnl_cap_outC, 1, 4, 1, 2);
  grid->addWidget(rhori1, 2, 0, 2, 2);
  grid->addWidget(rhOutE, 2, 2, 1, 2);
  grid->addWidget(rhoutC, 2, 4, 1, 2);
  grid->addWidget(btnSaveAsE, 3, 2, 1, 2);
  grid->addWidget(btnSaveAsC, 3, 4, 1, 2);
  grid->setRowStretch(2, 1);
  resize(900, 520);
}

QString TFmtool_Bilang_split::sourcePath() const { return edSrc1->text().trimmed(); }

void TFmtool_Bilang_split::showSourceControls(bool on) {
  for (QWidget *w : {static_cast<QWidget *>(Cbox_CP1), static_cast<QWidget *>(LbSelCode1),
                     static_cast<QWidget *>(rhori1)})
    w->setVisible(on);
  // Hiding the source hides the results too, but showing it does not bring them back; that is left
  // to Apply.
  if (!on) showOutputs(false);
}

void TFmtool_Bilang_split::showOutputs(bool on) {
  for (QWidget *w : {static_cast<QWidget *>(pnl_cap_outE), static_cast<QWidget *>(rhOutE),
                     static_cast<QWidget *>(btnSaveAsE), static_cast<QWidget *>(pnl_cap_outC),
                     static_cast<QWidget *>(rhoutC), static_cast<QWidget *>(btnSaveAsC)})
    w->setVisible(on);
}

// Runs on each change while typing, so an unfinished path is remembered as well.
void TFmtool_Bilang_split::sourceEdited() {
  m_caption->Restore();
  rememberedPath() = sourcePath();
}

void TFmtool_Bilang_split::SourceEntered() {
  if (!QFileInfo(sourcePath()).isFile()) {
    showSourceControls(false);
    QzMessageBox(TAnsiSubtitleFile::MissingFileText(sourcePath()));
    return;
  }
  // Must come before the load, which hides the code page controls again for a Unicode file.
  showSourceControls(true);
  LoadSourcePreview();
}

void TFmtool_Bilang_split::BrowseSource() {
  m_caption->Restore();
  const QString chosen =
      m_host.AskOpenFileName(FolderOf(sourcePath()), sourcePath(), QStringLiteral("*.Srt|*.Srt"));
  // An empty name means nothing was chosen; path and preview stay as they were.
  if (chosen.isEmpty()) return;
  edSrc1->setText(chosen);
  // setText does not reach sourceEdited, so the path is stored here.
  rememberedPath() = chosen;
  showSourceControls(true);
  LoadSourcePreview();
}

// Also runs when another code page is picked, reading the file again and decoding it with that
// choice. The results are cleared as well, since they came from the earlier preview.
void TFmtool_Bilang_split::LoadSourcePreview() {
  TAnsiSubtitleFile file;
  QString error;
  rhori1->clear();
  rhOutE->clear();
  rhoutC->clear();
  if (!file.Load(sourcePath(), &error)) {
    btnaPPly->hide();
    QzMessageBox(error);
    return;
  }
  LbSelCode1->setVisible(!file.IsUnicode());
  Cbox_CP1->setVisible(!file.IsUnicode());
  // Guessed once per path: when a pick in the list leads here again, the path is the same and the
  // user's choice stands.
  if (file.Path() != m_guessedFor) {
    m_guessedFor = file.Path();
    SelectGuessedCodePage(*Cbox_CP1, file, m_host.SubtitleCodePage());
  }
  // Override cursors stack, so this call needs its matching restore.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  rhori1->setPlainText(file.Decoded(Cbox_CP1->currentData().toInt()));
  QApplication::restoreOverrideCursor();
  // An empty preview offers nothing to split.
  btnaPPly->setVisible(!rhori1->toPlainText().isEmpty());
}

// The split works on the preview, so the chosen code page counts; the path serves to pick the
// reader. If the split fails, the output panes stay visible but empty.
void TFmtool_Bilang_split::Apply() {
  if (!QFileInfo(sourcePath()).isFile()) return;
  rhOutE->clear();
  rhoutC->clear();
  showOutputs(true);
  QString english, chinese, error;
  if (!TBilingualSubtitle::Split(sourcePath(), rhori1->toPlainText(), &english, &chinese, &error)) {
    QzMessageBox(error);
    return;
  }
  rhOutE->setPlainText(english);
  rhoutC->setPlainText(chinese);
}

// Shared by both save buttons, which differ in pane and suffix: "film.srt" is proposed as
// "film.eng.srt" or "film.chi.srt".
void TFmtool_Bilang_split::saveOutput(QPlainTextEdit *output, const QString &suffix) {
  const QString chosen = m_host.AskSaveFileName(
      FolderOf(sourcePath()), TBilingualSubtitle::ProposedName(sourcePath(), suffix),
      QStringLiteral("*.srt|*.srt"));
  if (chosen.isEmpty()) return;
  const QString target = TBilingualSubtitle::SrtFileName(chosen);
  // The target may differ from the name the dialog returned ("film" becomes "film.srt"), so both
  // names are checked before anything is written.
  if (!MayReplaceExtendedName(chosen, target)) return;
  QString error;
  if (!TBilingualSubtitle::Save(output->toPlainText(), target, &error)) QzMessageBox(error);
}
