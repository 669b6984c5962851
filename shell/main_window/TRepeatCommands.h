#pragma once

#include <QObject>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QString;
class TRepHandle;
class TSubManager;
class Tmp_base;

// The repeat commands of the menus and the control panel: the repeat modes,
// the sentence repeat counts, skipping gaps without a sentence, the pause at a
// loop's end and the pause length box, all run by the repeat handler. It keeps
// the mode the first medium of the run enters. Main thread only.
class TRepeatCommands : public QObject {
 public:
  struct TParts {
    Tmp_base &player;
    TRepHandle &repeat;
    std::function<QAction *(const QString &)> action;  // the window's action of that name
    QMenu *countMenu;                                  // the sentence repeat counts
    QComboBox *pauseBox;                               // the pause between repeats
    std::function<quint8()> progType;                  // the interface mode, as the open sees it
    const TSubManager &subtitles;
  };
  explicit TRepeatCommands(TParts parts);

  // Once every form exists: the commands run, the stored count is applied and
  // normal play entered; `storedMode` is the mode the first medium enters.
  void ConnectRepeatHandlers();
  void RestoreRepeatCount(quint8 storedMode);
  // After an open: the first file of the run enters the stored mode; later
  // ones keep the mode unless it needs a subtitle they lack.
  void RestoreRepeatModeAfterOpen();
  void enterRepMode(quint8 mode, bool reset);

 private:
  QAction *Action(const char *name) const;
  void RunModeAction(const char *name);

  TParts m_parts;
  quint8 m_modeToRestore = 0;
};
