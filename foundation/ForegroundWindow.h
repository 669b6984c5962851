#pragma once

class QWidget;

// Restores a minimised window and asks for it to come to the front with the
// focus. Window managers may refuse; the result says whether it is active now.
bool ForceForegroundWindow(QWidget *window);
