#pragma once

#include <QProcessEnvironment>
#include <QString>

// kill -9 at a chosen moment of a real process. A test starts its own program
// again as a child that runs one test (RunChild); the child arms a point
// (Arm) and is killed the moment it unlinks, or is about to rename to, a file
// whose name ends as given, or kills itself where it reports (Now). Linked
// only into the programs that use it: it stands in for unlink and rename.
namespace KillPoint {

enum class At { AfterUnlink, BeforeRename };

void Arm(At at, const QString &nameEnd);
[[noreturn]] void Now();

struct ChildEnd {
  bool Killed = false;  // by SIGKILL
  int ExitCode = -1;
  QString Output;
};

// Runs this program's test `test` (suite.name) in a child process with `env`
// added to the environment; waits while it works (WaitForChild).
ChildEnd RunChild(const QString &test, const QProcessEnvironment &env);

}  // namespace KillPoint
