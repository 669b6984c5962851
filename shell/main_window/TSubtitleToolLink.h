#pragma once

#include "shell/main_window/IStudyWindowLink.h"
#include "shell/main_window/ISubtitleToolServices.h"
#include "tools/codepage/ISubtitleToolHost.h"

#include <memory>

class QDialog;
class TFmSvPlayer_Main;

// The subtitle tools as the main window keeps them: registered as the tool
// services at start-up; each modal tool window is made when its command runs
// (owned by the main window, translated, shown modally and freed). Answers
// what the tool windows ask of the program. A tool whose window is not made
// here does nothing. Main thread only.
class TSubtitleToolLink : public IStudyWindowLink,
                          public ISubtitleToolServices,
                          public ISubtitleToolHost {
 public:
  explicit TSubtitleToolLink(TFmSvPlayer_Main &main);
  ~TSubtitleToolLink() override;

  // ISubtitleToolServices.
  void ShowTool(TSubtitleTool tool) override;
  void ShowSubtitleToScript(TSrtHandle_base *handle) override;
  void ShowLrcRtf2ScriptTool() override;
  void ShowDocCompare() override {}
  void CloseDocCompare() override {}
  bool DocCompareShowing() override { return false; }
  void ApplyCompareMode(bool) override {}
  void ShowCompareSourceDialog() override {}
  void LoadCurrentLrcIntoTrimmer() override {}
  void FreeLrcTrimmer() override {}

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

  TFmSvPlayer_Main &m_main;
};
