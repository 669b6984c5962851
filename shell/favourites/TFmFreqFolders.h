#pragma once

#include "shell/favourites/FavouriteFiles.h"
#include "shell/favourites/TFavouriteFolders.h"
#include "shell/favourites/TFreqFoldersDialogs.h"
#include "shell/favourites/TRemoveBEText.h"

#include <QWidget>

class IFreqFoldersHost;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QToolButton;

// The favourite-folders pane, docked left in the main window: favourite
// folders with short names and a subfolder switch, and for the chosen one its
// media files with marks for the companion files beside each (English and
// Chinese subtitles, lyric or image subtitles, notes, waveforms). A file plays
// on a double click, Enter or the play menu; continuous play opens the next
// file when one ends. Favourites live in "sets_uni.ini". Main thread only.
class TFmFreqFolders : public QWidget {
  Q_OBJECT

 public:
  explicit TFmFreqFolders(IFreqFoldersHost *host, QWidget *parent = nullptr,
                          TFreqFoldersDialogs dialogs = TFreqFoldersDialogs::Standard());

  // Once, after the main window docked the pane: reads the switch and the
  // favourites (a missing section gets the default favourite), lists files.
  void Init();
  void StopContinuousPlay();
  bool IsContinuousPlay() const;
  // With continuous play on: selects the next playable file, plays it shortly
  // after, and answers true; else false.
  bool PlayNextIfContinuous();

  // A folder, or a file standing for its folder, becomes a favourite under a
  // short name asked from the learner; a folder already listed is selected.
  void AddFolder(const QString &fileOrFolder);
  void SaveLoadFolders(bool save);
  void ListFolderFiles();
  void ApplyNameDisplay();
  void SelectNextFile();
  void PlaySelected();

  const TFavouriteFolders &Favourites() const { return m_folders; }
  const QList<TFavouriteFile> &Files() const { return m_files; }
  int LastPlayed() const { return m_lastPlayed; }

  // Handlers.
  void btnFdNewClick();
  void btnFdMgrClick();
  void btnSmartFnameClick();
  void btnCloseClick();
  void MuFdDelClick();
  void MuFileRemoveClick();
  void MuFdChangePathClick();
  void MuFdExplorerClick();
  void MuFileExplorerClick();
  void MuFileSubfoldersClick();
  void CboX1Change(int index);
  void CboX1Click();
  void LvFdItemChanged(int row, int column);
  void LvFileMouseMove(const QPoint &pos);
  void tmr_contPlayNextTimer();

  QToolButton *btnFdMgr, *btnFdNew, *btnSmartFname, *btnIsContPlayNext, *btnClose;
  QStackedWidget *PgCtrl;
  QWidget *TabFiles, *TabFolders;
  QComboBox *CboX1;
  QTableWidget *LvFile, *LvFd;
  QLabel *LbHint;
  QMenu *PopFd, *PopFile;
  QAction *MuFdNew, *MuFdDel, *MuFdChangePath, *MuFdExplorer;
  QAction *MuFilePlay, *MuFileRemove, *MuFileSubfolders, *MuFileExplorer;
  QTimer *tmr_contPlayNext;

  static constexpr int kMarkColumns = 5;
  static constexpr int kNameColumn = 5;
  static constexpr int kPathColumn = 6;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

 private:
  void writeDefaultsWhenMissing();
  void readShortNameSwitch();
  void createControls();
  void createMenus();
  void layOut();
  void connectHandlers();
  void showManageCaption();
  void refreshFolderList();
  void refreshFolderBox();
  void selectFavourite(int index);
  void deleteFavourite(bool fromFileMenu);
  QString currentFolder() const;

  IFreqFoldersHost *m_host;
  TFreqFoldersDialogs m_dialogs;
  TFavouriteFolders m_folders;
  QList<TFavouriteFile> m_files;
  TRemoveBEText m_shortNames;
  QString m_manageCaptions;  // "manage\files": the button shows one half
  int m_lastPlayed = -1;
  bool m_filling = false;
};
