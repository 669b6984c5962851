/*
 * Drives one converter through a whole export: the constructor picks its kind, Start opens the
 * source on the first output, and RunSection writes a piece. Switch changes the output between
 * pieces, and Finish frees the converter. The settings are held by reference, so they must outlive
 * this object.
 */
#include "export/sentences/TExportConverter.h"

#include "export/convert/TDxMp3_1file_Extract_BassMp3.h"
#include "export/sentences/TExportRunSettings.h"

TExportConverter::TExportConverter(const TExportRunSettings &settings)
    : m_settings(settings), m_silenceBytes(settings.SilenceUnit), m_silence(&m_silenceBytes) {
  settings.Mp3.ApplyTo(m_coder.Settings);
  m_silence.open(QIODevice::ReadOnly);
  if (settings.SourceIsMp3) {
    m_converter = std::make_unique<TDxMp3_1file_Extract_BassMp3>();
  } else {
    m_converter = std::make_unique<TDxMp3_1file_Extract>();
  }
  m_converter->UseGrabber = true;
}

TExportConverter::~TExportConverter() = default;

void TExportConverter::SetRange(qint32 startMs, qint32 endMs) {
  m_saver.RangeStart = startMs;
  m_saver.RangeStop = endMs;
}

bool TExportConverter::Start(QIODevice *output, qint32 silenceBeforeMs, qint32 silenceAfterMs,
                             const QString &outputName) {
  m_saver.SetStreams(output, &m_silence);
  m_converter->SetOutEngineMode(m_settings.Direct);
  m_converter->SetDirectSave(&m_saver);
  m_converter->Setup(
      {&m_coder, output, silenceBeforeMs, silenceAfterMs, true, true, m_saver.SectionsAreFiles});
  m_converter->OpenSource(m_settings.SourcePath);
  m_converter->SetOutputName(outputName);
  m_converter->ClearSyncSource();
  // Set before Prepare, so that a Cancel arriving while it works reaches the converter; a failed
  // start clears it again.
  m_running = true;
  m_started = m_converter->Prepare() && m_converter->HasAudio();
  m_running = m_started;
  return m_started;
}

void TExportConverter::Switch(QIODevice *output) {
  // The saver and the converter each hold the output, so both must be switched together.
  m_saver.SetOutputStream(output);
  m_converter->SetOutputStream(output);
}

void TExportConverter::RunSection(qint32 startMs, qint32 endMs, qint32 limitMs,
                                  WriterProgress progress) {
  m_converter->SetWriterProgress(std::move(progress));
  // With a limit of 5000 ms and 50 ms sounding after the last frame, the converter gets 4950; a
  // negative limit stays -1, no limit.
  m_converter->SetSoundLimitMs(limitMs < 0 ? -1 : limitMs - m_saver.SoundAfterLastFrameMs());
  m_converter->SetRangeMs(startMs, endMs);
  m_converter->RunSection();
}

void TExportConverter::Finish() {
  if (m_started && m_converter) m_converter->Finish();
  m_running = false;
  // Converter() must not be used after this. A second Finish finds no converter and does nothing.
  m_converter.reset();
}

void TExportConverter::Cancel() {
  if (m_running && m_converter) m_converter->Cancel();
}
