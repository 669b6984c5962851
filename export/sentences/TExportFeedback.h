#pragma once

#include <QString>

#include <functional>

// What an export run shows while it works, all on the main thread; any may be
// left empty. Pump lets the window's events run (its Stop button).
struct TExportFeedback {
  std::function<void(const QString &text)> Caption;
  std::function<void()> Pump;
  std::function<void(int value, int maximum)> MainProgress;  // files or blocks done
  std::function<void(int value, int maximum)> FileProgress;  // inside the current one
  std::function<void(const QString &text)> Message;          // the plain message box
  std::function<void(const QString &name)> FailedFile;       // a file that could not be written
  std::function<void(qint32 ms)> Position;                   // the source time reached
  std::function<void()> Elapsed;                             // the time spent so far
  std::function<void()> Beep;
  // A question with Yes and No; true for Yes. Unset, the answer is No.
  std::function<bool(const QString &question)> Ask;

  void caption(const QString &text) const {
    if (Caption) Caption(text);
  }
  void pump() const {
    if (Pump) Pump();
  }
  void mainProgress(int value, int maximum) const {
    if (MainProgress) MainProgress(value, maximum);
  }
  void fileProgress(int value, int maximum) const {
    if (FileProgress) FileProgress(value, maximum);
  }
  void message(const QString &text) const {
    if (Message) Message(text);
  }
  void position(qint32 ms) const {
    if (Position) Position(ms);
  }
  void elapsed() const {
    if (Elapsed) Elapsed();
  }
  void beep() const {
    if (Beep) Beep();
  }
  bool ask(const QString &question) const { return Ask && Ask(question); }
};
