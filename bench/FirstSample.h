#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <functional>
#include <thread>

// Milliseconds from `start` until the file `file()` names holds sound past its
// 44-byte header, the event loop running meanwhile; negative when `start`
// fails or nothing came within two seconds.
inline double MsToFirstSample(const std::function<bool()> &start,
                              const std::function<QString()> &file) {
  using Clock = std::chrono::steady_clock;
  const auto began = Clock::now();
  if (!start()) return -1;
  while (QFileInfo(file()).size() <= 44) {
    if (Clock::now() - began > std::chrono::seconds(2)) return -1;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}
