#pragma once

#include <QString>

#include <array>

// What the study project reads from and applies to the main window: its
// layout, the layout options, the note file and the disc of the open media. The shell
// registers the implementation; tests register fakes. Main thread only.
class IStudyLayoutWindow {
 public:
  virtual ~IStudyLayoutWindow() = default;
  virtual QString NoteFile() = 0;
  virtual QString CurrentLayoutAction() = 0;
  // The two sizes of the horizontal layout, then the two of each half.
  virtual std::array<qint32, 6> PaneSizes() = 0;
  virtual void SetPaneSizes(const std::array<qint32, 6> &sizes) = 0;
  virtual bool ActionChecked(const QString &action) = 0;
  virtual void SetActionChecked(const QString &action, bool checked) = 0;
  virtual void ExecuteAction(const QString &action) = 0;
  // The action's caption in the current interface language; empty when no
  // action has the name.
  virtual QString ActionCaption(const QString &action) = 0;
  // Whether the interface mode offers the action (false when none has the name).
  virtual bool ActionVisible(const QString &action) = 0;
  virtual qint32 BottomPanelHeight() = 0;
  virtual void SetBottomPanelHeight(qint32 height) = 0;
  // Runs the named layout action, or the default layout when none has the name.
  virtual void RunLayoutAction(const QString &action) = 0;
  virtual void RefreshSlotWindows() = 0;
  // The id of the disc the open media lies on; empty for ordinary files.
  virtual QString CurrentDiscId() = 0;
};

// Registers the window (not owned); returns the one it replaces.
IStudyLayoutWindow *SetStudyLayoutWindow(IStudyLayoutWindow *window);
IStudyLayoutWindow *StudyLayoutWindow();  // may be null
