/*
 * Provides one source pane of the merge window: path, code page and decoded preview. Entering or
 * browsing a path shows the controls and loads the preview; picking a code page loads it again.
 * The owner learns of typing through Edited and of a load's outcome, good or bad, through
 * PreviewChanged, then asks Ready and reads the preview's text. The path is written back to a
 * string supplied by the owner.
 */
#include "tools/bilang/Tcoms_subt2Bilang.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "tools/codepage/ISubtitleToolHost.h"
#include "tools/codepage/NoWrapPane.h"
#include "tools/codepage/TAnsiSubtitleFile.h"
#include "tools/codepage/TFmtool_ansi2Uni.h"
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

Tcoms_subt2Bilang::Tcoms_subt2Bilang(ISubtitleToolHost &host, const QString &caption,
                                     QString &rememberedPath, QWidget *parent)
    : QWidget(parent),
      pnl_cap_src(new QLabel(caption, this)),
      edSrc(new QLineEdit(this)),
      btnsrcDlg(new QPushButton(QStringLiteral("..."), this)),
      LbSelCode(new QLabel(QStringLiteral(" 選擇編碼 "), this)),
      Cbox_CP(new QComboBox(this)),
      rhOri(NoWrapPane(this)),
      m_host(host),
      m_remembered(rememberedPath) {
  NameControls({{pnl_cap_src, "pnl_cap_src"},
                {edSrc, "edSrc"},
                {btnsrcDlg, "btnsrcDlg"},
                {LbSelCode, "LbSelCode"},
                {Cbox_CP, "Cbox_CP"},
                {rhOri, "rhOri"}});
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(pnl_cap_src, 0, 0);
  grid->addWidget(edSrc, 0, 1, 1, 2);
  grid->addWidget(btnsrcDlg, 0, 3);
  grid->addWidget(LbSelCode, 1, 1, Qt::AlignRight);
  grid->addWidget(Cbox_CP, 1, 2, 1, 2);
  grid->addWidget(rhOri, 2, 0, 1, 4);
  // The source row stays on top while the preview is hidden.
  grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
  // At 100 to 1 a visible preview takes nearly all the spare height from the spacer row.
  grid->setRowStretch(2, 100);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(1, 1);
  // Filling in the remembered path loads nothing; the preview waits for the user to enter or
  // browse.
  edSrc->setText(m_remembered);
  ShowControls(false);
  FillCodePageCombo(*Cbox_CP, m_host.CodePageList(), m_host.SubtitleCodePage());
  new TSourceEnterKey(*edSrc, [this] { SourceEntered(); });
  // Typing stores the trimmed path and tells the owner, but leaves the preview alone until the
  // path is entered.
  connect(edSrc, &QLineEdit::textEdited, this, [this] {
    m_remembered = Path();
    emit Edited();
  });
  connect(btnsrcDlg, &QPushButton::clicked, this, &Tcoms_subt2Bilang::BrowseSource);
  connect(Cbox_CP, &QComboBox::activated, this, &Tcoms_subt2Bilang::LoadSourcePreview);
}

QString Tcoms_subt2Bilang::Path() const { return edSrc->text().trimmed(); }

// Looks at the disk on each call, so a file deleted after its preview was loaded is no longer
// ready. An empty preview is not ready either.
bool Tcoms_subt2Bilang::Ready() const {
  return QFileInfo(Path()).isFile() && !rhOri->toPlainText().isEmpty();
}

void Tcoms_subt2Bilang::ShowControls(bool on) {
  for (QWidget *w : {static_cast<QWidget *>(Cbox_CP), static_cast<QWidget *>(LbSelCode),
                     static_cast<QWidget *>(rhOri)})
    w->setVisible(on);
}

void Tcoms_subt2Bilang::SourceEntered() {
  if (!QFileInfo(Path()).isFile()) {
    ShowControls(false);
    QzMessageBox(TAnsiSubtitleFile::MissingFileText(Path()));
    return;
  }
  // Shown before loading, because the load hides the code page controls again when the file is
  // Unicode.
  ShowControls(true);
  LoadSourcePreview();
}

void Tcoms_subt2Bilang::BrowseSource() {
  const QString chosen = m_host.AskOpenFileName(
      FolderOf(Path()), Path(), QStringLiteral("Srt, Lrc|*.srt;*.lrc|Srt|*.Srt|Lrc|*.lrc"));
  if (chosen.isEmpty()) return;
  edSrc->setText(chosen);
  // Set by hand, as setText does not fire the `textEdited` handler that stores typed paths.
  m_remembered = chosen;
  ShowControls(true);
  LoadSourcePreview();
}

// Clearing first means a failed load leaves an empty preview, which makes Ready false.
bool Tcoms_subt2Bilang::LoadSourcePreview() {
  rhOri->clear();
  TAnsiSubtitleFile file;
  QString error;
  const bool loaded = file.Load(Path(), &error);
  if (loaded) {
    LbSelCode->setVisible(!file.IsUnicode());
    Cbox_CP->setVisible(!file.IsUnicode());
    // A guess is made only for a new path; otherwise a reload after the user's pick would undo
    // that pick.
    if (file.Path() != m_guessedFor) {
      m_guessedFor = file.Path();
      SelectGuessedCodePage(*Cbox_CP, file, m_host.SubtitleCodePage());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rhOri->setPlainText(file.Decoded(Cbox_CP->currentData().toInt()));
    QApplication::restoreOverrideCursor();
  }
  // Sent on failure too, since the preview is now empty, and before the message, so the owner's
  // buttons are up to date when it appears.
  emit PreviewChanged();
  if (!loaded) QzMessageBox(error);
  return loaded;
}
