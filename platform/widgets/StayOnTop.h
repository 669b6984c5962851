#pragma once

class QWidget;

// Puts a window on top of others or back, keeping its place and size (Qt
// re-creates the native window when the flag changes). A window that never
// had a place keeps none, so it still opens where new windows open. While a
// modal window (a question the learner must answer first) blocks it, a window
// kept on top steps back under the question, which it would otherwise hide
// while it cannot be used itself, and comes on top again once it is answered.
void SetStayOnTop(QWidget *window, bool onTop);
