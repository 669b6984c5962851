#pragma once

#include "platform/dshow/Interfaces.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>

class GrabbedBufferQueue;
class TQzDxWriter_Base;

// The Sample Grabber's callback of one branch. On the streaming thread it
// notes each buffer's time, drops buffers at or past the stop, and those
// before the start (the splitter's run-up after a seek, which only the
// decoders trim), and queues the rest, with their times, for the branch's
// writer on the main thread. The first buffer past the stop queues an empty
// one at the stop: the sound goes on, so the writer sounds the section to it.
class TCSampleGrabberCallBack final : public CUnknown, public ISampleGrabberCB {
 public:
  // The writer (not owned) must live until the queue has been drained.
  TCSampleGrabberCallBack(TQzDxWriter_Base *writer, GrabbedBufferQueue *queue);
  SNV_DECLARE_IUNKNOWN(ISampleGrabberCB)

  HRESULT SampleCB(double sampleTime, IMediaSample *sample) override;
  HRESULT BufferCB(double sampleTime, uint8_t *buffer, LONG len) override;

  // Main thread, before the graph runs: the stop (100 ns, -1 for none).
  void SetStop(qint64 stop100ns);
  // The same for the start (100 ns; 0 or less for none).
  void SetStart(qint64 start100ns);
  // Main thread, before the graph runs (compressed buffers): the last buffer
  // before the start, which holds it, is kept too, and of the buffers before
  // that one the bytes to queue ahead of it (what its frames lean on); none:
  // the first buffer kept is the first at the start.
  using LeadIn = std::function<QByteArray(const QByteArray &before)>;
  void SetLeadIn(LeadIn leadIn) { leadIn_ = std::move(leadIn); }
  // Main thread, before the graph runs (compressed buffers): how long a buffer
  // sounds (*whole: its frames fill it, so the next buffer's sound follows at
  // that time), and the time (100 ns, -1 for none) no buffer but the first of a
  // section may sound past; a later one that would is dropped, with all after it.
  // A queued buffer of whole frames carries where its sound ends.
  using BufferSeconds = std::function<double(const uint8_t *buffer, LONG len, bool *whole)>;
  void SetBufferSeconds(BufferSeconds seconds) { bufferSeconds_ = std::move(seconds); }
  void SetSoundLimit(qint64 limit100ns) {
    soundLimitSeconds_ = limit100ns < 0 ? -1 : double(limit100ns) / 10000000;
  }
  void SetRealMediaMode(bool on) { realMedia_ = on; }
  void SetDropping(bool on) { dropping_ = on; }
  // Seconds; -1e-7 until data arrives.
  double LastBufferTime() const { return lastTime_.load(); }
  void ResetLastBufferTime() { lastTime_ = kNoTime; }
  TQzDxWriter_Base *Writer() const { return writer_; }

 protected:
  void *getInterface(REFIID iid) override;

 private:
  static constexpr double kNoTime = -1e-7;

  void keepBefore(const uint8_t *buffer, LONG len, double sampleTime);
  void queueLeadIn();
  void markSoundGoesOn();

  TQzDxWriter_Base *writer_;
  GrabbedBufferQueue *queue_;
  std::atomic<double> lastTime_{kNoTime};
  std::atomic<bool> dropping_{true};
  std::atomic<bool> realMedia_{false};
  std::atomic<qint64> stop100ns_{-1};
  std::atomic<qint64> stopWholeSeconds_{-1};
  std::atomic<double> stopSeconds_{-1};
  std::atomic<double> startSeconds_{0};
  LeadIn leadIn_;
  BufferSeconds bufferSeconds_;
  std::atomic<double> soundLimitSeconds_{-1};
  bool sectionBegun_ = false;  // streaming thread: a buffer of this section was queued
  bool soundGoesOn_ = false;   // streaming thread: a buffer past the stop came
  // Streaming thread: the latest buffers before the start, with where each
  // begins in `before_` and its time.
  QByteArray before_;
  QList<std::pair<qsizetype, double>> beforeTimes_;
};
