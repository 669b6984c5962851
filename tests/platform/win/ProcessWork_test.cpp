#include "platform/win/ProcessWork.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A second or two of the shell's work (with the programs it starts to read
// the clock), however fast the machine.
const QString kBusySecond =
    "end=$(($(date +%s) + 2)); while [ \"$(date +%s)\" -lt \"$end\" ]; do :; done";

// A child is waited for as long as it (or a program it started) works, far
// past the idle allowance; one that shows no work for the allowance is hung
// and is killed; one that can't start is told at once.
TEST(ProcessWork, AChildIsWaitedForWhileItWorks) {
  const struct {
    const char *name;
    QString program;
    QStringList args;
    bool ends;
    int exitCode;
  } rows[] = {
      {"works itself", "sh", {"-c", kBusySecond + "; exit 3"}, true, 3},
      {"waits on a program that works", "sh", {"-c", "(" + kBusySecond + "); exit 4"}, true, 4},
      {"sleeps", "sleep", {"30"}, false, 0},
      {"is not there", "/nonexistent/program", {}, false, 0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QProcess child;
    child.start(row.program, row.args);
    EXPECT_EQ(ProcessWork::WaitForChild(child, 300), row.ends);
    EXPECT_EQ(child.state(), QProcess::NotRunning);
    if (row.ends) {
      EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(child.exitCode(), row.exitCode);
    }
  }
}

}  // namespace
