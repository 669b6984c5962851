#pragma once

#include "export/decode/TAuThreadQz.h"

#include <QString>

#include <functional>

class TAuInputQz;

// What an output or input raises; the runner keeps its message as the error text.
struct TAuException {
  QString message;
};

// An output of the decoding chain: pulls PCM from its input and writes it
// somewhere, run synchronously by its TAuThreadQz. Caller's thread.
class TAuOutputQz {
 public:
  using ProgressEvent = std::function<void(int percent)>;
  using DoneEvent = std::function<void()>;

  TAuOutputQz();
  virtual ~TAuOutputQz();
  TAuOutputQz(const TAuOutputQz &) = delete;
  TAuOutputQz &operator=(const TAuOutputQz &) = delete;

  // Runs to the end of the input. False, with the error text "Component is
  // Busy" or "Input is not assigned", when it cannot start; errors while
  // running leave the error text set and the result true.
  bool Run();
  // From a progress or done handler: ends the run after the current buffer.
  void Stop(bool notifyDone = true);
  // A busy output is stopped first; the output runs synchronously, so the
  // caller runs it again once Run has returned.
  void SetInput(TAuInputQz *input);
  TAuInputQz *Input() const { return input_; }
  // The input is going away: forget it if it is ours.
  void InputRemoved(TAuInputQz *input);

  // position / announced size x 100, rounded; -1 when the size is unknown.
  int Progress() const;
  bool Busy() const { return busy_; }
  bool Active() const { return active_; }
  bool Stopped() const { return stopped_; }
  QString ErrorText() const { return errorText_; }

  ProgressEvent OnProgress;
  DoneEvent OnDone;

 protected:
  friend class TAuThreadQz;

  // Open the target and the input; throws TAuException.
  virtual void Prepare() = 0;
  // Writes one buffer; false when nothing more came.
  virtual bool DoOutput() = 0;
  // The writer's finishing step (header, padding, closing).
  virtual void Finish() = 0;
  // When busy: active off, Finish, busy off.
  void Done();

  TAuInputQz *input_ = nullptr;
  qint64 position_ = 0;  // PCM bytes taken from the input in this run
  bool busy_ = false;
  bool active_ = false;
  bool stopped_ = false;
  int lastProgress_ = -2;
  QString errorText_;

 private:
  TAuThreadQz thread_;
};
