#pragma once

class TFmOptions;
class TMFOptsHandle;
class TQzLangOpinfo;
class TRepHandle;
class TStudyWindowRegistry;
class TSubManager;
class TsrtH_Pool;
class Tmp_base;

// The objects of the run a study window's link works with, and the registry
// it joins. Each is asked for when used: some are made after the links, and
// some are gone while the program closes. The main window implements it.
// Main thread only.
class IStudyRun {
 public:
  virtual ~IStudyRun() = default;

  virtual TStudyWindowRegistry &StudyWindows() = 0;
  virtual Tmp_base *MediaPlayer() const = 0;
  virtual TSubManager *Subtitles() const = 0;
  // The subtitle manager holds a main subtitle file.
  virtual bool MainSubtitleLoaded() const = 0;
  // The open media's main and auxiliary subtitle handles.
  virtual TsrtH_Pool *SubtitleHandles() const = 0;
  virtual TMFOptsHandle *MediaFileOptions() const = 0;
  virtual TFmOptions *OptionsWindow() const = 0;
  virtual TQzLangOpinfo *LanguageInfo() const = 0;
  virtual TRepHandle *RepeatHandler() const = 0;
  virtual int UiCharset() const = 0;
};
