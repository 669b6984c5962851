// What a learner feels of a hot key: from the key's release at the focused
// control, through the application's event filter and the current table, to
// the command that runs (here the waveform's next page).
#include "foundation/ProgramPaths.h"
#include "shell/main_window/MainWindowRig.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/main_window/TFmSvPlayer_Main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_KeyReleaseToCommand(benchmark::State &state) {
  QTemporaryDir userDir;
  HeadlessProgram program(userDir.path());
  std::unique_ptr<TFmSvPlayer_Main> window = CreateStartupForms(nullptr, new QWidget());
  FakeWaveform waveform;
  Join(*window, waveform);
  window->show();
  QApplication::setActiveWindow(window.get());
  QWidget *focus = window->PositionSlider();
  focus->setFocus();
  // Alt+H: the default table's next waveform page.
  quint64 timestamp = 0;
  for (auto _ : state) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_H, Qt::AltModifier, 43, 0, 0);
    release.setTimestamp(++timestamp);  // as the window system stamps each event
    QApplication::sendEvent(focus, &release);
  }
  if (waveform.pagesForward != qint64(state.iterations())) state.SkipWithError("a key was lost");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyReleaseToCommand)->Unit(benchmark::kMicrosecond);

}  // namespace
