#pragma once

#include "audio_analysis/followread/TGB_WavDestFilter.h"
#include "platform/dshow/Interfaces.h"
#include "platform/dshow/MediaType.h"

#include <QString>
#include <QStringList>

#include <vector>

// The recording graph: an audio capture device through the WAV writer into
// the "File writer", its preview to the default output. Holds the devices, the
// chosen device's formats and input lines, and the recording settings.
// Main thread.
class TACap_com {
 public:
  // Lists the capture devices and finds the "File writer"; says so when either
  // is missing (the component then cannot record).
  TACap_com();
  ~TACap_com();
  TACap_com(const TACap_com &) = delete;
  TACap_com &operator=(const TACap_com &) = delete;

  const QStringList &Devices() const { return m_devices; }
  const std::vector<CMediaType> &Formats() const { return m_formats; }
  const QStringList &InputLines() const { return m_lines; }
  int DeviceIndex() const { return m_deviceIndex; }
  int FormatIndex() const { return m_formatIndex; }
  int InputLineIndex() const { return m_lineIndex; }
  int MixLevel() const { return m_mixLevel; }

  // Binds the device and reads its formats, lines, enabled line and level.
  bool SelectDevice(int index);
  // -1: the device's default format.
  void SelectFormat(int index);
  void SelectInputLine(int index);
  void SetMixLevel(int line, int percent);
  int GetMixLevel(int line) const;
  bool GetCaptureFormat(WAVEFORMATEX &format) const;

  int BufferMs() const { return m_bufferMs; }
  void SetBufferMs(int ms) { m_bufferMs = ms; }
  const QString &OutputFile() const { return m_outputFile; }
  void SetOutputFile(const QString &file) { m_outputFile = file; }

  // Records into the output file until StopRecording; false, after telling
  // the learner, when the graph cannot be built or run.
  bool StartRecording();
  // Completes the file's header and takes the graph down.
  void StopRecording();
  bool Recording() const { return m_recording; }

 private:
  void LoadDeviceInfo();
  ComPtr<IPin> CapturePin() const;
  ComPtr<IAMAudioInputMixer> LineMixer(int line) const;
  void SuggestBuffer();
  QString BuildAndRun();
  void ClearGraph();

  std::vector<ComPtr<IMoniker>> m_monikers;
  QStringList m_devices;
  std::vector<CMediaType> m_formats;
  QStringList m_lines;
  int m_deviceIndex = -1;
  int m_formatIndex = -1;
  int m_lineIndex = -1;
  int m_mixLevel = -1;
  int m_bufferMs = 500;
  QString m_outputFile;

  ComPtr<IBaseFilter> m_device;
  ComPtr<IBaseFilter> m_fileWriter;
  TGB_WavDestFilter m_wavDest;
  ComPtr<IGraphBuilder> m_graph;
  bool m_recording = false;
};
