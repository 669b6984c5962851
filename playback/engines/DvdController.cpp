/*
 * Opens, stops and shows a DVD through the navigator's graph and reports render failures as
 * message boxes. Opening first saves the bookmark of a disc that is already active, then either
 * resumes that graph or activates and renders a new one; a render that isn't fully successful is
 * undone. Stopping saves the bookmark before the graph is cleared, since saving needs an active
 * graph. Position reads store the last navigator time with its tick, so a later read can fill in
 * the time between two steps.
 */
#include "playback/engines/DvdController.h"

#include "foundation/QzMessageBox.h"
#include "playback/engines/DvdNavigator.h"
#include "playback/engines/IDvdWindow.h"
#include "playback/player/TPlayerClock.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Longest gap since the stored tick over which an unchanged navigator time is still extended.
constexpr qint64 kSmoothingMs = 1000;

// The checks are independent, so one partial render can give several messages, shown one after
// another in this order.
QStringList PartialRenderProblems(const DvdRenderStatus &status) {
  QStringList problems;
  if (!status.videoPortError.isEmpty()) problems << status.videoPortError;
  if (status.volumeInvalid)
    problems << QStringLiteral("The specified DVD volume to be played does not exist.");
  if (status.volumeUnknown)
    problems << QStringLiteral("No DVD volume is specified or isn't found.");
  if (status.noLine21In)
    problems << QStringLiteral(
        "The video decoder doesn't produce line 21 (closed captioning) data.");
  if (status.noLine21Out)
    problems << QStringLiteral(
        "The video decoder can't be shown as closed captioning on video due to a problem with "
        "graph building.");
  if (status.streamsFailed > 0) problems << QStringLiteral("Can't render one or more stream.");
  return problems;
}

// Empty for a code not listed here; OpenDvdGraph then shows no box but still clears the graph.
QString RenderFailureText(qint32 result) {
  switch (result) {
    case kDvdRenderFail:
      return QStringLiteral(
          "Some basic error occurred in building the graph.\r"
          "Possibilities include the DVD Navigator filter or the video or audio renderer not "
          "instantiating,\r"
          "a trivial connection or pin enumeration failing, or none of the streams rendering.");
    case kDvdDecodersShort:
      return QStringLiteral(
          "There isn't enough hardware or software decoders to decode all streams.");
    case kDvdInvalidArg:
      return QStringLiteral("Invalid Argument.");
    case kDvdNotAvailable:
      return QStringLiteral("DVD navigation is not available on this system.");
    default:
      return {};
  }
}

}  // namespace

DvdController::DvdController(DvdNavigator &navigator, IDvdWindow &window, TPlayerClock &clock,
                             const QString &userFolder)
    : Navigator(navigator), m_window(window), m_clock(clock), m_userFolder(userFolder) {}

void DvdController::OpenDvdGraph(const QString &path) {
  IDvdGraph &graph = Navigator.DvdGraph;
  if (graph.Active()) {
    // The path plays no part here: the disc already rendered goes on, forwards at normal speed.
    graph.Run();
    graph.PlayForwards(1.0);
  } else {
    graph.SetActive(true);
    DvdRenderStatus status;
    const qint32 result = graph.RenderDvd(path, &status);
    if (result == kDvdPartial) {
      for (const QString &problem : PartialRenderProblems(status)) QzMessageBox(problem);
    } else if (result != kDvdRenderOk) {
      const QString text = RenderFailureText(result);
      if (!text.isEmpty()) QzMessageBox(text);
    }
    // A partial render ends here too, after its messages, because ReportRender lets only
    // kDvdRenderOk through.
    if (!ReportRender(result)) return;
    graph.Run();
    graph.ConfigureEvents();
  }
  m_window.SetCaption(QStringLiteral("opened"));
}

// A graph that did not render is cleared and left inactive, so the next open
// renders again instead of running an empty graph.
bool DvdController::ReportRender(qint32 result) {
  if (result == kDvdRenderOk) return true;
  Navigator.DvdGraph.ClearGraph();
  Navigator.DvdGraph.SetActive(false);
  return false;
}

void DvdController::DvdOpen() {
  DvdBookmarkSaveLoad(true);
  OpenDvdGraph(QString());
  if (DvdRestoreOnOpen) DvdBookmarkSaveLoad(false);
  m_window.TakeFocus();
}

void DvdController::DvdStop() {
  DvdBookmarkSaveLoad(true);
  Navigator.DvdGraph.ClearGraph();
  Navigator.DvdGraph.SetActive(false);
}

QString DvdController::BookmarkFolder() const {
  return QDir(m_userFolder).filePath(QStringLiteral("fileOpts/dvdbmk"));
}

void DvdController::DvdBookmarkSaveLoad(bool save) {
  // Without an active graph not even the folder is made. Discs whose id can't be read share the
  // file 999999999.mrk, after the navigator's answer for an unknown disc.
  if (!Navigator.DvdGraph.Active()) return;
  const QString folder = BookmarkFolder();
  QDir().mkpath(folder);
  const QString file = QDir(folder).filePath(Navigator.DvdNavDiscId() + QStringLiteral(".mrk"));
  if (save)
    Navigator.DvdNavSaveBookmark(file);
  else if (QFileInfo::exists(file))
    Navigator.DvdNavRestoreBookmark(file);
}

void DvdController::DvdShowVideoWindow(bool hide) {
  if (hide) {
    DvdStop();
    m_window.TakeVideoBack();
    return;
  }
  Shown = true;
  m_window.ShowVideoOnFilmPanel();
}

qint32 DvdController::DvdGetPositionMs() {
  const qint64 position = Navigator.DvdNavCurrentTimeMs();
  const qint64 now = m_clock.NowMs();
  // The first read, or one more than 1000 ms after the stored tick, starts afresh and returns the
  // navigator's time as it is, without setting the caption or pumping messages.
  if (!m_positionRead || now - m_lastTickMs > kSmoothingMs) {
    m_positionRead = true;
    m_lastPositionMs = position;
    m_lastTickMs = now;
    return qint32(position);
  }
  qint64 result = position;
  // The stored tick stays put while the time is unchanged, so the elapsed part is counted from the
  // step itself and doesn't pile up: 5000 stored at tick 20000 gives 5400 at tick 20400.
  if (position == m_lastPositionMs) {
    result = position + (now - m_lastTickMs);
  } else {
    m_lastPositionMs = position;
    m_lastTickMs = now;
  }
  m_window.SetCaption(QString::number(result));
  m_clock.PumpMessages();
  return qint32(result);
}

void DvdController::DvdNextChapter() { Navigator.DvdNavNextChapter(kDvdCmdFlush); }

void DvdController::DvdPrevChapter() { Navigator.DvdNavPrevChapter(kDvdCmdFlush); }

void DvdController::DvdTitleMenu() { Navigator.DvdNavShowTitleMenu(); }

void DvdController::DvdRootMenu() { Navigator.DvdNavShowRootMenu(); }
