/*
 * Lets the user pick what a document is compared with and hands the pick to the host. The
 * constructor leaves the list and the box empty, so Refresh has to run first: it fills both from
 * the host and clears the box's modified flag, which accept later reads to tell the user's own
 * text from the prefilled block. The list entries and m_paths run in step, so a list index is also
 * a path index.
 */
#include "tools/doccomp/TFmtool_docCompare_SetSrc.h"

#include "foundation/ProgType.h"
#include "foundation/QzMessageBox.h"
#include "subtitles/TsubTAllFFnames.h"
#include "tools/doccomp/IDocCompareHost.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

const QString TFmtool_docCompare_SetSrc::kNothingInBox =
    QStringLiteral("There is nothing in the box!");
const QString TFmtool_docCompare_SetSrc::kPasteScript =
    QStringLiteral("Please paste your script in the box!");

namespace {

bool subtitleChoiceMode(int mode) { return (mode >= 2 && mode <= 4) || mode == 6 || mode == 7; }

// Tabs count as content; an empty text passes as blank.
bool onlyBlanksAndBreaks(const QString &text) {
  for (QChar c : text)
    if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) return false;
  return true;
}

}  // namespace

TFmtool_docCompare_SetSrc::TFmtool_docCompare_SetSrc(IDocCompareHost &host, QWidget *parent)
    : QDialog(parent),
      rdo_SrtH(new QRadioButton(QStringLiteral("Subtitle"), this)),
      cbx_SrtH(new QComboBox(this)),
      rdo_paste(new QRadioButton(QStringLiteral("Pasted text"), this)),
      rh_Paste(new QPlainTextEdit(this)),
      m_host(host),
      m_files(new TsubTAllFFnames(this)) {
  setObjectName(QStringLiteral("Fmtool_docCompare_SetSrc"));
  setWindowTitle(QStringLiteral("Model text"));
  rdo_SrtH->setObjectName(QStringLiteral("rdo_SrtH"));
  cbx_SrtH->setObjectName(QStringLiteral("cbx_SrtH"));
  rdo_paste->setObjectName(QStringLiteral("rdo_paste"));
  rh_Paste->setObjectName(QStringLiteral("rh_Paste"));
  auto *group = new QButtonGroup(this);
  group->addButton(rdo_SrtH);
  group->addButton(rdo_paste);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto *subtitle = new QHBoxLayout;
  subtitle->addWidget(rdo_SrtH);
  subtitle->addWidget(cbx_SrtH, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(subtitle);
  layout->addWidget(rdo_paste);
  layout->addWidget(rh_Paste, 1);
  layout->addWidget(buttons);
  resize(480, 360);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFmtool_docCompare_SetSrc::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // activated comes only from the user's own pick, so filling the list in Refresh doesn't switch
  // the choice.
  connect(cbx_SrtH, &QComboBox::activated, this, [this] { rdo_SrtH->setChecked(true); });
  connect(rh_Paste, &QPlainTextEdit::textChanged, this, [this] {
    if (rh_Paste->document()->isModified()) rdo_paste->setChecked(true);
  });
}

void TFmtool_docCompare_SetSrc::Refresh() {
  m_files->SetMediaFile(m_host.MediaFileName(), false);
  const int main = m_files->IndexOfMain(), preferred = m_files->IndexOfAux1();
  cbx_SrtH->clear();
  m_paths.clear();
  int preferredEntry = -1;
  for (int i = 0; i < m_files->Paths.size(); ++i) {
    // Skipping the main file shifts the later entries: with main at 0 and the preferred file at 2,
    // preferredEntry becomes 1.
    if (i == main) continue;
    if (i == preferred) preferredEntry = int(m_paths.size());
    m_paths << m_files->Paths[i];
    cbx_SrtH->addItem(m_files->Names[i]);
  }
  const TDocCompareLook look = m_host.DictationLook();
  rh_Paste->setFont(look.Font);
  rh_Paste->setPlainText(m_host.NoteMarkedBlockText());
  // The prefilled block counts as untouched, so accept refuses it until the user edits the box.
  rh_Paste->document()->setModified(false);
  const bool subtitles = !m_paths.isEmpty();
  for (QWidget *w : {static_cast<QWidget *>(rdo_SrtH), static_cast<QWidget *>(cbx_SrtH)})
    w->setVisible(subtitles && subtitleChoiceMode(CurrentProgType));
  // Paste is the fallback; the subtitle choice replaces it only when the stored source is a
  // subtitle and the list has entries.
  rdo_paste->setChecked(true);
  if (m_host.CompareSourceKind() != IDocCompareHost::kSourceSubtitle || !subtitles) return;
  int entry = -1;
  for (int i = 0; i < m_paths.size() && entry < 0; ++i)
    if (m_paths[i].compare(m_host.CompareSourceFile(), Qt::CaseInsensitive) == 0) entry = i;
  // A stored file no longer listed gives way to the preferred entry, or to the first when that is
  // -1 as well.
  cbx_SrtH->setCurrentIndex(entry >= 0 ? entry : qMax(preferredEntry, 0));
  rdo_SrtH->setChecked(true);
}

void TFmtool_docCompare_SetSrc::accept() {
  // An empty list has index -1 and falls through to the pasted text, which keeps -1 from indexing
  // m_paths.
  if (rdo_SrtH->isChecked() && cbx_SrtH->currentIndex() >= 0) {
    m_host.SetCompareSource(IDocCompareHost::kSourceSubtitle, m_paths[cbx_SrtH->currentIndex()]);
    QDialog::accept();
    return;
  }
  const QString text = rh_Paste->toPlainText();
  // Refusing leaves the dialog open: an untouched box asks for a paste, an edited but blank one
  // reports nothing in it.
  if (!rh_Paste->document()->isModified() || onlyBlanksAndBreaks(text)) {
    QzMessageBox(rh_Paste->document()->isModified() ? kNothingInBox : kPasteScript);
    return;
  }
  m_host.SetCompareSource(IDocCompareHost::kSourceNote, QString());
  m_host.SetNoteMarkedBlock(text);
  QDialog::accept();
}
