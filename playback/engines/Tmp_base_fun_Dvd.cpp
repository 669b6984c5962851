/*
 * Maps the player's engine interface onto the DVD controller and its navigator. Seeking, pausing,
 * stopping and state queries go to the navigator, while opening, playing and the millisecond
 * position go through the controller. The adapter keeps no playback state of its own, only the
 * reference.
 */
#include "playback/engines/Tmp_base_fun_Dvd.h"

#include "playback/engines/DvdController.h"
#include "playback/engines/DvdNavigator.h"

namespace {

constexpr qint32 kDvdOpenFailed = -1;

}  // namespace

Tmp_base_fun_Dvd::Tmp_base_fun_Dvd(Tmp_base &owner, DvdController &controller)
    : Tmp_base_fun(owner), m_controller(controller) {}

qint64 Tmp_base_fun_Dvd::GetDurationMs() { return m_controller.Navigator.DvdNavTotalTimeMs(); }

qint32 Tmp_base_fun_Dvd::GetPositionMs() { return m_controller.DvdGetPositionMs(); }

void Tmp_base_fun_Dvd::SeekMs(qint64 ms) { m_controller.Navigator.DvdNavSeekMs(ms); }

// Asks the navigator for 100 ns units directly instead of scaling GetPositionMs, so the two values
// come from separate calls.
qint64 Tmp_base_fun_Dvd::GetPosition100ns() {
  return m_controller.Navigator.DvdNavCurrentTime100ns();
}

qint32 Tmp_base_fun_Dvd::SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                      qint64 stop) {
  return SetPositionsBySeek(currentFlags, stopFlags, current, stop);
}

void Tmp_base_fun_Dvd::Pause() { m_controller.Navigator.DvdNavPause(); }

void Tmp_base_fun_Dvd::Play() { m_controller.OpenDvdGraph(QString()); }

void Tmp_base_fun_Dvd::Stop() { m_controller.Navigator.DvdNavStop(); }

// Reports a disc that could not be opened, instead of a success the player
// would then wait on.
qint32 Tmp_base_fun_Dvd::OpenFile(const QString &) {
  m_controller.DvdOpen();
  // Success is judged by whether a graph is active after DvdOpen. The path argument plays no part.
  return m_controller.Navigator.DvdGraph.Active() ? 0 : kDvdOpenFailed;
}

bool Tmp_base_fun_Dvd::IsPlaying() { return m_controller.Navigator.DvdNavIsPlaying(); }

bool Tmp_base_fun_Dvd::IsPaused() { return m_controller.Navigator.DvdNavIsPaused(); }
