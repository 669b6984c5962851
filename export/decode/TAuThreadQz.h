#pragma once

class TAuOutputQz;

// Runs an output on the calling thread: prepare, write buffer after buffer
// until the input ends or a stop is asked for, then finish. Errors the output
// raises while running end up as its error text; the output still finishes.
class TAuThreadQz {
 public:
  explicit TAuThreadQz(TAuOutputQz &output) : output_(output) {}

  void Execute();

  bool Stop = false;
  bool NotifyDone = true;
  bool Finished = false;
  bool Paused = false;  // the pack's pause event; reset when a run starts

 private:
  TAuOutputQz &output_;
};
