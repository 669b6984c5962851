/*
 * Sets up a shown waveform view over a fake player and a real subtitle handle, and plays mouse
 * input into its wave layer. The constructor goes from data to widget to drawing, and the mouse
 * helpers rely on that finished state.
 */
#include "WaveViewRig.h"

#include "ToneWaveform.h"

#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TWFPManager.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>

WaveViewRig::WaveViewRig() {
  playerRig.engine->durationMs = 60000;
  playerRig.OpenReady();
  playerRig.player->SetRepeatMode(kRepeatNormal);
  handle.LoadFromText(
      "1\r\n00:00:01,000 --> 00:00:03,000\r\none\r\n\r\n"
      "2\r\n00:00:04,000 --> 00:00:06,000\r\ntwo\r\n\r\n"
      "3\r\n00:00:07,000 --> 00:00:09,000\r\nthree\r\n\r\n");
  // The callbacks are set after the text is loaded, so loading leaves nothing in events.
  handle.OnBeforeEdit = [this](TSrtHandle_base *, quint8 kind, int first, int) {
    events << QStringLiteral("before %1 %2").arg(kind).arg(first);
  };
  handle.OnAfterEdit = [this](TSrtHandle_base *, quint8 kind, int first, int) {
    events << QStringLiteral("after %1 %2").arg(kind).arg(first);
  };
  handle.OnChanged = [this](QObject *, int kind, int row, int) {
    events << QStringLiteral("notice %1 %2").arg(kind).arg(row);
  };
  form = std::make_unique<TFmWaveFormPic>(*playerRig.player, host);
  // With both side panels hidden the wave gets the whole 532 px, on which the scale in xOf
  // depends.
  form->PnlWFormCtrl_L->hide();
  form->PnlPboxR->hide();
  form->resize(532, 100);
  form->show();
  // Lets pending show and layout events run, so that the drawing below meets the final size.
  QApplication::processEvents();
  TWFPManager &manager = form->Manager();
  manager.Load(WriteToneWaveform(dir.filePath("tone.wForm")));
  manager.BindHandle(&handle);
  manager.Draw(0, true);
}

WaveViewRig::~WaveViewRig() = default;

namespace {

void send(QWidget *target, QEvent::Type type, int x, int y, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  const QPointF local(x, y);
  QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, modifiers);
  // sendEvent delivers before it returns, so a test can check the effect right after the call.
  QApplication::sendEvent(target, &event);
}

}  // namespace

void WaveViewRig::press(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  send(&form->Manager().Wave(), QEvent::MouseButtonPress, x, y, button, button, modifiers);
}

void WaveViewRig::move(int x, int y, Qt::MouseButton held, Qt::KeyboardModifiers modifiers) {
  // A move changes no button, hence NoButton; the held one appears only in the button state.
  send(&form->Manager().Wave(), QEvent::MouseMove, x, y, Qt::NoButton, held, modifiers);
}

void WaveViewRig::release(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  send(&form->Manager().Wave(), QEvent::MouseButtonRelease, x, y, button, Qt::NoButton, modifiers);
}
