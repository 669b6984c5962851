#pragma once

// What the time-link engine asks of the widget that shows its editor, beyond
// the editor's own view: client size, word wrap, scrolling and the busy
// cursor. Without one the engine acts as on a word-wrapped editor that never
// needs to scroll.
class ILinkNoteView {
 public:
  virtual ~ILinkNoteView() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual bool WordWrap() const = 0;
  virtual void ScrollLines(int lines) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
};
