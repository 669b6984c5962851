#pragma once

class QString;
class TFmSrtBar;

// What the transport asks of the window around it: the subtitle bar (made
// after the transport), the debug log and the window's own reasons to hold
// the tick.
class ITransportHost {
 public:
  virtual ~ITransportHost() = default;

  virtual TFmSrtBar &SentenceBar() = 0;
  virtual void LogLine(const QString &line) = 0;
  // The window is starting, opening subtitle files, closing or switching its layout.
  virtual bool WindowHoldsTick() = 0;
};
