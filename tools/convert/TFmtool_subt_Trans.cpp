/*
 * Turns what the window's edits and radios hold into one conversion. Typing a source rebuilds the
 * whole destination, while clicking a radio changes only the destination's extension, and that
 * extension, not the radio, finally picks the writer. RunConversion() checks the kinds, asks
 * before replacing files, then hands both paths to m_converter and shows its result. The edits and
 * radios are the only copy of the choices: they are filled from the settings in the constructor
 * and written back in done().
 */
#include "tools/convert/TFmtool_subt_Trans.h"

#include "foundation/ConstStrings.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "tools/codepage/ISubtitleToolHost.h"
#include "tools/codepage/TSavedCaption.h"
#include "tools/codepage/ToolControlNames.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Serves as object name, settings section, UiText() section and stem of the temporary file, so
// changing it orphans the settings users have saved.
const char kTransSection[] = "TFmtool_subt_Trans";

// Label and pattern pairs parted by "|". The text holds non-ASCII characters, so BrowseSource()
// must decode it with fromUtf8(); Latin-1 would garble the label.
const char kTransOpenFilter[] =
    "all ( Srt, Lrc, Lrc-rtf, smi, ssa, ass, krc )|*.srt;*.lrc;*.smi;*.smil;*.sami;*.ssa;*.ass;"
    "*.krc|Srt|*.srt|Lrc|*.lrc|Lrc-rtf ( Snv 聽寫檔 )|*.Lrc-rtf|krc|*.krc|smi|*.smi;*.smil;*.sami|"
    "ssa|*.ssa;*.ass|any ( *.* )|*.*";

}  // namespace

// The widgets are children of the dialog, so Qt deletes them with it. The temporary path is worked
// out once here, so UserTmpDir must be set before the window is made.
TFmtool_subt_Trans::TFmtool_subt_Trans(ISubtitleToolHost &host, QWidget *parent)
    : QDialog(parent),
      LbSrc(new QLabel(QStringLiteral("來源檔"), this)),
      edSrc(new QLineEdit(this)),
      btnsrcDlg(new QPushButton(QStringLiteral("..."), this)),
      LbDst(new QLabel(QStringLiteral("目的檔"), this)),
      edDst(new QLineEdit(this)),
      btnDstDlg(new QPushButton(QStringLiteral("..."), this)),
      rdoSrt(new QRadioButton(QStringLiteral("srt"), this)),
      rdoLrc(new QRadioButton(QStringLiteral("Lrc"), this)),
      rdoLrcRtf(new QRadioButton(QStringLiteral("lrc-rtf  ( 聽寫檔)"), this)),
      btnRun(new QPushButton(QStringLiteral("run"), this)),
      m_host(host),
      m_caption(new TSavedCaption(*this)),
      m_converter(TempSrtPath()) {
  setObjectName(QLatin1String(kTransSection));
  setWindowTitle(QStringLiteral("字幕格式轉換器"));
  NameControls({{LbSrc, "LbSrc"},
                {edSrc, "edSrc"},
                {btnsrcDlg, "btnsrcDlg"},
                {LbDst, "LbDst"},
                {edDst, "edDst"},
                {btnDstDlg, "btnDstDlg"},
                {rdoSrt, "rdoSrt"},
                {rdoLrc, "rdoLrc"},
                {rdoLrcRtf, "rdoLrcRtf"},
                {btnRun, "btnRun"}});
  buildLayout();
  // Filling the controls emits neither textEdited nor clicked, so a saved destination is not
  // rebuilt from the source.
  loadSettings();
  connect(edSrc, &QLineEdit::textEdited, this, &TFmtool_subt_Trans::SourceEdited);
  // clicked comes only from the user; toggled would also fire for the radio being switched off and
  // while the settings load.
  for (QRadioButton *radio : {rdoSrt, rdoLrc, rdoLrcRtf})
    connect(radio, &QRadioButton::clicked, this, &TFmtool_subt_Trans::TargetClicked);
  connect(btnsrcDlg, &QPushButton::clicked, this, &TFmtool_subt_Trans::BrowseSource);
  connect(btnDstDlg, &QPushButton::clicked, this, &TFmtool_subt_Trans::BrowseDestination);
  connect(btnRun, &QPushButton::clicked, this, &TFmtool_subt_Trans::RunConversion);
}

// Nothing is put between the folder and the name, so UserTmpDir has to end in a slash. The name
// must end in ".srt", because the converter chooses its reader by extension.
QString TFmtool_subt_Trans::TempSrtPath() {
  return UserTmpDir + QLatin1String(kTransSection) + QStringLiteral(".tmp.srt");
}

void TFmtool_subt_Trans::buildLayout() {
  auto *targets = new QHBoxLayout;
  for (QRadioButton *radio : {rdoSrt, rdoLrc, rdoLrcRtf}) targets->addWidget(radio);
  targets->addStretch();
  targets->addWidget(btnRun);
  auto *grid = new QGridLayout(this);
  grid->addWidget(LbSrc, 0, 0);
  grid->addWidget(edSrc, 0, 1);
  grid->addWidget(btnsrcDlg, 0, 2);
  grid->addWidget(LbDst, 1, 0);
  grid->addWidget(edDst, 1, 1);
  grid->addWidget(btnDstDlg, 1, 2);
  grid->addLayout(targets, 2, 1);
  grid->setColumnStretch(1, 1);
  // The empty row 3 takes the spare height and keeps the controls at the top.
  grid->setRowStretch(3, 1);
  resize(620, 150);
}

// Settings.

void TFmtool_subt_Trans::loadSettings() {
  // These defaults are set first because they serve three cases: no settings file, an unreadable
  // one, and a missing key, where the edit's present text is the fallback.
  const QString folder = QDir::homePath() + u'/';
  edSrc->setText(folder + QStringLiteral("aaa.smi"));
  edDst->setText(folder + QStringLiteral("aaa.srt"));
  rdoSrt->setChecked(true);
  if (SetsUniIniFile.isEmpty()) return;
  try {
    TUnicIniFile ini(SetsUniIniFile);
    edSrc->setText(ini.ReadString(kTransSection, "Edsrc_text", edSrc->text()));
    edDst->setText(ini.ReadString(kTransSection, "Eddst_text", edDst->text()));
    // The radios share a parent and so exclude each other, and Qt ignores unchecking the one that
    // is on. With rdosrt=0 and rdoLrc=1 saved, this line changes nothing and the next moves the
    // mark to Lrc; if all three are 0, srt stays on.
    rdoSrt->setChecked(ini.ReadBool(kTransSection, "rdosrt", true));
    rdoLrc->setChecked(ini.ReadBool(kTransSection, "rdoLrc", false));
    rdoLrcRtf->setChecked(ini.ReadBool(kTransSection, "rdoLrcrtf", false));
  } catch (const EIniFileException &) {
    // Unreadable settings leave the defaults.
  }
}

// The section and key names must stay the same as in loadSettings().
void TFmtool_subt_Trans::saveSettings() {
  if (SetsUniIniFile.isEmpty()) return;
  try {
    TUnicIniFile ini(SetsUniIniFile);
    ini.WriteString(kTransSection, "Edsrc_text", edSrc->text());
    ini.WriteString(kTransSection, "Eddst_text", edDst->text());
    ini.WriteBool(kTransSection, "rdosrt", rdoSrt->isChecked());
    ini.WriteBool(kTransSection, "rdoLrc", rdoLrc->isChecked());
    ini.WriteBool(kTransSection, "rdoLrcrtf", rdoLrcRtf->isChecked());
    ini.UpdateFile();
  } catch (const EIniFileException &) {
    // Settings that cannot be kept cost nothing but themselves.
  }
}

// QDialog brings accept(), reject() and the close button here, so one override saves the settings
// however the user closes the window.
void TFmtool_subt_Trans::done(int result) {
  saveSettings();
  QDialog::done(result);
}

// Events.

QString TFmtool_subt_Trans::TargetExtension() {
  if (rdoSrt->isChecked()) m_targetExt = QStringLiteral(".srt");
  if (rdoLrc->isChecked()) m_targetExt = QStringLiteral(".Lrc");
  if (rdoLrcRtf->isChecked()) m_targetExt = QStringLiteral(".Lrc-rtf");
  return m_targetExt;
}

// With Lrc checked, "D:/a/film.smi" gives "D:/a/film.Lrc". The destination is replaced whole,
// including a folder picked earlier.
void TFmtool_subt_Trans::SourceEdited() {
  edDst->setText(TSubtitleConverter::WithExtension(edSrc->text().trimmed(), TargetExtension()));
  m_caption->Restore();
}

// Starts from the destination's own text, so a folder or name chosen there survives a change of
// kind.
void TFmtool_subt_Trans::TargetClicked() {
  edDst->setText(TSubtitleConverter::WithExtension(edDst->text().trimmed(), TargetExtension()));
  m_caption->Restore();
}

void TFmtool_subt_Trans::BrowseSource() {
  m_caption->Restore();
  const QString source = edSrc->text().trimmed();
  const QString chosen =
      m_host.AskOpenFileName(FolderOf(source), source, QString::fromUtf8(kTransOpenFilter));
  // An empty answer leaves both edits as they were.
  if (chosen.isEmpty()) return;
  edSrc->setText(chosen);
  // setText() does not emit textEdited, so without this call the destination would still belong to
  // the old source.
  SourceEdited();
}

void TFmtool_subt_Trans::BrowseDestination() {
  m_caption->Restore();
  const QString ext = TargetExtension();
  const QString destination = edDst->text().trimmed();
  // Both %1 are replaced, giving "*.srt|*.srt" for SRT. The chosen path is taken as returned: no
  // extension is added and the radios do not follow it.
  const QString chosen = m_host.AskSaveFileName(FolderOf(destination), destination,
                                                QStringLiteral("*%1|*%1").arg(ext));
  if (!chosen.isEmpty()) edDst->setText(chosen);
}

// A learner's existing subtitle is replaced only when the learner says so.
bool TFmtool_subt_Trans::MayReplace(const QStringList &targets) {
  QStringList existing;
  for (const QString &file : targets)
    if (QFileInfo::exists(file)) existing << file;
  // With nothing to replace, no question is shown. Otherwise one question covers all the files,
  // with No as the default button.
  return existing.isEmpty() || QzMessageBoxEx(cnts_overwrite_Confirm + QStringLiteral("\r\n") +
                                                  existing.join(QStringLiteral("\r\n")),
                                              kMbYes | kMbNo, kDefNo) == kIdYes;
}

void TFmtool_subt_Trans::RunConversion() {
  m_caption->Restore();
  if (edDst->text().trimmed().isEmpty()) SourceEdited();
  const QString source = edSrc->text().trimmed();
  const QString destination = edDst->text().trimmed();
  // Equal paths have equal extensions, so this also keeps a source from being its own destination.
  if (TSubtitleConverter::SameKind(source, destination)) {
    QzMessageBox(
        QStringLiteral("The file types of source and destination should not be the same. "));
    return;
  }
  // A SAMI source with classes A and B writes film.A.srt and film.B.srt instead of film.srt, so
  // the question must be about the names TargetFiles() gives.
  if (!MayReplace(TSubtitleConverter::TargetFiles(source, destination))) return;
  // Override cursors stack, so each set needs its restore: keep returns out from between the two,
  // and message boxes after the restore.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  QStringList written;
  const bool ok = m_converter.ConvertFile(source, destination, &error, &written);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    QzMessageBox(error);
    return;
  }
  setWindowTitle(UiText(kTransSection, "Text_Ok", QStringLiteral("ok")));
  // The end of a run, as the exports end theirs: the files written.
  QzMessageBox(UiText(kTransSection, "Text_FilesWritten", QStringLiteral("%1 files written."))
                   .arg(written.size()) +
               QStringLiteral("\n\n") + written.join(u'\n'));
}
