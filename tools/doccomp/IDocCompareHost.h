#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class RichDocument;

// The dictation pane's look, which the compare result takes.
struct TDocCompareLook {
  QFont Font;
  QColor Background;
  bool ParagraphStyle = false;  // the dictation pane shows its tags in paragraph style
};

// What the document compare window and its reference dialog ask of the program: the open media,
// its stored compare source, the note's marked block, the dictation pane's look, and telling the
// main window the window closed. The tools' shell link implements it; tests fake it. Main thread.
class IDocCompareHost {
 public:
  static constexpr int kSourcePasted = 0;
  static constexpr int kSourceSubtitle = 1;
  static constexpr int kSourceNote = 3;

  virtual ~IDocCompareHost() = default;
  virtual QString MediaFileName() = 0;
  // The media's stored compare source (kSource*) and its subtitle file.
  virtual int CompareSourceKind() = 0;
  virtual QString CompareSourceFile() = 0;
  virtual void SetCompareSource(int kind, const QString &file) = 0;
  // The plain text of the note's marked block; empty when the note has none.
  virtual QString NoteMarkedBlockText() = 0;
  // Makes `text` the note's marked block (created when the note has none).
  virtual void SetNoteMarkedBlock(const QString &text) = 0;
  // Copies the selection of `result` over the start of the note and focuses the note.
  virtual void CopyToNoteStart(const RichDocument &result) = 0;
  virtual TDocCompareLook DictationLook() = 0;
  // The main window releases its compare button and unchecks its compare actions.
  virtual void CompareWindowClosed() = 0;
};
