/*
 * Adds millisecond times and mouse callbacks to the frame-based Flash control. LoadMovie stores
 * the frame rate from the file's header, and position, duration and seeking convert through it, so
 * they depend on a load having come first.
 */
#include "playback/engines/TQzShockwaveFlashEx.h"

#include "playback/engines/SwfFrames.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr qint32 kNoButton = -1;

qint32 ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 0;
    case Qt::RightButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    default:
      return kNoButton;
  }
}

}  // namespace

TQzShockwaveFlashEx::TQzShockwaveFlashEx(QWidget *parent) : TShockwaveFlash(parent) {
  // Without tracking, Qt sends moves only while a button is held, and OnMouseMove would miss plain
  // hovering.
  setMouseTracking(true);
}

bool TQzShockwaveFlashEx::LoadMovie(const QString &path) {
  SwfHeader header;
  ReadSwfHeaderInfo(path, &header);
  FrameRateInt = header.rateInteger;
  FrameRateFrac = header.rateFraction;
  const bool loaded = SetMovie(path);
  MovieDurationMs = GetDurationMs();
  // The offset is fixed in frames, so its length follows the rate: at 12 frames per second, 3
  // frames are 250 ms.
  StartOffsetFrames = 3;
  StartOffsetMs = SwfFramesToMs(StartOffsetFrames, FrameRateInt, FrameRateFrac);
  return loaded;
}

qint64 TQzShockwaveFlashEx::GetPositionMs() {
  return SwfFramesToMs(FrameNum(), FrameRateInt, FrameRateFrac);
}

qint64 TQzShockwaveFlashEx::GetDurationMs() const {
  return SwfFramesToMs(TotalFrames(), FrameRateInt, FrameRateFrac);
}

void TQzShockwaveFlashEx::SeekMs(qint64 ms) {
  GotoFrame(qint32(SwfMsToFrames(ms, FrameRateInt, FrameRateFrac)));
}

qint32 TQzShockwaveFlashEx::RemoveStartOffset(qint32 ms) const {
  // Stops at 0: with an offset of 250, 1000 gives 750 but 100 gives 0.
  return std::max(0, ms - qint32(StartOffsetMs));
}

void TQzShockwaveFlashEx::mousePressEvent(QMouseEvent *event) {
  const qint32 button = ButtonNumber(event->button());
  if (button == kNoButton) return;
  m_pressed = true;
  if (OnMouseDown) OnMouseDown(button, event->position().toPoint());
}

void TQzShockwaveFlashEx::mouseReleaseEvent(QMouseEvent *event) {
  const qint32 button = ButtonNumber(event->button());
  if (button == kNoButton) return;
  const bool click = button == 0 && m_pressed;
  m_pressed = false;
  if (OnMouseUp) OnMouseUp(button, event->position().toPoint());
  if (click && OnClick) OnClick();
}

void TQzShockwaveFlashEx::mouseMoveEvent(QMouseEvent *event) {
  if (OnMouseMove) OnMouseMove(event->position().toPoint());
}

// After a leave, a release still calls OnMouseUp but no longer counts as a click.
void TQzShockwaveFlashEx::leaveEvent(QEvent *) { m_pressed = false; }
