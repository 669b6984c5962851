#pragma once

#include <QElapsedTimer>

// Lets the user interface process pending messages during a long analysis,
// at most once per interval: the analysis calls Tick() after every block or
// round, which may be hundreds of thousands of times. Pumps only on the
// application's own thread; elsewhere Tick() does nothing.
class ThrottledPump {
 public:
  static constexpr int kIntervalMs = 50;

  ThrottledPump();
  void Tick();

 private:
  QElapsedTimer since_;
};
