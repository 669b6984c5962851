#pragma once

#include "shell/study/IStudyWindow.h"

#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QObject;
class QWidget;

// The study windows that joined the main window, in the order they
// registered, and the links the program keeps for the run. It connects the
// commands of each registered window to the main window's actions and enables
// them by their rules, answers who is registered and sends each lifecycle
// event to every registered window. A command belongs to the newest
// registered window that has it; a window leaving disconnects its commands
// (one running meanwhile finishes). Main thread only.
class TStudyWindowRegistry {
 public:
  using ActionOf = std::function<QAction *(const QString &)>;
  // `context` owns the connections; `action` finds an action of the list.
  TStudyWindowRegistry(QObject &context, ActionOf action);
  ~TStudyWindowRegistry();

  // Keeps a link for the run; FreeAll frees the kept links newest first.
  void Adopt(std::unique_ptr<IStudyWindow> link);
  void FreeAll();

  // Registering again changes nothing; unregistering a window that is not
  // registered changes nothing.
  void Register(IStudyWindow &window);
  void Unregister(IStudyWindow &window);
  bool Registered(const IStudyWindow &window) const;
  QList<IStudyWindow *> Windows() const;
  // The newest registered window that is a T; null: none.
  template <class T>
  T *Find() const {
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it)
      if (T *found = dynamic_cast<T *>(it->window)) return found;
    return nullptr;
  }

  // Re-applies the rules of every study command (a command no registered
  // window has is disabled).
  void Refresh();
  // Re-applies the rules of the study commands that have one, whose state
  // changes as a medium opens; a command without a rule keeps its state.
  void ApplyRules();
  // Whether the action is a study command that no registered window has now.
  bool CommandWaits(const QString &name) const;
  // Shows the study commands that the interface mode shows and hides the
  // others, by their rows; a window that registers later follows that mode.
  void ShowCommandsOfProgType(quint8 mode);

  // A hot key with a step of its own, its window's; null: none.
  const TStudyHotkey *Hotkey(qint32 k, IStudyWindow **owner = nullptr) const;
  // A window's own action by name, and the window; null: none.
  QAction *OwnAction(const char *name, IStudyWindow **owner = nullptr) const;
  // The registered window whose key panel holds `focus`; null: none.
  IStudyWindow *KeyPanelOwner(const QWidget *focus) const;
  IDockedPane *LayoutPane(LayoutMember member) const;
  bool AnyBusy() const;
  bool AnyDrivesRepeat() const;
  // Every window applies its pending edit; false as soon as one is cancelled.
  bool ConfirmPendingEdits() const;
  // Every window lets the program close; false as soon as one does not.
  bool QueryClose() const;

  // Sends an event to every registered window, oldest first. A window that
  // leaves during the event gets no more of it.
  template <class... P, class... A>
  void Send(void (IStudyWindow::*event)(P...), A &&...args) {
    for (IStudyWindow *window : Windows())
      if (Registered(*window)) (window->*event)(args...);
  }

 private:
  struct TEntry {
    IStudyWindow *window;
    QList<TStudyCommand> commands;
    QList<TStudyHotkey> hotkeys;
    QList<QMetaObject::Connection> connections;
  };
  const TEntry *EntryOf(const IStudyWindow &window) const;
  // The newest registered window's row of that command; null: none.
  const TStudyCommand *OwnerCommand(const QString &name, const IStudyWindow **owner) const;
  void Apply(const QString &name);
  void ApplyShown(const QString &name);
  void Connect(TEntry &entry);

  QObject &m_context;
  ActionOf m_action;
  std::vector<TEntry> m_entries;
  QSet<QString> m_known;             // every command a window ever brought
  std::optional<quint8> m_progType;  // the mode last shown
  std::vector<std::unique_ptr<IStudyWindow>> m_links;
};
