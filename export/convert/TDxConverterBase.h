#pragma once

#include "export/convert/GrabbedBufferQueue.h"
#include "export/convert/TCSampleGrabberCallBack.h"
#include "export/convert/TQzDxWriter_Base.h"
#include "playback/graph/TAStreamShifter.h"

#include <QString>

#include <functional>
#include <memory>

// One branch of a conversion: its grabber, the callback on it and its writer.
struct TDxWriterSlot {
  ComPtr<IBaseFilter> grabber;
  ComPtr<TCSampleGrabberCallBack> callback;
  std::unique_ptr<TQzDxWriter_Base> writer;
  bool soundPlaced = false;  // the run's first sound reached the writer
  double soundEnd = -1;      // where the last buffer's sound ends, when its branch tells
};

// Decodes the audio of a media file, or of a time range of it, and hands
// every buffer with its media time to a writer: a filter graph built as the
// player builds it, with the video dropped, one audio stream kept and the
// decoded audio diverted into a Sample Grabber that ends in a Null Renderer.
// The graph runs without a clock, as fast as it decodes.
//
// Threads: everything runs on the main thread except the grabber callbacks,
// which only queue the buffers; the run loop writes them on the main thread,
// and lets the application's events run while it waits, so a Cancel button
// works. Times are 100 ns units unless a name says otherwise.
class TDxConverterBase {
 public:
  // Position, start and stop; a position of -99 is unknown.
  using GraphProgress = std::function<void(qint64 position, qint64 start, qint64 stop)>;
  // The caption engines may show progress texts in.
  using StatusControl = std::function<void(const QString &text)>;

  static constexpr qint64 kNoPosition = -99;
  static constexpr qint64 k100nsPerSecond = 10000000;
  // How long a graph may show neither progress nor work before it counts as stalled.
  static constexpr qint64 kStallLimitMs = 5000;

  TDxConverterBase();
  virtual ~TDxConverterBase();
  TDxConverterBase(const TDxConverterBase &) = delete;
  TDxConverterBase &operator=(const TDxConverterBase &) = delete;

  virtual void SetSeekRange(qint64 start, qint64 stop);
  virtual bool ConnectWriter(IBaseFilter *grabber, TDxWriterSlot &slot, int index,
                             const QString &name);
  virtual QString GetOutputName() const { return outputName_; }
  virtual void Cancel();
  // The whole conversion: build, run, end the writers' streams, tear down.
  // False when there was nothing to run (no source), when the writer refused
  // the decoded stream, or when the graph handed over no sample before the
  // stall limit; a cancelled run returns true with Cancelled() set.
  virtual bool Execute();
  // False when the graph has no audio branch to convert.
  virtual bool BuildGraph() { return false; }
  virtual HRESULT RunGraph();
  virtual void TearDownGraph();
  virtual void BeforeExecute() {}
  virtual void AdjustRangeToDuration();
  virtual void AfterExecute() {}
  virtual void AfterRun() {}
  virtual bool DoProgress(qint64 position, qint64 start, qint64 stop);
  virtual void AttachGraph(IGraphBuilder *graph);
  virtual bool HasSeekingCaps(uint32_t bits);
  // The base has no branch to put a grabber in: it logs "err!" and does nothing.
  virtual bool InsertGrabber(IBaseFilter *renderer, IBaseFilter *dspFilter, TDxWriterSlot &slot,
                             REFCLSID classId);
  virtual void SetRange(qint64 start, qint64 stop);
  virtual qint64 GetDuration();
  virtual qint64 GetCurrentPosition();

  // -1 stays -1 (not set); other times are taken x 10,000.
  void SetRangeMs(qint32 startMs, qint32 stopMs);
  // No reference clock: the graph runs unthrottled. After OpenSource.
  void ClearSyncSource();
  void SetOutputName(const QString &name) { outputName_ = name; }
  void SetGraphProgress(GraphProgress progress) { graphProgress_ = std::move(progress); }
  virtual void SetWriterProgress(WriterProgress progress) { writerProgress_ = std::move(progress); }
  void SetStatusControl(StatusControl status) { status_ = std::move(status); }

  bool Cancelled() const { return cancelled_; }
  qint64 RangeStart() const { return start_; }
  qint64 RangeStop() const { return stop_; }
  qint64 StartTickMs() const { return startTickMs_; }
  qint64 EndTickMs() const { return endTickMs_; }
  IGraphBuilder *Graph() const { return graph_.get(); }
  TQzDxWriter_Base *MainWriter() const { return main_.writer.get(); }
  TQzDxWriter_Base *SecondWriter() const { return second_.writer.get(); }

  // Settings the callers set before running.
  bool BandPassOn = false;
  qint32 BandPassLowHz = 1500;
  qint32 BandPassHighHz = 2000;
  bool RealMediaMode = false;  // the callbacks also cut at the stop in whole seconds
  bool HeadValid = true;       // for the ".wForm" head of the waveform family
  qint32 StreamIndex = 0;      // the audio stream kept
  // 0 channels as they are; 1 both outputs take the left source channel, 2 the right.
  qint32 ChannelChoice = 0;
  bool UseGrabber = false;  // BuildGraph inserts the grabber branch
  bool IfoThroughDvdChain = false;

 protected:
  // The range and progress ends of a run, for the engine variants too.
  static qint64 NowMs();
  // Execute's first steps: flags and ticks, the graph attached, the seek range.
  void BeginRun();
  void FreeWriters();
  // Writes what the grabbers queued; returns the number of buffers written.
  // A branch's first sound goes after silence from the run's start up to its
  // time (a film's sound that starts after its picture, a range that begins
  // before the sound does), so every output keeps the time the player shows;
  // copied frames after a gap in the packets (a recording's dropout) go after
  // silence for it, as decoded sound does.
  int DrainQueue();
  // The run loop; fast: seek to start and stop + 2 s, no stop of the graph.
  HRESULT RunGraphLoop(bool fast);

  ComPtr<IGraphBuilder> graph_;
  ComPtr<IMediaSeeking> seeking_;
  TDxWriterSlot main_;
  TDxWriterSlot second_;
  TAStreamShifter shifter_;
  GrabbedBufferQueue queue_;
  GraphProgress graphProgress_;
  WriterProgress writerProgress_;
  StatusControl status_;
  QString outputName_;
  bool cancelled_ = false;
  qint64 start_ = 0;
  qint64 stop_ = -1;
  // Sections that must end on the stop's sample (a sentence's): the last decoded buffer is cut
  // there.
  bool cutAtStop_ = false;
  qint64 rememberedDuration_ = -1;
  qint64 cachedDuration_ = -1;
  qint64 startTickMs_ = 0;
  qint64 endTickMs_ = 0;
  // The run could not convert: a refused writer or a graph that never started.
  bool runFailed_ = false;

 private:
  enum class WaitResult { Timeout, Data, GraphEnded, Failed };
  static void onGraphEvent(void *self, long code, intptr_t param1, intptr_t param2);
  WaitResult waitForGraph(int waitMs);
  void placeSound(const GrabbedBufferQueue::Item &item);
  // The position the loop follows: the time of the audio the main grabber took,
  // else the graph's own position; *ofSound: it is the sound's (or there is no grabber).
  qint64 loopPosition(bool *ofSound);
  void discardStaleEvents();
  // A position frozen past the stall limit: the run ends as if complete, or
  // fails when no sample ever reached the main writer.
  void endStalled(qint64 position);
  void finishRun(bool fast);

  bool graphEnded_ = false;
};
