#pragma once

#include "shell/study/ISubtitleToolServices.h"
#include "shell/study/TSubtitleToolWindows.h"
#include "tools/codepage/ISubtitleToolHost.h"

#include <functional>
#include <memory>

class QDialog;
class IStudyRun;
class IStudyLayout;
class IStudyCommands;
class IStudyFrame;

// The subtitle tools as the main window keeps them: registered as the tool
// services at start-up; each modal tool window is made when its command runs
// (owned by the main window, translated, shown modally and freed). Answers
// what the tool windows ask of the program. A tool whose window is not made
// here does nothing. Main thread only.
class TSubtitleToolLink : public ISubtitleToolServices, public ISubtitleToolHost {
 public:
  TSubtitleToolLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                    IStudyFrame &frame);
  ~TSubtitleToolLink() override;

  // ISubtitleToolServices.
  void ShowTool(TSubtitleTool tool) override;
  void ShowSubtitleToScript(TSrtHandle_base *handle) override;
  void ShowLrcRtf2ScriptTool() override;
  void ShowDocCompare() override { m_windows.ShowDocCompare(); }
  void CloseDocCompare() override { m_windows.CloseDocCompare(); }
  bool DocCompareShowing() override { return m_windows.DocCompareShowing(); }
  void ApplyCompareMode(bool) override { m_windows.ApplyCompareMode(); }
  void ShowCompareSourceDialog() override { m_windows.ShowCompareSourceDialog(); }
  bool CompareSourceReady() override;
  void HighlightCompareTag(qint32 t) override { m_windows.HighlightCompareTag(t); }
  void LoadCurrentLrcIntoTrimmer() override { m_windows.LoadCurrentLrcIntoTrimmer(); }
  void FreeLrcTrimmer() override { m_windows.FreeLrcTrimmer(); }

  // The windows kept beyond one use (compare, trimmer, OCR repair).
  TSubtitleToolWindows &Windows() { return m_windows; }

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;
  void TimeTagsAt(qint32 t) override;

  // ISubtitleToolHost.
  QList<TQzLangOpinfo::CodePageEntry> CodePageList() override;
  int SubtitleCodePage() override;
  QString MainSubtitleFileName() override;
  QString MediaFileName() override;
  QString AskOpenFileName(const QString &folder, const QString &proposed,
                          const QString &filter) override;
  QString AskSaveFileName(const QString &folder, const QString &proposed,
                          const QString &filter) override;
  QString AskFolder(const QString &start) override;

 private:
  // The window of a modal tool, or null for a tool not made here.
  std::unique_ptr<QDialog> MakeModalTool(TSubtitleTool tool);
  // Translated, shown modally; the caller frees it afterwards.
  void RunModal(QDialog &dialog);
  QString AskFileName(bool save, const QString &folder, const QString &proposed,
                      const QString &filter);
  void RunPaused(const std::function<void()> &show);
  void ScriptOfMainSubtitle();
  void SaveMainAsScript();
  bool CheckCompareSource(bool withMessages);

  IStudyRun &m_run;
  IStudyLayout &m_layout;
  IStudyCommands &m_commands;
  IStudyFrame &m_frame;
  TSubtitleToolWindows m_windows;
};
