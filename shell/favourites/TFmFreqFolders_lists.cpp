// The favourites and the file list of the favourite-folders pane.
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "shell/favourites/IFreqFoldersHost.h"
#include "shell/favourites/TFmFreqFolders.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Settings reads and writes never fail the pane: an unwritable settings file
// is logged and the favourites stay as shown.
template <typename F>
void withSettings(F &&f) {
  // With no settings path there is nothing to open, so the callback is skipped and callers carry
  // on with what is in memory.
  if (SetsUniIniFile.isEmpty()) return;
  try {
    TUnicIniFile ini(SetsUniIniFile);
    f(ini);
  } catch (const EIniFileException &e) {
    qWarning("%s", e.what());
  }
}

// The flags leave out Qt::ItemIsEditable, so cells cannot be typed into; the folder list adds its
// check box flag itself.
QTableWidgetItem *textItem(const QString &text) {
  auto *item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// Trailing slashes go first, since a path ending in one would give an empty name:
// "D:/Media/Films/" gives "Films". The size test keeps a lone "/", whose last part is empty.
QString lastPathPart(const QString &folder) {
  QString path = folder;
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path.mid(path.lastIndexOf('/') + 1);
}

}  // namespace

void TFmFreqFolders::writeDefaultsWhenMissing() {
  // Opening the settings creates a missing file empty.
  withSettings([](TUnicIniFile &ini) {
    if (!ini.SectionExists(TFavouriteFolders::kSection))
      TFavouriteFolders::WriteDefaultFolders(ini);
  });
}

// A missing value reads as off; when the settings cannot be opened the button keeps its state.
void TFmFreqFolders::readShortNameSwitch() {
  withSettings([&](TUnicIniFile &ini) {
    btnSmartFname->setChecked(ini.ReadBool("FmFreq", "btnSmartFname", false));
  });
}

void TFmFreqFolders::SaveLoadFolders(bool save) {
  withSettings([&](TUnicIniFile &ini) {
    if (save) {
      m_folders.Save(ini);
    } else {
      m_folders.Load(ini);
    }
  });
  // Runs outside the settings callback, so the table shows m_folders even when loading failed. The
  // combo box is not refilled here.
  if (!save) refreshFolderList();
}

void TFmFreqFolders::refreshFolderList() {
  // Filling cells makes the table signal changes. Blocking them keeps a rebuild from being taken
  // for a tick by the learner, which would save and come back here through selectFavourite.
  QSignalBlocker block(LvFd);
  LvFd->setRowCount(int(m_folders.Items.size()));
  for (int row = 0; row < m_folders.Items.size(); ++row) {
    const TFavourite &fav = m_folders.Items[row];
    auto *name = textItem(fav.Name);
    name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
    name->setCheckState(fav.Subfolders ? Qt::Checked : Qt::Unchecked);
    LvFd->setItem(row, 0, name);
    LvFd->setItem(row, 1, textItem(fav.Path));
  }
  if (m_folders.ItemIndex >= 0) LvFd->selectRow(m_folders.ItemIndex);
}

void TFmFreqFolders::refreshFolderBox() {
  // Clearing and adding entries moves the current index; unblocked, that could switch the
  // favourite halfway through the refill.
  QSignalBlocker block(CboX1);
  CboX1->clear();
  for (const TFavourite &fav : m_folders.Items) CboX1->addItem(fav.Name);
  CboX1->setCurrentIndex(m_folders.ItemIndex);
}

// Makes a favourite the chosen one in the model, the table and the box; an index out of range
// becomes -1, no choice. It neither lists files nor saves, so callers do what they need of these
// afterwards.
void TFmFreqFolders::selectFavourite(int index) {
  m_folders.ItemIndex = (index >= 0 && index < m_folders.Items.size()) ? index : -1;
  refreshFolderList();
  QSignalBlocker block(CboX1);
  CboX1->setCurrentIndex(m_folders.ItemIndex);
}

// The samples favourite is known by its name, and its folder is worked out on each call instead of
// taken from the stored path.
QString TFmFreqFolders::currentFolder() const {
  const int index = m_folders.ItemIndex;
  if (index < 0) return {};
  const TFavourite &fav = m_folders.Items[index];
  return TFavouriteFolders::IsSamples(fav.Name) ? TFavouriteFolders::SamplesFolder() : fav.Path;
}

void TFmFreqFolders::ListFolderFiles() {
  // The whole list is rebuilt under one update lock, not drawn row by row.
  setUpdatesEnabled(false);
  QStringList exts;
  if (m_host) {
    for (const QString &ext : m_host->MediaExtensions()) exts << ext.trimmed().toLower();
  }
  // Shortcuts are asked for whatever the host plays, and even without a host.
  exts << ".lnk";
  const int index = m_folders.ItemIndex;
  // The index test comes before the item access, so with no favourite chosen the call gets an
  // empty folder and no subfolders.
  m_files = ListMediaFiles(currentFolder(), index >= 0 && m_folders.Items[index].Subfolders, exts,
                           TCompanionRules::FromSharedSuffixLists());
  LvFile->clearContents();
  LvFile->setRowCount(int(m_files.size()));
  // Row numbers and m_files indexes must stay equal: playing, renaming and opening a folder all
  // use the table row as an index into m_files.
  for (int row = 0; row < m_files.size(); ++row) {
    const TFavouriteFile &file = m_files[row];
    for (int c = 0; c < kMarkColumns; ++c) {
      static const TLinkF::Mark kColumnMarks[kMarkColumns] = {
          TLinkF::English, TLinkF::Chinese, TLinkF::LyricOrImage, TLinkF::Note, TLinkF::Waveform};
      LvFile->setItem(row, c, textItem(file.Link.Marks[kColumnMarks[c]]));
    }
    LvFile->setItem(row, kNameColumn, textItem(file.Name));
    LvFile->setItem(row, kPathColumn, textItem(file.Path));
  }
  // A row played in the old list means nothing in the new one, so continuous play starts again
  // from no row. ApplyNameDisplay follows the fill because it uses the name cells without a null
  // test.
  m_lastPlayed = -1;
  ApplyNameDisplay();
  setUpdatesEnabled(true);
}

// Each name is shortened against the full name of the row above, the first against an empty one,
// so the result depends on row order. The texts come from m_files, not from the cells, so
// switching back restores full names.
void TFmFreqFolders::ApplyNameDisplay() {
  const bool shortNames = btnSmartFname->isChecked();
  QString previous;
  for (int row = 0; row < m_files.size(); ++row) {
    const QString &name = m_files[row].Name;
    LvFile->item(row, kNameColumn)
        ->setText(shortNames ? m_shortNames.Shorten(previous, name) : name);
    previous = name;
  }
}

// Going to the manager carries the box's choice into the table; coming back carries the table's
// row into the box.
void TFmFreqFolders::btnFdMgrClick() {
  const bool manage = btnFdMgr->isChecked();
  showManageCaption();
  btnSmartFname->setVisible(!manage);
  if (manage) {
    PgCtrl->setCurrentWidget(TabFolders);
    selectFavourite(CboX1->currentIndex());
    return;
  }
  PgCtrl->setCurrentWidget(TabFiles);
  const int row = LvFd->currentRow();
  if (row >= 0) m_folders.ItemIndex = row;
  // The box is refilled before the files are listed because favourites added or deleted in the
  // manager have not reached it yet.
  refreshFolderBox();
  ListFolderFiles();
}

void TFmFreqFolders::btnSmartFnameClick() {
  ApplyNameDisplay();
  withSettings([&](TUnicIniFile &ini) {
    ini.WriteBool("FmFreq", "btnSmartFname", btnSmartFname->isChecked());
  });
}

void TFmFreqFolders::btnFdNewClick() {
  const QString file = m_dialogs.ChooseFile ? m_dialogs.ChooseFile(this) : QString();
  if (!file.isEmpty()) AddFolder(file);
}

void TFmFreqFolders::AddFolder(const QString &fileOrFolder) {
  const QFileInfo info(fileOrFolder);
  // A file stands for the folder holding it, so "D:/Films/a.mkv" leads to "D:/Films". A path that
  // does not exist is treated as a file too.
  const QString folder = WithSlash(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
  // A known folder is selected without asking for a name or saving. While the manager is open,
  // listing waits until btnFdMgrClick leaves it.
  if (const int existing = m_folders.IndexOfPath(folder); existing >= 0) {
    selectFavourite(existing);
    if (!btnFdMgr->isChecked()) ListFolderFiles();
    return;
  }
  QString name = lastPathPart(folder);
  if (!m_dialogs.InputQuery ||
      !m_dialogs.InputQuery(this, QString(), QStringLiteral(" input an simple name."), name)) {
    return;
  }
  m_folders.Items.append({name, folder, false});
  // The new entry is last, so its index is the size less one: with three favourites before, it is
  // 3.
  selectFavourite(int(m_folders.Items.size()) - 1);
  if (!btnFdMgr->isChecked()) {
    refreshFolderBox();
    ListFolderFiles();
  }
  SaveLoadFolders(true);
}

void TFmFreqFolders::deleteFavourite(bool fromFileMenu) {
  // The file menu acts on the favourite whose files are shown, the folder menu on the table's
  // current row, which can differ.
  const int index = fromFileMenu ? m_folders.ItemIndex : LvFd->currentRow();
  if (index < 0 || index >= m_folders.Items.size()) return;
  if (QzMessageBoxEx("Are you sure to remove the Item?", kMbYes | kMbCancel, kDefNone) != kIdYes) {
    return;
  }
  m_folders.Items.removeAt(index);
  // After a removal the first favourite is chosen, whichever was deleted; with none left, -1 makes
  // the following listing empty.
  selectFavourite(m_folders.Items.isEmpty() ? -1 : 0);
  if (fromFileMenu) refreshFolderBox();
  ListFolderFiles();
  SaveLoadFolders(true);
}

void TFmFreqFolders::MuFdDelClick() { deleteFavourite(false); }

void TFmFreqFolders::MuFileRemoveClick() { deleteFavourite(true); }

void TFmFreqFolders::MuFdChangePathClick() {
  const int index = LvFd->currentRow();
  if (index < 0 || index >= m_folders.Items.size() || !m_dialogs.InputQuery) return;
  QString path = m_folders.Items[index].Path;
  if (!m_dialogs.InputQuery(this, QStringLiteral("Input Box"), QStringLiteral("  change path  "),
                            path)) {
    return;
  }
  m_folders.Items[index].Path = WithSlash(path.trimmed());
  // Only the table is brought up to date; the files of the new path are listed on leaving the
  // manager.
  selectFavourite(index);
  SaveLoadFolders(true);
}

void TFmFreqFolders::MuFdExplorerClick() {
  const int index = LvFd->currentRow();
  if (index >= 0 && m_dialogs.OpenFolder) m_dialogs.OpenFolder(m_folders.Items[index].Path);
}

void TFmFreqFolders::MuFileExplorerClick() {
  const int row = LvFile->currentRow();
  if (row >= 0 && row < m_files.size() && m_dialogs.OpenFolder) {
    // With subfolders on, this can be a folder below the favourite's own.
    m_dialogs.OpenFolder(FolderOf(m_files[row].Path));
  }
}

void TFmFreqFolders::MuFileSubfoldersClick() {
  const int index = m_folders.ItemIndex;
  if (index < 0) return;
  m_folders.Items[index].Subfolders = !m_folders.Items[index].Subfolders;
  // The folder list is rebuilt so that its check box agrees with the switch made from the file
  // menu.
  refreshFolderList();
  ListFolderFiles();
  SaveLoadFolders(true);  // saved at once, like the check box of the folder list
}

void TFmFreqFolders::CboX1Change(int index) {
  // Choosing the current favourite again does not scan its folder again.
  if (index < 0 || index == m_folders.ItemIndex) return;
  selectFavourite(index);
  ListFolderFiles();
}

void TFmFreqFolders::CboX1Click() { SaveLoadFolders(true); }

void TFmFreqFolders::LvFdItemChanged(int row, int column) {
  // Only column 0 carries the check box. Ticking a row also makes it the chosen favourite.
  if (column != 0 || row < 0 || row >= m_folders.Items.size()) return;
  m_folders.Items[row].Subfolders = LvFd->item(row, 0)->checkState() == Qt::Checked;
  selectFavourite(row);
  SaveLoadFolders(true);
}

void TFmFreqFolders::PlaySelected() {
  const int row = LvFile->currentRow();
  if (row < 0 || row >= m_files.size()) return;
  const QString &path = m_files[row].Path;
  // The file may have gone since the list was built. Returning here leaves m_lastPlayed alone, so
  // a failed play does not move the place continuous play goes on from.
  if (!QFileInfo(path).isFile()) {
    QzMessageBox("This file does not exists.  \r\n" + path);
    return;
  }
  m_lastPlayed = row;
  if (m_host) m_host->OpenFavouriteFile(path);
}

void TFmFreqFolders::StopContinuousPlay() { btnIsContPlayNext->setChecked(false); }

bool TFmFreqFolders::IsContinuousPlay() const { return btnIsContPlayNext->isChecked(); }

bool TFmFreqFolders::PlayNextIfContinuous() {
  if (!IsContinuousPlay()) return false;
  SelectNextFile();
  return true;
}

void TFmFreqFolders::SelectNextFile() {
  // The search goes from the last played row, not from the selected one, and tests the disk for
  // each candidate.
  const int row = NextPlayableRow(m_lastPlayed, int(m_files.size()),
                                  [this](int r) { return QFileInfo(m_files[r].Path).isFile(); });
  if (row < 0) return;
  LvFile->selectRow(row);
  // The current cell matters beyond the highlight: PlaySelected reads currentRow when the timer
  // fires.
  LvFile->setCurrentCell(row, kNameColumn);
  LvFile->setFocus();
  LvFile->scrollToItem(LvFile->item(row, kNameColumn));
  tmr_contPlayNext->start();
}

void TFmFreqFolders::tmr_contPlayNextTimer() {
  // Stopped first, so one start gives one play. What plays is the row current at this moment, even
  // if the learner moved it during the wait.
  tmr_contPlayNext->stop();
  PlaySelected();
}
