#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>

#include <functional>

class IStudyWindow;
class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TFmSrtBar;
class THotkeysInfo;
class TStudyWindowRegistry;
class Tmp_base;
struct THotkeyActionRow;
struct TStudyHotkey;

// What the hot keys reach: the window that must be active for the editing
// keys, the key table, the study windows, the action list and menus, the
// transport's buttons, the subtitle bar and the player. Objects made later than
// the dispatcher are asked for when a key comes.
struct THotkeyTargets {
  QWidget *window;
  TStudyWindowRegistry &study;
  std::function<const THotkeysInfo *()> keys;  // null before the table exists
  std::function<QAction *(const QString &)> action;
  std::function<QMenu *(const QString &)> menu;
  std::function<QAction *()> barAction;  // the subtitle bar's own command of its key
  std::function<TFmSrtBar *()> bar;
  std::function<Tmp_base *()> player;
  QToolButton *rewind;
  QToolButton *forward;
  QToolButton *play;
  std::function<bool()> hasPlayerWindow;
  std::function<void()> playerFullScreen;
  std::function<void(quint8)> enterAbMode;  // the A-B repeat mode, its action checked
};

// The hot keys of the program: the table of keys that run an action of the
// main window or of the subtitle bar, the keys with steps of their own (the
// transport, the A-B modes, help), and the study windows' keys through their
// registry; where each key is allowed (its area, the focus, the hot-key
// dialog open). Main thread only.
class THotkeyDispatcher {
 public:
  explicit THotkeyDispatcher(THotkeyTargets targets);

  // Hot-key id of a key event (any keyboard layout); -1 when none.
  qint32 IdOfShortcut(QKeyCombination key, quint32 nativeScanCode) const;
  // Runs the command of a hot-key id: 1 when an editing key was taken (the key
  // then reaches no control), else 0.
  qint32 HotKeyPress(qint32 id);
  // Whether HotKeyPress(id) would take the key, asked on its press.
  bool TakesKeyPress(qint32 id);
  // Whether the key's command does something in this program now (the key
  // table page lists only those).
  bool HotkeyHasCommand(qint32 k);
  // The hot-key table ids whose commands it runs itself: its action rows and
  // its own steps (the study windows' keys are theirs). Each needs its row in
  // the shipped tables, or no learner ever gets a key for it.
  static QList<qint32> OwnCommandIds();

 private:
  bool HotkeyAllowed(qint32 id, qint32 &result);
  void RunHotkeyAction(QAction *action, IStudyWindow *panelWindow, qint32 id, qint32 &result);
  void RunHotkeyRow(const THotkeyActionRow &row, qint32 id, qint32 &result);
  void RunStudyHotkey(const TStudyHotkey &key, IStudyWindow &window, qint32 id, qint32 &result);
  void RunHotkeyCommand(qint32 k, qint32 id, qint32 &result);
  void AbKeyPress(quint8 mode, qint32 id, qint32 &result);
  QAction *HotkeyAction(const THotkeyActionRow &row);

  THotkeyTargets m_t;
};
