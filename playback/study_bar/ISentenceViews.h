#pragma once

#include <QtGlobal>

// The other windows that follow the current sentence: the subtitle viewer,
// the subtitle editor, the document compare window and the follow-read window
// (the note window has INoteLinks). The main window implements it over
// whichever of them exist and registers it with the subtitle bar; tests fake
// it. "Visible" means, in full screen, the window shows; windowed, its content
// panel is visible. Main thread only. Times in ms.
class ISentenceViews {
 public:
  virtual ~ISentenceViews() = default;

  virtual bool ViewerVisible() = 0;
  virtual void SyncViewer(qint32 t) = 0;
  virtual void ViewerScrollToCurrentNote() = 0;
  // The subtitle editor exists and is visible; it selects a row.
  virtual bool EditorVisible() = 0;
  virtual void EditorSelectRow(int row) = 0;
  // The follow-read window, when it exists, learns the position and the end of
  // its sentence.
  virtual void FollowReadSentence(qint32 t, qint32 endMs) = 0;
  // Time tags at t, each where its link engine is not frozen: the document
  // compare pane (when that window shows) and the viewer.
  virtual void HighlightCompareTag(qint32 t) = 0;
  virtual void HighlightViewerTag(qint32 t) = 0;
};
