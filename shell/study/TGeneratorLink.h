#pragma once

#include "export/generator/IGeneratorHost.h"
#include "shell/subtitle_manager/IWaveformGenerator.h"

#include <memory>

class TFmQZDxSrt_Center;
class TFmQZDxSrt_Center_Batch;
class IStudyRun;
class IStudyCommands;
class IStudyFrame;

// The waveform generator in the program, the generator's half of the export
// link: registers the subtitle manager's auto prompt, makes the generator
// windows when first asked, and answers their questions from the main window.
class TGeneratorLink : public IWaveformGenerator, public IGeneratorHost {
 public:
  TGeneratorLink(IStudyRun &run, IStudyCommands &commands, IStudyFrame &frame);
  ~TGeneratorLink() override;

  TFmQZDxSrt_Center &Generator();

  // The export services' generator half.
  void AutoPromptForMedia();
  void ShowWaveFormGenerator(int page);
  void ShowWaveFormGeneratorBatch();
  bool TakeProducedWaveform();

  // IWaveformGenerator.
  bool AutoPromptForMedia(bool autoGenerate) override;

  // IGeneratorHost.
  bool AutoShowChecked() override;
  void SetAutoShowChecked(bool on) override;
  TMediaFileOptions *MediaOptions() override;
  bool MediaHasSubtitle() override;
  bool QueryCloseMainSubtitle() override;
  void OpenMainSubtitle(const QString &fileName) override;
  void ReopenMedia() override;
  void ShowGeneratedWaveform() override;
  QString MediaExtensions() override;
  QString NoteFolder() override { return {}; }
  void ApplyLanguage(QWidget *form) override;

 private:
  IStudyRun &m_run;
  IStudyCommands &m_commands;
  IStudyFrame &m_frame;
  std::unique_ptr<TFmQZDxSrt_Center> m_generator;
  std::unique_ptr<TFmQZDxSrt_Center_Batch> m_batch;
};
