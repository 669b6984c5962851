#pragma once

#include <QString>

class QObject;
class TRxLrcLinkNoting;
class TTntCustomRichEdit_Rx;

// The note window (TFmNote) and its dictation manager, as the subtitle manager
// uses them. The main window registers an implementation while the window exists.
class ISubtNoteView {
 public:
  virtual ~ISubtNoteView() = default;
  virtual bool IsDictationManager(const QObject *source) = 0;
  // TFmNote.UpdateSubtNames, then TRhNotSubMgr.UpdateReadOnly.
  virtual void UpdateSubtNames() = 0;
  virtual void UpdateReadOnly() = 0;
  // The note window's link engine rewrites tag `tag` to `ms` (TRxLrcLinkNoting.SetTagTime).
  virtual void SetTagTime(int tag, qint32 ms) = 0;
  // The dictation manager loads the file (TRhNoteMgr.LoadFile); then its link
  // engine and rich edit serve the main LRC-RTF handle.
  virtual void LoadDictation(const QString &fileName) = 0;
  virtual TRxLrcLinkNoting *DictationEngine() = 0;
  virtual TTntCustomRichEdit_Rx *DictationEditor() = 0;
};
