#pragma once

#include "export/sentences/ISentenceExportHost.h"
#include "shell/study/IExportServices.h"

class IStudyRun;
class IStudyFrame;

// The audio export as a study window: registers the export services with the
// main window and answers the sentence-export dialogs' host from it. Main
// thread only.
class TExportLink : public IExportServices, public ISentenceExportHost {
 public:
  TExportLink(IStudyRun &run, IStudyFrame &frame);
  ~TExportLink() override;

  // The export command table for the main window, on any export services.
  static QList<TStudyCommand> CommandsOf(IStudyRun &run, IExportServices &exports);

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;

  // IExportServices
  void ShowSentenceExport(bool oneFile, const QString &mediaFile) override;
  // ISentenceExportHost
  void ApplyLangToForm(QWidget *form) override;
  QString MediaFilter() override;
  bool AskRange(QWidget *parent, qint32 totalMs, qint32 *startMs, qint32 *endMs,
                bool *all) override;

 private:
  IStudyRun &m_run;
  IStudyFrame &m_frame;
};
