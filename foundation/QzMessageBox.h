#pragma once

#include <QString>

// The program's message box: a short text and any of Yes, No, Ok and Cancel.
// Core code calls these functions; the window that answers is registered at
// start-up (the dialog in the program, a scripted answerer in tests).

// Button mask bits.
constexpr int kMbYes = 1;
constexpr int kMbNo = 2;
constexpr int kMbOk = 4;
constexpr int kMbCancel = 8;

// Default-button index; kDefNone picks the first visible of Yes, Ok, Cancel, No.
constexpr int kDefYes = 0;
constexpr int kDefNo = 1;
constexpr int kDefOk = 2;
constexpr int kDefCancel = 3;
constexpr int kDefNone = -1;

// Results.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;  // also the close box
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

class IMessageBoxPresenter {
 public:
  virtual ~IMessageBoxPresenter() = default;
  // Shows the text with the buttons of the mask; returns the result of the
  // button that closed it (kIdCancel for the close box).
  virtual int Show(const QString &text, int buttons, int defaultButton) = 0;
};

// Registers the presenter (not owned); returns the one it replaces. Without a
// presenter a message goes to the log and the answer is kIdOk for a notice and
// kIdCancel for a question.
IMessageBoxPresenter *SetMessageBoxPresenter(IMessageBoxPresenter *presenter);

int QzMessageBox(const QString &text);
int QzMessageBoxEx(const QString &text, int buttons, int defaultButton);
