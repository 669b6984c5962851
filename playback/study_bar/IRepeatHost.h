#pragma once

#include <QtGlobal>

class QString;

// The repeat controls of the main window as the repeat handler drives them:
// its repeat actions, the mode button, the pause box, the sentence buttons and
// the subtitle editor's auto-pause button. The main window implements it and
// registers it with the handler at start-up; tests fake it. Main thread only.
class IRepeatHost {
 public:
  virtual ~IRepeatHost() = default;

  static constexpr quint8 kNoModeChecked = 0xFF;

  // Mode actions by tag (0 ActRepMdNone .. 4 actRepMdAutoPause).
  virtual void CheckModeAction(quint8 mode) = 0;
  // The last checked one in tag order, or kNoModeChecked.
  virtual quint8 CheckedModeAction() = 0;
  virtual QString ModeActionCaption(quint8 mode) = 0;
  // btnRepMode: its tag, and its caption with the font colour (aqua, else yellow).
  virtual void SetModeButtonTag(quint8 tag) = 0;
  virtual void SetModeButtonCaption(const QString &caption, bool aqua) = 0;
  // ActRepIgnoreNoDlg and actRepSentAutoPause.
  virtual bool IgnoreNoDialogChecked() = 0;
  virtual bool SentAutoPauseChecked() = 0;
  // The tag of MuActRepSent_Lb holds the repeat count.
  virtual void SetRepeatCountTag(qint32 count) = 0;
  // cbRepPause: the selected item's index and text, and visibility.
  virtual int PauseItemIndex() = 0;
  virtual QString PauseItemText() = 0;
  virtual void SetPauseBoxVisible(bool on) = 0;
  // btnDlgNext, btnDlgPre and btnDlgCurHead.
  virtual void SetSentenceButtonsEnabled(bool on) = 0;
  // The subtitle editor's btnRepMdAutoPause, when the editor exists.
  virtual void SetEditorAutoPauseDown(bool down) = 0;
};
