#pragma once

#include "tools/doccomp/IDocCompareHost.h"
#include "tools/lrctrim/ILrcTrimmerHost.h"

#include <QtGlobal>

#include <memory>

class ISubtitleToolHost;
class TFmLI_issue;
class IStudyRun;
class IStudyCommands;
class IStudyFrame;
class TFmtool_EmptyLrcTrimer;
class TFmtool_docCompare;

// The subtitle tools' windows that live beyond one use: the document compare window (with its
// reference dialog), the LRC trimmer and the OCR repair window. Each is made on first use, owned
// here and translated; this answers what they ask of the program. The tools' link owns one and
// forwards the tool services to it. Main thread only.
class TSubtitleToolWindows : public IDocCompareHost, public ILrcTrimmerHost {
 public:
  // `files` answers the file dialogs (the tools' link).
  TSubtitleToolWindows(IStudyRun &run, IStudyCommands &commands, IStudyFrame &frame,
                       ISubtitleToolHost &files);
  ~TSubtitleToolWindows() override;

  void ShowDocCompare();
  void CloseDocCompare();
  bool DocCompareShowing() const;
  void ApplyCompareMode();
  void ShowCompareSourceDialog();
  void HighlightCompareTag(qint32 t);
  void LoadCurrentLrcIntoTrimmer();
  void FreeLrcTrimmer();
  void ShowOcrRepair();

  TFmtool_docCompare *DocCompare() const { return m_compare.get(); }
  TFmtool_EmptyLrcTrimer *Trimmer() const { return m_trimmer.get(); }
  TFmLI_issue *OcrRepair() const { return m_ocr.get(); }

  // IDocCompareHost.
  QString MediaFileName() override;
  int CompareSourceKind() override;
  QString CompareSourceFile() override;
  void SetCompareSource(int kind, const QString &file) override;
  QString NoteMarkedBlockText() override;
  void SetNoteMarkedBlock(const QString &text) override;
  void CopyToNoteStart(const RichDocument &result) override;
  TDocCompareLook DictationLook() override;
  void CompareWindowClosed() override;

  // ILrcTrimmerHost.
  QString CurrentLrcFile() override;
  qint32 PlayPositionMs() override;
  void GotoTime(qint32 ms) override;
  QString AskSaveFileName(const QString &folder, const QString &proposed,
                          const QString &filter) override;

 private:
  IStudyRun &m_run;
  IStudyCommands &m_commands;
  IStudyFrame &m_frame;
  ISubtitleToolHost &m_files;
  std::unique_ptr<TFmtool_docCompare> m_compare;
  std::unique_ptr<TFmtool_EmptyLrcTrimer> m_trimmer;
  std::unique_ptr<TFmLI_issue> m_ocr;
};
