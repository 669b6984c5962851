#pragma once

#include "export/sentences/ISentenceExportHost.h"
#include "shell/study/IExportServices.h"

#include <memory>

class IStudyRun;
class IStudyCommands;
class IStudyFrame;
class TGeneratorLink;

// The audio export as a study window: registers the export services with the
// main window and answers the sentence-export dialogs' host from it. The
// waveform generator's half goes to the generator's link.
// Main thread only.
class TExportLink : public IExportServices, public ISentenceExportHost {
 public:
  TExportLink(IStudyRun &run, IStudyCommands &commands, IStudyFrame &frame);
  ~TExportLink() override;

  // The export command table for the main window, on any export services.
  static QList<TStudyCommand> CommandsOf(IStudyRun &run, IExportServices &exports);

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;

  // IExportServices
  void AutoPromptForMedia() override;
  void ShowWaveFormGenerator(int page) override;
  void ShowWaveFormGeneratorBatch() override;
  bool TakeProducedWaveform() override;
  void ShowSentenceExport(bool oneFile, const QString &mediaFile) override;
  // ISentenceExportHost
  void ApplyLangToForm(QWidget *form) override;
  QString MediaFilter() override;
  bool AskRange(QWidget *parent, qint32 totalMs, qint32 *startMs, qint32 *endMs,
                bool *all) override;

 private:
  IStudyRun &m_run;
  IStudyFrame &m_frame;
  std::unique_ptr<TGeneratorLink> m_generator;
};
