#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QSlider;
class QToolButton;
class QWidget;
class TMainStateStore;
class TRecentFileStore;

// The main window's state between runs as the window shows it: the twenty
// stored checks and tags of its commands, its normal rectangle, the language
// checks, the wave volume and the recent-file list. The items of commands
// not built yet are kept until they are. Main thread only.
class TMainWindowState {
 public:
  // What the state is read from and shown on.
  struct TParts {
    QWidget &window;
    TMainStateStore &store;
    QToolButton &repeatModeButton;
    QSlider &volumeBar;
    std::function<QAction *(const QString &)> action;
    // The bounds from before the maximised frame (invalid when there are none).
    std::function<QRect()> frameNormalBounds;
    // Puts the window in its maximised frame.
    std::function<void()> maximizeFrame;
  };
  explicit TMainWindowState(TParts parts);
  ~TMainWindowState();

  TMainStateStore &StateStore() { return m_parts.store; }
  // The recent-file list as stored between runs.
  TRecentFileStore &RecentFileStore() { return *m_recentFiles; }
  void SaveLoadMainFormState(bool save);
  // A window that closed maximised comes back maximised, once it shows.
  void RestoreMaximized();
  void SaveLoadRecentFiles(bool save);

 private:
  // The window's normal rectangle as it is stored (the one before maximizing).
  QRect StoredNormalBounds() const;
  // In the maximised frame, or in full screen entered from it.
  static bool Maximized();
  QList<int> ComItemValues() const;
  void SetComItemValues(const QList<int> &values);
  void PlaceStoredRect(const QRect &stored);

  TParts m_parts;
  std::unique_ptr<TRecentFileStore> m_recentFiles;
  QHash<QString, int> m_storedComValues;  // stored items of controls not built yet
  bool m_storedMaximized = false;
};
