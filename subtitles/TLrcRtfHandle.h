#pragma once

#include "subtitles/TLrcHandle.h"

class TRxLrcLinkNoting;
class TTntRichEdit_Rx;
class TTntCustomRichEdit_Rx;

// A dictation as a subtitle handle: its rows are the time tags of a rich-text
// document, read and changed through a tag engine bound to an editor. The
// editor is the handle's own hidden one, or the note window's dictation pane
// (shared: edits there show here at once). Without an editor it has no rows.
class TLrcRtfHandle : public TLrcHandle {
 public:
  explicit TLrcRtfHandle(QObject *owner = nullptr);
  ~TLrcRtfHandle() override;

  qint32 GetStart(int row) const override;
  qint32 GetEnd(int row) const override;
  QString GetText(int row) const override;
  QString GetRawText(int row) const override;
  int GetCount() const override;
  bool GetModified() const override;
  void SetStart(int row, qint32 ms) override;
  void SetEnd(int, qint32) override {}
  void SetText(int, const QString &) override {}
  void SetRawText(int, const QString &) override {}
  void SetModified(bool modified) override;
  qint32 DefaultMediaEnd() const override;
  void CopyTo(TSrtHandle_base *target) const override;
  bool SaveLrcRtf(const QString &name) override;
  int IndexOfTime(qint32 ms) const override;
  void DeleteRow(int row) override;
  void MoveBoundary(int row, bool startEdge, qint32 ms, bool merge, bool notify) override;
  int AddRowAtTime(qint32 ms, qint32 lengthMs) override;
  // Records the file name; the rows come from the editor it is loaded into.
  bool LoadLrc(const QString &name, qint32 minSentenceMs, const QString *text) override;

  void CreateOwnEditor();
  bool CreateOwnEditorFromFile(const QString &fileName);
  void UseSharedEditor(TRxLrcLinkNoting *engine, TTntCustomRichEdit_Rx *editor);
  void ReleaseEditor();
  TRxLrcLinkNoting *GetLinkEngine() const { return m_engine; }
  TTntCustomRichEdit_Rx *GetEditor() const { return m_editor; }
  void AssignEditorContent(const TTntCustomRichEdit_Rx &source);
  // A copy of this document in a new handle of the class for its file name,
  // with an editor of its own; nullptr when no class fits. The caller owns it.
  TSrtHandle_base *CloneDocument(QObject *owner = nullptr) const;

  // Writes a new dictation document holding `rowsText` (CR + tag + " " +
  // text per row) between its section marks; false, with the system's reason
  // in *reason, when it can't be written.
  static bool SaveLrcRtfDocument(const QString &fileName, const QString &rowsText,
                                 QString *reason = nullptr);

  bool OwnsEditor = false;

  static constexpr int kMaxDraggableTags = 200;

 private:
  TRxLrcLinkNoting *engine() const;  // indexed, or null
  TRxLrcLinkNoting *m_engine = nullptr;
  TTntCustomRichEdit_Rx *m_editor = nullptr;
};
