/*
 * Runs the window that turns an 8-bit subtitle file into a Unicode one. A path arrives by typing
 * and Enter or through the file dialog, and both ways end in LoadPreview, which loads m_file and
 * decodes it into the preview. Picking a code page runs LoadPreview again, and SaveAs writes the
 * preview text shown at that moment. The code-page list, preview and save button are visible only
 * while a source is accepted, which keeps saving tied to a loaded file. The two code-page helpers
 * at the top are free functions that work on a given list.
 */
#include "tools/codepage/TFmtool_ansi2Uni.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "subtitles/TsrtH_Pool.h"
#include "tools/codepage/ISubtitleToolHost.h"
#include "tools/codepage/NoWrapPane.h"
#include "tools/codepage/TSavedCaption.h"
#include "tools/codepage/TSourceEnterKey.h"
#include "tools/codepage/ToolControlNames.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Returned by reference so the window can assign to it; the static outlives each window, and the
// next one starts with the same path.
QString &rememberedPath() {
  static QString path;  // for the program's run
  return path;
}

const char kOpenFilter[] =
    "all ( srt, Lrc, smi, ssa, ass, krc )|*.srt;*.lrc;*.smi;*.smil;*.sami;*.ssa;*.ass;*.krc|"
    "srt|*.srt|Lrc|*.lrc|smi|*.smi;*.smil;*.sami|ssa|*.ssa;*.ass|krc|*.krc|any ( *.* )|*.*";

}  // namespace

void FillCodePageCombo(QComboBox &combo, const QList<TQzLangOpinfo::CodePageEntry> &codePages,
                       int chosen) {
  combo.clear();
  // Long code-page names must not squeeze the path beside the list.
  combo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo.setMinimumContentsLength(16);
  for (const TQzLangOpinfo::CodePageEntry &entry : codePages)
    combo.addItem(entry.text, entry.codePage);
  // findData gives -1 for a code page the list lacks, hence the fall back to the first item.
  const int index = combo.findData(chosen);
  combo.setCurrentIndex(index >= 0 ? index : 0);
}

// Leaves the current selection alone for Unicode text and for a guess that is not in the list.
void SelectGuessedCodePage(QComboBox &combo, const TAnsiSubtitleFile &file, int chosen) {
  if (file.IsUnicode()) return;
  const int index = combo.findData(file.GuessedCodePage(chosen));
  if (index >= 0) combo.setCurrentIndex(index);
}

TFmtool_ansi2Uni::TFmtool_ansi2Uni(ISubtitleToolHost &host, QWidget *parent)
    : QDialog(parent),
      LbSrc(new QLabel(QStringLiteral("來源檔案"), this)),
      edSrc(new QLineEdit(this)),
      btnsrcDlg(new QPushButton(QStringLiteral("..."), this)),
      LbSelCode(new QLabel(QStringLiteral(" 選擇編碼 "), this)),
      Cbox_CP(new QComboBox(this)),
      rh1(NoWrapPane(this)),
      btnSaveAs(new QPushButton(QStringLiteral(" 另存為 unicode 檔 "), this)),
      m_host(host),
      m_caption(new TSavedCaption(*this)) {
  setObjectName(QStringLiteral("TFmtool_ansi2Uni"));
  NameControls({{LbSrc, "LbSrc"},
                {edSrc, "edSrc"},
                {btnsrcDlg, "btnsrcDlg"},
                {LbSelCode, "LbSelCode"},
                {Cbox_CP, "Cbox_CP"},
                {rh1, "rh1"},
                {btnSaveAs, "btnSaveAs"}});
  setWindowTitle(QStringLiteral("字幕檔格式轉換:   Ansi   --->  Unicode"));
  rh1->setReadOnly(true);
  auto *grid = new QGridLayout(this);
  grid->addWidget(LbSrc, 0, 0);
  grid->addWidget(edSrc, 0, 1, 1, 3);
  grid->addWidget(btnsrcDlg, 0, 4);
  grid->addWidget(LbSelCode, 1, 0);
  grid->addWidget(Cbox_CP, 1, 1);
  grid->addWidget(btnSaveAs, 1, 4);
  grid->addWidget(rh1, 2, 0, 1, 5);
  // The source row stays on top while the preview is hidden.
  grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
  grid->setRowStretch(2, 100);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(3, 1);
  resize(640, 480);
  edSrc->setText(rememberedPath());
  showCodePageControls(false);
  FillCodePageCombo(*Cbox_CP, m_host.CodePageList(), m_host.SubtitleCodePage());
  // No pointer is kept because the filter makes itself a child of the edit, which deletes it.
  new TSourceEnterKey(*edSrc, [this] { SourceEntered(); });
  // textEdited reports typing but not setText, so filling the edit from BrowseSource doesn't hide
  // the controls again.
  connect(edSrc, &QLineEdit::textEdited, this, &TFmtool_ansi2Uni::sourceEdited);
  connect(btnsrcDlg, &QPushButton::clicked, this, &TFmtool_ansi2Uni::BrowseSource);
  // activated reports the user's choice only, so selecting a guessed code page inside LoadPreview
  // doesn't start LoadPreview a second time.
  connect(Cbox_CP, &QComboBox::activated, this, &TFmtool_ansi2Uni::LoadPreview);
  connect(btnSaveAs, &QPushButton::clicked, this, &TFmtool_ansi2Uni::SaveAs);
}

int TFmtool_ansi2Uni::SelectedCodePage() const { return Cbox_CP->currentData().toInt(); }

void TFmtool_ansi2Uni::showCodePageControls(bool on) {
  for (QWidget *widget : {static_cast<QWidget *>(Cbox_CP), static_cast<QWidget *>(LbSelCode),
                          static_cast<QWidget *>(rh1), static_cast<QWidget *>(btnSaveAs)})
    widget->setVisible(on);
}

// The preview still belongs to the earlier path, so it is hidden together with the save button
// until the new path is loaded.
void TFmtool_ansi2Uni::sourceEdited() {
  m_caption->Restore();
  showCodePageControls(false);
  rememberedPath() = edSrc->text().trimmed();
}

void TFmtool_ansi2Uni::SourceEntered() {
  const QString path = edSrc->text().trimmed();
  if (!QFileInfo(path).isFile()) {
    showCodePageControls(false);
    QzMessageBox(TAnsiSubtitleFile::MissingFileText(path));
    return;
  }
  // Shown first because LoadPreview hides them again when the file can't be read or is already
  // Unicode.
  showCodePageControls(true);
  LoadPreview();
}

void TFmtool_ansi2Uni::BrowseSource() {
  m_caption->Restore();
  QString start = edSrc->text().trimmed();
  // An empty edit starts the dialog at the main subtitle, or at the media file when there is no
  // subtitle.
  if (start.isEmpty()) start = m_host.MainSubtitleFileName();
  if (start.isEmpty()) start = m_host.MediaFileName();
  const QString chosen = m_host.AskOpenFileName(FolderOf(start), start, QLatin1String(kOpenFilter));
  if (chosen.isEmpty()) return;
  edSrc->setText(chosen);
  rememberedPath() = chosen;
  showCodePageControls(true);
  LoadPreview();
}

void TFmtool_ansi2Uni::LoadPreview() {
  rh1->clear();
  QString error;
  if (!m_file.Load(edSrc->text().trimmed(), &error)) {
    showCodePageControls(false);
    QzMessageBox(error);
    return;
  }
  if (m_file.IsUnicode()) {
    showCodePageControls(false);
    QzMessageBox(TAnsiSubtitleFile::AlreadyUnicodeText());
    return;
  }
  // Guesses once per path, so a reload keeps the user's pick: choosing 950 for the same file calls
  // this method again, skips the guess and decodes with 950.
  if (m_file.Path() != m_guessedFor) {
    m_guessedFor = m_file.Path();
    SelectGuessedCodePage(*Cbox_CP, m_file, m_host.SubtitleCodePage());
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  rh1->setPlainText(m_file.Decoded(SelectedCodePage()));
  QApplication::restoreOverrideCursor();
}

void TFmtool_ansi2Uni::SaveAs() {
  // An earlier save's "done!" says nothing of this one, which a No leaves unwritten.
  m_caption->Restore();
  // The name comes from the loaded file rather than the edit, so it matches the text in the
  // preview.
  const QString source = m_file.Path();
  const QString ext = TsrtH_Pool::ExtensionOf(source);
  const QString chosen =
      m_host.AskSaveFileName(FolderOf(source), source, QStringLiteral("*%1|*%1").arg(ext));
  if (chosen.isEmpty()) return;
  const QString target = TAnsiSubtitleFile::UnicodeSaveName(source, chosen);
  // The target can differ from the name picked in the dialog by an added extension, so it gets its
  // own check; a refusal ends here with nothing written.
  if (!MayReplaceExtendedName(chosen, target)) return;
  QString error;
  // The code page goes along so that SaveUnicode can refuse to replace a source that did not
  // decode whole.
  if (!m_file.SaveUnicode(rh1->toPlainText(), target, SelectedCodePage(), &error)) {
    QzMessageBox(error);
    return;
  }
  showCodePageControls(false);
  setWindowTitle(UiText("TFmtool_ansi2Uni", "Text_Done", QStringLiteral("done!")));
}
