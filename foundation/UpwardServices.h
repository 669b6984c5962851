#pragma once

#include <QString>
#include <QStringList>

// What the foundation asks of the windows above it. The shell registers the
// implementations at start-up; tests register fakes. Nothing is owned here, and
// every call works (doing nothing useful) while no implementation is registered.

// The main window's caption, used for progress texts of long database work.
class IMainWindowCaption {
 public:
  virtual ~IMainWindowCaption() = default;
  // Shows `text` in the caption and lets pending window messages run.
  virtual void ShowCaptionText(const QString &text) = 0;
};

// The study-project window opened on its project-folder page.
class IProjectFolderAsker {
 public:
  virtual ~IProjectFolderAsker() = default;
  // The project folder of `mediaFile` chosen by the learner (ending with '/'),
  // or empty when the window was cancelled.
  virtual QString AskProjectFolder(const QString &mediaFile) = 0;
};

// The program's save dialog for derived files, which composes the file name
// from a prefix, a middle part and an extension.
class ISaveNameDialog {
 public:
  virtual ~ISaveNameDialog() = default;
  struct Request {
    QString folder;
    QStringList filterLines;
    QString extension;
    QString middle;
    QString prefix;
  };
  // Shown modally with folder navigation off and overwrite confirmation on.
  // The composed path, or empty when the learner cancelled.
  virtual QString AskFileName(const Request &request) = 0;
  // The learner's name from the options, used as the default middle part.
  virtual QString UserName() = 0;
};

// The media open in the main window and its study project.
class ICurrentMedia {
 public:
  virtual ~ICurrentMedia() = default;
  virtual QString CurrentMediaFile() = 0;
  virtual QString CurrentProjectDir() = 0;  // ends with '/', or empty
  // Whether the open media has a picture (from its extension and header).
  virtual bool MediaHasVideo() = 0;
};

// The main window's debug log, where the player and the study project leave
// trace lines.
class IDebugLog {
 public:
  virtual ~IDebugLog() = default;
  virtual void WriteDebugLine(const QString &line) = 0;
};

IMainWindowCaption *SetMainWindowCaption(IMainWindowCaption *caption);
IProjectFolderAsker *SetProjectFolderAsker(IProjectFolderAsker *asker);
ISaveNameDialog *SetSaveNameDialog(ISaveNameDialog *dialog);
ICurrentMedia *SetCurrentMedia(ICurrentMedia *media);
IDebugLog *SetDebugLog(IDebugLog *log);

void ShowMainCaptionText(const QString &text);
// Empty when no asker is registered.
QString AskProjectFolder(const QString &mediaFile);
ISaveNameDialog *SaveNameDialog();  // may be null
QString CurrentMediaFile();
QString CurrentProjectDir();
bool CurrentMediaHasVideo();  // false while no media is registered
// Dropped while no log is registered.
void WriteDebugLine(const QString &line);
