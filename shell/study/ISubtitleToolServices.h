#pragma once

#include "shell/study/IStudyWindow.h"

#include <QtGlobal>

class TSrtHandle_base;

// The subtitle tools the main window creates and shows.
enum class TSubtitleTool {
  Converter,         // TFmtool_subt_Trans
  ConverterBatch,    // TFmtool_subt_Trans_Batch
  NoteFormatBatch,   // TFmtool_note_Ver150_to_200_Batch
  AnsiToUnicode,     // TFmtool_ansi2Uni
  BilingualSplit,    // TFmtool_Bilang_split
  BilingualMerge,    // TFmtool_subt2Bilang
  OcrRepair,         // TFmLI_issue (not modal)
  SubtitleToScript,  // TFmtool_subt2script
};

// What the main window asks of the subtitle tools: the tool windows, the
// document compare window and its source dialog, the LRC trimmer.
// TSubtitleToolLink implements it and registers it when the program makes its
// study windows; while nothing is registered (a main window made without
// them) these commands do nothing. Main thread only.
class ISubtitleToolServices : public IStudyWindow {
 public:
  virtual ~ISubtitleToolServices() = default;

  virtual void ShowTool(TSubtitleTool tool) = 0;
  // The script tool with a handle preloaded (modal).
  virtual void ShowSubtitleToScript(TSrtHandle_base *handle) = 0;
  // Only when the main subtitle is an LRC-in-rich-text handle.
  virtual void ShowLrcRtf2ScriptTool() = 0;

  // Document compare: created once, prepared, shown, compared against the own
  // dictation; closed when showing (open flow, full screen).
  virtual void ShowDocCompare() = 0;
  virtual void CloseDocCompare() = 0;
  virtual bool DocCompareShowing() = 0;
  virtual void ApplyCompareMode(bool changed) = 0;
  virtual void ShowCompareSourceDialog() = 0;
  // The study project's comparison source is there (the note's marked block
  // or the reference file); otherwise its dialog asks once more.
  virtual bool CompareSourceReady() = 0;
  // The compare window's result pane highlights its time tag at t (while it shows).
  virtual void HighlightCompareTag(qint32 t) { (void)t; }

  // The LRC trimmer: the current LRC, or freed (open flow).
  virtual void LoadCurrentLrcIntoTrimmer() = 0;
  virtual void FreeLrcTrimmer() = 0;

  // As a study window: the compare window closes when another media is asked
  // for and when the program closes.
  void MediaRequested() override {
    if (DocCompareShowing()) CloseDocCompare();
  }
  void MediaOpened() override { FreeLrcTrimmer(); }
  void ProgTypeChanged(bool changed) override { ApplyCompareMode(changed); }
  void Closing() override { MediaRequested(); }
};
