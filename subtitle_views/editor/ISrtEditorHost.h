#pragma once

#include <QString>

// What the subtitle editor asks of the program around it: the player, the
// comparison source, the subtitle bar, the note window and the main window's
// confirmation options. The shell's link implements it. Main thread only.
class ISrtEditorHost {
 public:
  enum class Answer { Yes, No, Cancel };

  virtual ~ISrtEditorHost() = default;

  virtual qint32 PlayerPosition() = 0;
  // -99 or 0 while unknown.
  virtual qint32 MediaLength() = 0;
  // Seeks and plays on from there.
  virtual void GotoTime(qint32 ms) = 0;
  // Where the main window's Play button starts from.
  virtual void SetPlayFromTime(qint32 ms) = 0;
  virtual int RepeatMode() = 0;  // 3 sentence repeat, 4 pause at sentence end
  virtual void SentenceRepeatNext() = 0;
  virtual void PauseByUser() = 0;

  virtual bool CompareSourceReady() = 0;
  virtual int CompareSourceKind() = 0;  // 1 subtitle file, 3 the note's marked block
  virtual QString CompareSourcePath() = 0;
  virtual QString NoteMarkedBlock() = 0;
  // The summary in the subtitle bar, its host fitted to it.
  virtual void ShowCompareSummary(const QString &text) = 0;

  // An LRC-RTF dictation note is the active subtitle: no editing here.
  virtual bool LrcRtfSubtitleActive() = 0;
  virtual bool DeleteConfirm() = 0;
  virtual bool MergeConfirm() = 0;
  // Yes, No or Cancel (Cancel the default).
  virtual Answer AskYesNoCancel(const QString &question) = 0;
  // Yes or Cancel (Cancel the default); true for Yes.
  virtual bool AskYesCancel(const QString &question) = 0;
};
