// The options window's lists: media extensions, subtitle suffixes, note
// extensions and search folders.
#include "shell/options/TFmOptions.h"

#include "foundation/QzMessageBox.h"
#include "foundation/TSubtitleSuffixLists.h"
#include "shell/options/IFileAssociations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Case is ignored, so ".SRT" finds ".srt". The first matching row is returned, and -1 means that
// no row has the text.
int indexOfText(const QListWidget *list, const QString &text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Adds `text` at the end and selects it unless the list has it already.
void addUnique(QListWidget *list, const QString &text) {
  // A duplicate leaves the rows, their order and the selection as they were.
  if (indexOfText(list, text) >= 0) return;
  list->addItem(text);
  // The Delete, Up and Down handlers act on the current row, so selecting the new row lets them
  // work on it at once.
  list->setCurrentRow(list->count() - 1);
}

void deleteSelected(QListWidget *list) {
  const int row = list->currentRow();
  // takeItem hands ownership to the caller, so the item has to be deleted here. Without a
  // selection the row is -1 and nothing happens.
  if (row >= 0) delete list->takeItem(row);
}

// Swaps the selected item with its neighbour; nothing at the ends.
void moveSelected(QListWidget *list, int step) {
  const int row = list->currentRow();
  const int to = row + step;
  // The test of row is needed beside the test of to: with no selection and step 1, -1 + 1 gives 0,
  // which would pass as a target.
  if (row < 0 || to < 0 || to >= list->count()) return;
  QListWidgetItem *item = list->takeItem(row);
  // Taking the item out shifts the rows below it up by one, yet the target still fits. Moving row
  // 1 of three down leaves two rows, and inserting at 2 puts the item last.
  list->insertItem(to, item);
  // takeItem moved the selection to another row; setting it again lets repeated clicks carry the
  // same item along.
  list->setCurrentRow(to);
}

// The text of an entry box as a suffix; the box shows it with its dot.
QString takeSuffix(QLineEdit *box) {
  // An empty result tells the callers to add nothing, and the box then keeps what was typed.
  const QString suffix = NormalizeSuffix(box->text());
  if (!suffix.isEmpty() && suffix != box->text()) box->setText(suffix);
  return suffix;
}

}  // namespace

QStringList TFmOptions::ItemTexts(const QListWidget *list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
  return texts;
}

// The shared lists hold copies of the row texts, so each handler that changes a suffix list has to
// call this after its edit. Row order is copied too, which is why moves count as edits.
void TFmOptions::SyncSuffixLists() {
  TSubtitleSuffixLists &lists = TSubtitleSuffixLists::Shared();
  lists.lbSrtEng = ItemTexts(lbSrtEng);
  lists.lbSrtChi = ItemTexts(lbSrtChi);
  lists.LbxNoteExt = ItemTexts(LbxNoteExt);
  lists.cbxEngSrtPrior = cbxEngSrtPrior->isChecked();
}

// Subtitle suffixes: a button whose name holds "Eng" works on the English list.

QListWidget *TFmOptions::SuffixListOf(QObject *button) const {
  // A null sender falls through to the Chinese list.
  return button && button->objectName().contains(QLatin1String("Eng")) ? lbSrtEng : lbSrtChi;
}

void TFmOptions::AddSuffix(QListWidget *list, QLineEdit *box) {
  const QString suffix = takeSuffix(box);
  if (suffix.isEmpty()) return;
  addUnique(list, suffix);
  SyncSuffixLists();
}

void TFmOptions::btnAddSrtEngClick() {
  QListWidget *list = SuffixListOf(sender());
  // The box is picked from the list already chosen, so the two belong to the same language.
  AddSuffix(list, list == lbSrtEng ? edsrtEng : edsrtChi);
}

void TFmOptions::btndelSrtEngClick() {
  deleteSelected(SuffixListOf(sender()));
  SyncSuffixLists();
}

void TFmOptions::btnUpSrtEngClick() {
  moveSelected(SuffixListOf(sender()), -1);
  SyncSuffixLists();
}

void TFmOptions::btnDownSrtEngClick() {
  moveSelected(SuffixListOf(sender()), 1);
  SyncSuffixLists();
}

// Note extensions: ".note.rtf" is the default and stays.

void TFmOptions::btnAddNoteExtClick() { AddSuffix(LbxNoteExt, edNoteExt); }

void TFmOptions::btnDelNoteExtClick() {
  QListWidgetItem *item = LbxNoteExt->currentItem();
  if (!item) return;
  // Case is ignored here as in addUnique, so an entry spelled ".Note.RTF" is refused as well.
  if (item->text().compare(QLatin1String(".note.rtf"), Qt::CaseInsensitive) == 0) {
    QzMessageBox(QStringLiteral("  \".note.rtf\"  is default ext name and can not be delete."));
    return;
  }
  deleteSelected(LbxNoteExt);
  SyncSuffixLists();
}

void TFmOptions::btnUpNoteExtClick() {
  moveSelected(LbxNoteExt, -1);
  SyncSuffixLists();
}

void TFmOptions::btnDownNoteExtClick() {
  moveSelected(LbxNoteExt, 1);
  SyncSuffixLists();
}

// Search folders.

void TFmOptions::btndirAdd_noteClick() {
  QString folder = edDir_Note->text().trimmed();
  if (folder.isEmpty()) return;
  // Ending the folder with a separator makes "D:/notes" and "D:/notes/" the same text, so
  // addUnique sees the second as a duplicate.
  if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
  edDir_Note->setText(folder);
  QDir().mkpath(folder);
  AddSearchFolder(folder);
}

void TFmOptions::AddSearchFolder(const QString &folder) { addUnique(LbShPath, folder); }

void TFmOptions::btndirDel_noteClick() { deleteSelected(LbShPath); }
void TFmOptions::btnLbUp_noteClick() { moveSelected(LbShPath, -1); }
void TFmOptions::btnLbDown_noteClick() { moveSelected(LbShPath, 1); }

// Media extensions.

void TFmOptions::SetCheckList(QListWidget *list, const TCheckListValue &value) {
  // clear and setCheckState would otherwise send change signals while the list is half filled.
  const QSignalBlocker block(list);
  list->clear();
  for (int i = 0; i < value.Items.size(); ++i) {
    auto *item = new QListWidgetItem(value.Items[i], list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Items decides the number of rows. With three items and two flags, the third row starts
    // unchecked.
    item->setCheckState(i < value.Checked.size() && value.Checked[i] ? Qt::Checked : Qt::Unchecked);
  }
}

TCheckListValue TFmOptions::CheckListOf(const QListWidget *list) const {
  TCheckListValue value;
  for (int i = 0; i < list->count(); ++i) {
    value.Items.append(list->item(i)->text());
    value.Checked.append(list->item(i)->checkState() == Qt::Checked);
  }
  return value;
}

// Reads both widgets afresh, so it has to run after every change of rows or check marks.
// AddMediaExtension and the association refresh rely on the results.
void TFmOptions::RebuildExtensionLists() {
  const TCheckListValue video = CheckListOf(lbVideoExt);
  const TCheckListValue audio = CheckListOf(lbAudioExt);
  m_videoExts = RebuildExtensionList(video.Items, video.Checked);
  m_audioExts = RebuildExtensionList(audio.Items, audio.Checked);
}

void TFmOptions::AddMediaExtension(QListWidget *list, QLineEdit *box, const TMediaExtList &exts) {
  const QString ext = takeSuffix(box);
  if (ext.isEmpty()) return;
  QCoreApplication::processEvents();
  // Comparing rows alone is not enough, since one row can hold several extensions: ".divx" does
  // not equal ".avi;.divx".
  if (ContainsExtension(exts, ext.toLower()) || indexOfText(list, ext) >= 0) {
    QzMessageBox(QStringLiteral("already in the list!"));
    return;
  }
  auto *item = new QListWidgetItem(ext, list);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  list->setCurrentItem(item);
  RebuildExtensionLists();
}

void TFmOptions::btnAddVedioClick() {
  // One slot serves both buttons; a sender other than btnAddAudio counts as the video button.
  if (sender() == btnAddAudio)
    AddMediaExtension(lbAudioExt, edAudioExt, m_audioExts);
  else
    AddMediaExtension(lbVideoExt, edVideoExt, m_videoExts);
}

void TFmOptions::btnDelVedioClick() {
  deleteSelected(sender() == btnDelAudio ? lbAudioExt : lbVideoExt);
  RebuildExtensionLists();
}

// A click copies the item into the entry box; check marks may have changed.
void TFmOptions::lbVideoExtClick() {
  auto *list = qobject_cast<QListWidget *>(sender());
  if (list && list->currentItem())
    (list == lbAudioExt ? edAudioExt : edVideoExt)->setText(list->currentItem()->text());
  RebuildExtensionLists();
}

// "Select all" gives every item the box's own state.
void TFmOptions::ckbAudio_selAllClick() {
  auto *box = qobject_cast<QCheckBox *>(sender());
  if (!box) return;
  QListWidget *list = box == ckbAudio_selAll ? lbAudioExt : lbVideoExt;
  {
    // Blocking the signals avoids one change notice per row; the rebuild below runs once, after
    // the block ends.
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i)
      list->item(i)->setCheckState(box->isChecked() ? Qt::Checked : Qt::Unchecked);
  }
  RebuildExtensionLists();
}

void TFmOptions::Btn_fileAssoci_refreshClick() {
  // The rebuild comes first so that the associations are applied from the check marks as they
  // stand now.
  RebuildExtensionLists();
  if (m_links.Associations) m_links.Associations->ApplyAssociations(m_videoExts, m_audioExts);
}
