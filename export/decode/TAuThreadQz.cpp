/*
 * Drives one run of an output: Prepare, then DoOutput until it returns false or Stop is set, then
 * Done. A TAuException skips straight to Done.
 */
#include "export/decode/TAuThreadQz.h"

#include "export/decode/TAuOutputQz.h"

void TAuThreadQz::Execute() {
  Finished = false;
  output_.busy_ = true;
  try {
    output_.Prepare();
    Stop = false;
    output_.stopped_ = false;
    output_.active_ = true;
    Paused = false;
    output_.lastProgress_ = -2;
    while (!Stop && output_.DoOutput()) {
      const int percent = output_.Progress();
      // lastProgress_ starts at -2, so even an unknown size, -1, is reported once.
      if (percent != output_.lastProgress_) {
        output_.lastProgress_ = percent;
        if (output_.OnProgress) output_.OnProgress(percent);
      }
    }
  } catch (const TAuException &e) {
    output_.errorText_ = e.message;
  }
  if (Stop) output_.stopped_ = true;
  Stop = false;
  output_.Done();
  if (NotifyDone && output_.OnDone) output_.OnDone();
  Finished = true;
}
