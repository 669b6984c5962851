#pragma once

#include <functional>

class QDialog;

// Runs the dictionary's modal dialogs: exec() in the program; tests register
// a runner that answers them without blocking.
using DictDialogRunner = std::function<int(QDialog &)>;

// Registers the runner (empty: exec()); returns the one it replaces.
DictDialogRunner SetDictDialogRunner(DictDialogRunner runner);
int RunDictDialog(QDialog &dialog);
