#pragma once

#include "platform/dshow/BaseFilter.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

struct AVFormatContext;
struct AVPacket;

// A file source and demuxer over libavformat, or (as a splitter) a demuxer of
// the byte stream an async reader offers on its "Input" pin. One output pin per kind of
// stream ("Audio", "Video"); IAMStreamSelect picks which audio stream feeds the
// audio pin. Samples carry absolute media times (0 = the start of the media).
// The streaming thread runs from Pause until Stop and hands packets to one
// delivery queue per pin; seeks flush downstream, reposition and start a new
// segment at the target, which the decoders trim to. Each stream ends at its
// first packet past the stop; before the sound's end of stream an empty sample
// from the stop to that packet's time marks that the sound goes on.
class CFfmpegSource final : public CBaseFilter,
                            public IFileSourceFilter,
                            public IMediaSeeking,
                            public IAMStreamSelect {
 public:
  enum Mode { FileSource, Splitter };
  // formats: libavformat short names this source opens (empty: any). A splitter
  // opens its stream when the input connects, once in its life.
  CFfmpegSource(const CLSID &clsid, std::u16string name, QStringList formats,
                Mode mode = FileSource);
  ~CFfmpegSource() override;
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT Stop() override;
  HRESULT Pause() override;

  HRESULT Load(const char16_t *fileName, const AM_MEDIA_TYPE *mt) override;
  HRESULT GetCurFile(char16_t **fileName, AM_MEDIA_TYPE *mt) override;

  HRESULT GetCapabilities(uint32_t *caps) override;
  HRESULT CheckCapabilities(uint32_t *caps) override;
  HRESULT IsFormatSupported(const GUID *format) override;
  HRESULT QueryPreferredFormat(GUID *format) override;
  HRESULT GetTimeFormat(GUID *format) override;
  HRESULT IsUsingTimeFormat(const GUID *format) override;
  HRESULT SetTimeFormat(const GUID *format) override;
  HRESULT GetDuration(int64_t *duration) override;
  HRESULT GetStopPosition(int64_t *stop) override;
  HRESULT GetCurrentPosition(int64_t *current) override;
  HRESULT ConvertTimeFormat(int64_t *target, const GUID *targetFormat, int64_t source,
                            const GUID *sourceFormat) override;
  HRESULT SetPositions(int64_t *current, uint32_t currentFlags, int64_t *stop,
                       uint32_t stopFlags) override;
  HRESULT GetPositions(int64_t *current, int64_t *stop) override;
  HRESULT GetAvailable(int64_t *earliest, int64_t *latest) override;
  HRESULT SetRate(double rate) override;
  HRESULT GetRate(double *rate) override;
  HRESULT GetPreroll(int64_t *preroll) override;

  HRESULT Count(uint32_t *streams) override;
  HRESULT Info(LONG index, AM_MEDIA_TYPE **mt, uint32_t *flags, uint32_t *lcid, uint32_t *group,
               char16_t **name, IUnknown **object, IUnknown **unk) override;
  HRESULT Enable(LONG index, uint32_t flags) override;

  HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) override;
  HRESULT getMediaType(CBasePin *pin, int index, CMediaType *mt) override;
  HRESULT completeConnect(CBasePin *pin, IPin *peer) override;

 protected:
  void *getInterface(REFIID iid) override;

 private:
  struct Output;
  struct Choice;

  HRESULT openStreams();
  void closeFile();
  static int readStream(void *self, uint8_t *buffer, int size);
  static int64_t seekStream(void *self, int64_t offset, int whence);
  void buildSeekIndex();
  bool seekDemuxer(int64_t from);
  void startStreaming();
  void stopStreaming(bool flush);
  void streamLoop();
  bool deliverPacket(AVPacket *packet);
  // A packet of out's stream at `start`, at or past the stop: ends that stream
  // (after the mark that sound goes on); false when the reading ends too.
  bool endAtStop(Output *out, int64_t start);
  void deliverEndOfStream();
  Output *outputFor(int streamIndex);
  Output *audioOutput() const;
  int64_t toMediaTime(int64_t ts, int streamIndex) const;

  QStringList m_formats;
  CBasePin *m_input = nullptr;  // splitters only
  ComPtr<IAsyncReader> m_reader;
  int64_t m_readPos = 0;
  std::u16string m_file;
  AVFormatContext *m_fmt = nullptr;
  std::vector<std::unique_ptr<Output>> m_outputs;
  std::vector<Choice> m_choices;  // streams IAMStreamSelect lists
  int64_t m_startTime = 0;        // 100 ns: the container's start, media time 0
  int64_t m_duration = 0;
  int64_t m_position = 0;  // where the next run starts (seek target)
  int64_t m_stop = -1;
  bool m_demuxerUnread = false;  // opened and not yet read from (or back at the start)
  std::thread m_thread;
  std::atomic<bool> m_quit{false};
};
