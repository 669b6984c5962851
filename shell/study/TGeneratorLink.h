#pragma once

#include "export/generator/IGeneratorHost.h"
#include "export/generator/TimelineCut.h"
#include "shell/study/IStudyWindow.h"
#include "shell/subtitle_manager/IWaveformGenerator.h"

#include <memory>

class TFmQZDxSrt_Center;
class TFmQZDxSrt_Center_Batch;
class IStudyRun;
class IStudyCommands;
class IStudyFrame;

// The waveform and sentence-timeline generator in the program, a study window
// that brings the generator's commands: registers the subtitle manager's auto
// prompt, makes the generator windows when first asked, and answers their
// questions from the main window. Main thread only.
class TGeneratorLink : public IStudyWindow, public IWaveformGenerator, public IGeneratorHost {
 public:
  TGeneratorLink(IStudyRun &run, IStudyCommands &commands, IStudyFrame &frame);
  ~TGeneratorLink() override;

  TFmQZDxSrt_Center &Generator();

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;
  // The generator's status tells its last figures in the new language.
  void LanguageChanged() override;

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
  // page 1 the waveform, 0 the sentence timeline, opened for one of `kinds`
  // (none: the last chosen); modal.
  void ShowWaveFormGenerator(int page, const QList<TimelineKind> &kinds = {});
  void ShowWaveFormGeneratorBatch();

  IStudyRun &m_run;
  IStudyCommands &m_commands;
  IStudyFrame &m_frame;
  std::unique_ptr<TFmQZDxSrt_Center> m_generator;
  std::unique_ptr<TFmQZDxSrt_Center_Batch> m_batch;
};
