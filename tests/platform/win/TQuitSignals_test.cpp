#include "platform/win/TQuitSignals.h"

#include "support/EventPump.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

// A logout while the program still makes its first window, before anything
// listens: the request is not lost but reaches the listener that comes, and
// the process lives on meanwhile.
TEST(QuitSignals, ARequestBeforeAnyListenerWaitsForIt) {
  for (const int number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(number);
    TQuitSignals quitSignals;
    ASSERT_TRUE(quitSignals.Install());
    ::kill(::getpid(), number);
    QCoreApplication::processEvents();
    int heard = 0;
    QObject::connect(&quitSignals, &TQuitSignals::requested, [&heard](int n) { heard = n; });
    ASSERT_TRUE(PumpUntil([&heard] { return heard != 0; }, 20000)) << "the request was lost";
    EXPECT_EQ(heard, number);
  }
}

}  // namespace
