/*
 * Keeps the list of study windows in the order they registered and lets that order decide who
 * answers for a command, hot key, action or layout pane: the newest window that has it wins.
 * Registering copies a window's commands and hot keys into an entry, connects the commands to the
 * actions and sets their state; unregistering undoes this and gives each command back to an older
 * window that has it, or disables it. Names of commands stay known after their window has left, so
 * later refreshes still cover them. Entries live in a vector, so pointers into them hold only
 * until a window joins or leaves.
 */
#include "shell/study/TStudyWindowRegistry.h"

#include <QAction>
#include <QWidget>

#include <algorithm>

TStudyWindowRegistry::TStudyWindowRegistry(QObject &context, ActionOf action)
    : m_context(context), m_action(std::move(action)) {}

// The links are freed here, while the entries and the action lookup still exist, because their
// destructors call back into Unregister.
TStudyWindowRegistry::~TStudyWindowRegistry() { FreeAll(); }

// Only ownership is taken; a link enters the list of windows by its own call to Register.
void TStudyWindowRegistry::Adopt(std::unique_ptr<IStudyWindow> link) {
  m_links.push_back(std::move(link));
}

// Each link unregisters its window while the actions still exist.
void TStudyWindowRegistry::FreeAll() {
  while (!m_links.empty()) m_links.pop_back();
}

void TStudyWindowRegistry::Register(IStudyWindow &window) {
  // A second entry would connect the same commands again and run each of them twice per trigger.
  if (EntryOf(window)) return;
  // Commands and hot keys are asked for once and copied, so a window whose set changes must
  // unregister and register again.
  m_entries.push_back({&window, window.Commands(), window.Hotkeys(), {}});
  // This reference holds only while m_entries does not grow, so no rule run by Apply below may
  // register another window.
  TEntry &entry = m_entries.back();
  Connect(entry);
  for (const TStudyCommand &command : entry.commands) {
    m_known.insert(QLatin1String(command.action));
    Apply(QLatin1String(command.action));
    ApplyShown(QLatin1String(command.action));
  }
}

void TStudyWindowRegistry::Unregister(IStudyWindow &window) {
  const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&window](const TEntry &entry) { return entry.window == &window; });
  if (it == m_entries.end()) return;
  for (const QMetaObject::Connection &connection : it->connections) QObject::disconnect(connection);
  // The commands are copied because erase destroys the entry. Apply must run after the erase, or
  // OwnerCommand would still find the leaving window and keep its commands enabled.
  const QList<TStudyCommand> commands = it->commands;
  m_entries.erase(it);
  for (const TStudyCommand &command : commands) {
    Apply(QLatin1String(command.action));
    ApplyShown(QLatin1String(command.action));
  }
}

bool TStudyWindowRegistry::Registered(const IStudyWindow &window) const {
  return EntryOf(window) != nullptr;
}

QList<IStudyWindow *> TStudyWindowRegistry::Windows() const {
  QList<IStudyWindow *> windows;
  for (const TEntry &entry : m_entries) windows.append(entry.window);
  return windows;
}

const TStudyWindowRegistry::TEntry *TStudyWindowRegistry::EntryOf(
    const IStudyWindow &window) const {
  for (const TEntry &entry : m_entries)
    if (entry.window == &window) return &entry;
  return nullptr;
}

// The handler asks on each run whether its window still has the command: a
// newer window that has it takes it over.
void TStudyWindowRegistry::Connect(TEntry &entry) {
  IStudyWindow *window = entry.window;
  for (const TStudyCommand &command : entry.commands) {
    QAction *action = m_action(QLatin1String(command.action));
    Q_ASSERT_X(action, "TStudyWindowRegistry", command.action);
    if (!action) continue;
    const QString name = QLatin1String(command.action);
    // The handler captures the window, the name and a copy of the step, not the entry, which moves
    // when the vector changes. When windows A and B, registered in that order, both have a
    // command, both handlers run on a trigger but only B's passes the owner test; after B leaves,
    // A's does.
    entry.connections.append(QObject::connect(action, &QAction::triggered, &m_context,
                                              [this, window, name, run = command.run] {
                                                const IStudyWindow *owner = nullptr;
                                                if (OwnerCommand(name, &owner) && owner == window)
                                                  run();
                                              }));
  }
}

const TStudyCommand *TStudyWindowRegistry::OwnerCommand(const QString &name,
                                                        const IStudyWindow **owner) const {
  for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it)
    for (const TStudyCommand &command : it->commands)
      if (name == QLatin1String(command.action)) {
        if (owner) *owner = it->window;
        return &command;
      }
  return nullptr;
}

void TStudyWindowRegistry::Apply(const QString &name) {
  QAction *action = m_action(name);
  if (!action) return;
  const TStudyCommand *command = OwnerCommand(name, nullptr);
  // Without an owner the action is disabled, with an owner but no rule it is enabled, and
  // otherwise the rule decides.
  action->setEnabled(command && (!command->when || command->when()));
}

// A command no registered window has keeps the visibility it had.
void TStudyWindowRegistry::ApplyShown(const QString &name) {
  if (!m_progType) return;
  const TStudyCommand *command = OwnerCommand(name, nullptr);
  QAction *action = m_action(name);
  if (!command || !command->shownIn || !action) return;
  // Bit n of the mask stands for mode n. With a mask of 8, mode 3 gives 8 >> 3 = 1 and shows the
  // command, while mode 2 gives 8 >> 2 = 2, whose lowest bit is 0, and hides it. Modes from 8 up
  // hide it whatever the mask.
  action->setVisible(*m_progType < 8 && (*command->shownIn >> *m_progType) & 1);
}

void TStudyWindowRegistry::ShowCommandsOfProgType(quint8 mode) {
  // Stored before the loop because ApplyShown reads it, and kept for windows that register later.
  m_progType = mode;
  for (const QString &name : m_known) ApplyShown(name);
}

void TStudyWindowRegistry::Refresh() {
  for (const QString &name : m_known) Apply(name);
}

void TStudyWindowRegistry::ApplyRules() {
  for (const QString &name : m_known) {
    const TStudyCommand *command = OwnerCommand(name, nullptr);
    // Calling Apply for a command without a rule would enable it and override a state set
    // elsewhere.
    if (command && command->when) Apply(name);
  }
}

bool TStudyWindowRegistry::CommandWaits(const QString &name) const {
  // A name that no window ever brought gives false, so ordinary actions are not taken for waiting
  // ones.
  return m_known.contains(name) && !OwnerCommand(name, nullptr);
}

const TStudyHotkey *TStudyWindowRegistry::Hotkey(qint32 k, IStudyWindow **owner) const {
  for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it)
    for (const TStudyHotkey &hotkey : it->hotkeys)
      if (hotkey.k == k) {
        if (owner) *owner = it->window;
        return &hotkey;
      }
  return nullptr;
}

QAction *TStudyWindowRegistry::OwnAction(const char *name, IStudyWindow **owner) const {
  for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it)
    if (QAction *action = it->window->OwnAction(name)) {
      if (owner) *owner = it->window;
      return action;
    }
  return nullptr;
}

IStudyWindow *TStudyWindowRegistry::KeyPanelOwner(const QWidget *focus) const {
  if (!focus) return nullptr;
  for (const TEntry &entry : m_entries) {
    const QWidget *panel = entry.window->KeyPanel();
    // isAncestorOf is false for the widget itself, so a panel that has the focus directly needs
    // its own test.
    if (panel && (panel == focus || panel->isAncestorOf(focus))) return entry.window;
  }
  return nullptr;
}

IDockedPane *TStudyWindowRegistry::LayoutPane(LayoutMember member) const {
  for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it)
    if (IDockedPane *pane = it->window->LayoutPane(member)) return pane;
  return nullptr;
}

bool TStudyWindowRegistry::AnyBusy() const {
  for (IStudyWindow *window : Windows())
    if (window->Busy()) return true;
  return false;
}

bool TStudyWindowRegistry::AnyDrivesRepeat() const {
  for (IStudyWindow *window : Windows())
    if (window->DrivesRepeat()) return true;
  return false;
}

bool TStudyWindowRegistry::ConfirmPendingEdits() const {
  // Windows() is a copy, so a window may leave while another asks the user. Registered compares
  // addresses only, which keeps a departed window from being called. Edits applied before a
  // refusal stay applied.
  for (IStudyWindow *window : Windows())
    if (Registered(*window) && !window->ConfirmPendingEdit()) return false;
  return true;
}

bool TStudyWindowRegistry::QueryClose() const {
  // Windows that leave during the questions are skipped, as in ConfirmPendingEdits, and those
  // after the first refusal are not asked.
  for (IStudyWindow *window : Windows())
    if (Registered(*window) && !window->QueryClose()) return false;
  return true;
}
