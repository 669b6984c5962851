#pragma once

#include "platform/dshow/MediaType.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFile;
class QIODevice;

// Writer progress: bytes handled so far and the buffer's time in whole seconds.
using WriterProgress = std::function<void(qint64 bytes, qint32 seconds)>;

// The output end of a conversion: told the format of the decoded audio once,
// then given every buffer with its media time (seconds), then told that the
// stream ended. Main thread: the converters hand buffers over from the
// streaming threads and call writers only from the main thread.
class TQzDxWriter_Base {
 public:
  static constexpr HRESULT kTypeRefused = HRESULT(0x80000005);
  static constexpr quint32 kOutputFileProperty = 0x20000;
  // The time the silence writes pass; no progress is reported for them.
  static constexpr double kSilenceTime = -33;

  TQzDxWriter_Base();
  virtual ~TQzDxWriter_Base();
  TQzDxWriter_Base(const TQzDxWriter_Base &) = delete;
  TQzDxWriter_Base &operator=(const TQzDxWriter_Base &) = delete;

  // Keeps a deep copy; kTypeRefused when CheckMediaType refuses it, E_POINTER
  // without a type.
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE *mt);
  virtual HRESULT Write(const char *buffer, qint64 bytes, double seconds);
  // Silence for `seconds` of the media that the stream's sound does not fill
  // (a sound that starts after the start of the media or of the range): zero
  // samples through Write for PCM, at the silence time; nothing for other
  // formats unless a writer knows its own silence.
  virtual void WriteSilence(double seconds);
  // Frees the media type copy.
  virtual HRESULT EndOfStream();
  virtual bool CheckMediaType(const AM_MEDIA_TYPE *mt);
  // Id kOutputFileProperty is the output file name; others are ignored.
  virtual void SetProperty(quint32 id, const QString &text);
  virtual QString GetProperty(quint32 id);
  // Opens the output file for writing, cut to length 0 (created when missing).
  virtual HRESULT OpenOutput();
  virtual HRESULT CloseOutput();

  void SetOutputFile(const QString &name) { SetProperty(kOutputFileProperty, name); }
  QString OutputFile() const { return outputName_; }
  void SetProgressCallback(WriterProgress progress) { progress_ = std::move(progress); }
  // 0 the main branch, 2 the unfiltered second branch, 1 the second one-file writer.
  void SetIndex(int index) { index_ = index; }
  int Index() const { return index_; }
  const CMediaType *MediaType() const { return mediaType_ ? &*mediaType_ : nullptr; }

 protected:
  // Progress with the buffer's time cut to whole seconds, unless it is the
  // silence marker.
  void ReportProgress(qint64 bytes, double seconds);
  void FreeMediaType() { mediaType_.reset(); }

  WriterProgress progress_;
  int index_ = 0;
  QString outputName_;
  QIODevice *output_ = nullptr;  // the own file, or the caller's stream

 private:
  std::optional<CMediaType> mediaType_;
  std::unique_ptr<QFile> file_;
};

// The PCM format of a wave-format media type; null for other types.
const WAVEFORMATEX *PcmFormatOf(const AM_MEDIA_TYPE *mt);
