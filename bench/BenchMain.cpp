#include "foundation/HeapReuse.h"

#include <benchmark/benchmark.h>

#ifdef SONVERA_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;
#else
#include <QCoreApplication>
using BenchApplication = QCoreApplication;
#endif

// Benchmarks run headless: no window and, unless the caller chose one, no
// sound card.
static void defaultEnv(const char *name, const char *value) {
  if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
}

int main(int argc, char **argv) {
  // As the program's main does, so the timings are the program's.
  KeepFreedMemoryForReuse();
  defaultEnv("QT_QPA_PLATFORM", "offscreen");
  defaultEnv("SDL_AUDIODRIVER", "dummy");
  BenchApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
