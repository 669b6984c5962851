#pragma once

#include <QString>

class DvdNavigator;
class IDvdWindow;
class TPlayerClock;

// What the DVD adapter and the DVD menu actions work on: opening and stopping
// the disc, its bookmark (user folder + "fileOpts/dvdbmk/" + disc id + ".mrk"),
// the video window's place and a smoothed position. Times are ms. Main thread.
class DvdController {
 public:
  // The bookmark is saved, but not restored when a disc opens.
  static constexpr bool DvdRestoreOnOpen = false;

  DvdController(DvdNavigator &navigator, IDvdWindow &window, TPlayerClock &clock,
                const QString &userFolder);

  // Runs an active graph forwards; otherwise renders the disc at path (empty:
  // the default drive) and reports what failed. The caption says "opened" when
  // the graph plays.
  void OpenDvdGraph(const QString &path);
  void DvdOpen();
  void DvdStop();
  void DvdBookmarkSaveLoad(bool save);
  QString BookmarkFolder() const;
  void DvdShowVideoWindow(bool hide);
  // The navigator's time moves on in steps; between them the position runs on
  // with the tick count.
  qint32 DvdGetPositionMs();

  void DvdNextChapter();
  void DvdPrevChapter();
  void DvdTitleMenu();
  void DvdRootMenu();

  DvdNavigator &Navigator;
  bool Shown = false;

 private:
  bool ReportRender(qint32 result);

  IDvdWindow &m_window;
  TPlayerClock &m_clock;
  QString m_userFolder;
  qint64 m_lastPositionMs = 0;
  qint64 m_lastTickMs = 0;
  bool m_positionRead = false;
};
