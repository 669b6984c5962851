/*
 * Presents the time tags inside a rich-text document as subtitle rows. Row queries and edits go to
 * a linking engine working on an editor, and not to the stored rows of the base class. The handle
 * either owns that pair or borrows it from elsewhere, and OwnsEditor decides who deletes it. An
 * editor must be created or attached before there are rows; until then the count is 0.
 */
#include "subtitles/TLrcRtfHandle.h"

#include "foundation/RichEditFiles.h"
#include "subtitles/ILinkNoteOptions.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr qint32 kTailMs = 200;             // the last row ends this long before the media end
constexpr TColor kMarkColor = 0x0000FF00u;  // lime
constexpr TColor kMarkBack = 0x00000000u;   // black
}  // namespace

TLrcRtfHandle::TLrcRtfHandle(QObject *owner) : TLrcHandle(owner) {
  DefaultExt = ".lrc-rtf";
  FormatCode = 1;
}

TLrcRtfHandle::~TLrcRtfHandle() { ReleaseEditor(); }

// Brings the index up to date before handing out the engine, or returns null without one. Methods
// that call this or GetCount first may then use m_engine directly.
TRxLrcLinkNoting *TLrcRtfHandle::engine() const {
  if (m_engine) m_engine->EnsureIndexed();
  return m_engine;
}

int TLrcRtfHandle::GetCount() const { return engine() ? m_engine->LinkCount : 0; }

qint32 TLrcRtfHandle::GetStart(int row) const {
  if (row < 0 || row >= GetCount()) return -1;
  return m_engine->Times[row];
}

qint32 TLrcRtfHandle::GetEnd(int row) const {
  const int count = GetCount();
  if (row < 0 || row >= count) return -1;
  // Two tags at 5000 would give an end of 4999, so the end is held at the row's own start.
  if (row + 1 < count) return qMax(m_engine->Times[row], m_engine->Times[row + 1] - 1);
  // The last row never ends before it starts.
  const qint32 start = m_engine->Times[row];
  // With a media length of 10000, a last row at 9000 ends at 9800. One at 9900 starts after that
  // point and takes the default end, 7209900.
  if (MediaLength > 0 && MediaLength - kTailMs > start) return MediaLength - kTailMs;
  return DefaultMediaEnd();
}

qint32 TLrcRtfHandle::DefaultMediaEnd() const {
  const int count = GetCount();
  const qint64 last = count > 0 ? m_engine->Times[count - 1] : 0;
  // Two hours after the last tag, added in 64 bits and capped so the result fits qint32.
  return qint32(qMin<qint64>(last + 7200000, 2147483647));
}

QString TLrcRtfHandle::GetText(int row) const {
  return engine() ? m_engine->GetRowText(row) : QString();
}

QString TLrcRtfHandle::GetRawText(int row) const { return GetText(row); }

bool TLrcRtfHandle::GetModified() const { return m_editor && m_editor->isModified(); }

// GetModified reads the editor's flag, so setting Modified alone would not show there.
void TLrcRtfHandle::SetModified(bool modified) {
  Modified = modified;
  if (m_editor) m_editor->setModified(modified);
}

void TLrcRtfHandle::SetStart(int row, qint32 ms) {
  if (!engine()) return;
  m_engine->SetTagTime(row, ms);
  m_engine->BuildIndex();
}

int TLrcRtfHandle::IndexOfTime(qint32 ms) const {
  return engine() ? m_engine->IndexOfTime(ms) : -1;
}

void TLrcRtfHandle::DeleteRow(int row) {
  if (row < 0 || row >= GetCount()) return;
  m_engine->DeleteTag(row);
  SetModified(true);
  ClampCurrentRow();
}

// The edge argument is ignored: dragging either edge moves the row's own tag. Merging is refused,
// as is dragging in a document with more than kMaxDraggableTags tags.
void TLrcRtfHandle::MoveBoundary(int row, bool, qint32 ms, bool merge, bool notify) {
  const int count = GetCount();
  if (row < 0 || row >= count || merge || count > kMaxDraggableTags) return;
  m_engine->SetTagTime(row, ms);
  if (notify) raiseAfter(kEditEdgeMoved, row, row);
  SetModified(true);
}

// Raises the insert events like the other handles, so the tag it adds can be
// undone.
int TLrcRtfHandle::AddRowAtTime(qint32 ms, qint32) {
  if (!engine()) return -1;
  // The event before the insert needs a row number before the tag exists: an index of 2 gives 3.
  // The later event uses the row the engine reports.
  const int expected = m_engine->IndexOfTime(ms) + 1;
  raiseBefore(kEditInsert, expected, expected);
  const int row = m_engine->InsertTagAtTime(ms);
  raiseAfter(kEditInsert, row, row);
  SetModified(true);
  CurrentRow = row;
  return row;
}

// Reads nothing and ignores the text; the content arrives through the editor, as in
// CreateOwnEditorFromFile.
bool TLrcRtfHandle::LoadLrc(const QString &name, qint32, const QString *) {
  FileName = name;
  Header.clear();
  clearError();
  return true;
}

// Builds the document in a temporary editor, leaving the handle's own untouched: the rows stand
// between an opening and a closing mark line.
bool TLrcRtfHandle::SaveLrcRtfDocument(const QString &fileName, const QString &rowsText,
                                       QString *reason) {
  const ILinkNoteOptions &options = LinkNoteOptions();
  TTntRichEdit_Rx editor;
  editor.DefAttributes().AssignFont(options.DictationFont());
  if (options.DictationBackColor() != ILinkNoteOptions::kNoBackColor) {
    RichCharFormat back;
    back.autoBackColor = false;
    back.backColor = ColorToRGB(TColor(options.DictationBackColor()));
    editor.setDefaultFormat(back, kPartBackColor);
  }
  auto append = [&](const QString &text) {
    editor.setSelection(editor.length(), editor.length());
    editor.replaceSelection(text);
  };
  auto appendMarkLine = [&](const QString &mark) {
    append(QStringLiteral("\r"));
    const int at = editor.length();
    append(mark + QStringLiteral("    \r"));
    // Covers the mark and one of its four blanks, 5 characters for "[>d]". The position is taken
    // after the leading break, which therefore stays outside the mark's colours.
    editor.setSelection(at, at + int(mark.size()) + 1);
    editor.SelAttributes().AssignFont(options.DictationTagFont());
    editor.SelAttributes().SetColor(kMarkColor);
    editor.SelAttributes().SetBackColor(kMarkBack);
  };
  append(QStringLiteral("  \r  "));
  appendMarkLine(QStringLiteral("[>d]"));
  // The mark is still selected at this point; without moving to the end, the rows would replace
  // it.
  editor.setSelection(editor.length(), editor.length());
  editor.ReplaceSel(rowsText);
  appendMarkLine(QStringLiteral("[/d]"));
  append(QStringLiteral("  \r  "));
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  return RichEditSaveToFile(editor, fileName, nullptr, reason);
}

bool TLrcRtfHandle::SaveLrcRtf(const QString &name) {
  if (!m_engine) return TLrcHandle::SaveLrcRtf(name);
  clearError();
  QDir().mkpath(QFileInfo(name).absolutePath());
  QString error;
  if (!m_engine->SaveToFile(name, &error)) return fail(error);
  return true;
}

void TLrcRtfHandle::CopyTo(TSrtHandle_base *target) const {
  CopyStateTo(target);
  auto *rtf = dynamic_cast<TLrcRtfHandle *>(target);
  if (!rtf) {
    target->SetModified(GetModified());
    return;
  }
  // Must come before OwnsEditor is copied: with the flag already true, a borrowed editor would be
  // deleted as if it were owned.
  rtf->ReleaseEditor();
  rtf->OwnsEditor = OwnsEditor;
  if (OwnsEditor)
    rtf->CreateOwnEditorFromFile(FileName);
  else
    rtf->UseSharedEditor(m_engine, m_editor);
  // Comes last because loading from a file clears the editor's modified flag.
  rtf->SetModified(GetModified());
}

// --- editors ---

void TLrcRtfHandle::CreateOwnEditor() {
  ReleaseEditor();
  OwnsEditor = true;
  auto *editor = new TTntRichEdit_Rx(this);
  m_editor = editor;
  m_engine = new TRxLrcLinkNoting(this, editor);
  m_engine->iniparam();
  m_engine->PlainTextDirty = m_engine->IndexDirty = true;
  m_engine->BuildIndex();
}

// A failed load still leaves the new editor and engine in place, with the error recorded.
bool TLrcRtfHandle::CreateOwnEditorFromFile(const QString &fileName) {
  CreateOwnEditor();
  QString error;
  const bool loaded = RichEditLoadFromFile(*m_editor, fileName, &error);
  m_editor->setModified(false);
  m_engine->PlainTextDirty = m_engine->IndexDirty = true;
  m_engine->BuildIndex();
  return loaded || fail(error);
}

// The pair is only borrowed: ReleaseEditor leaves OwnsEditor false, so the caller must keep both
// alive while this handle uses them.
void TLrcRtfHandle::UseSharedEditor(TRxLrcLinkNoting *engine, TTntCustomRichEdit_Rx *editor) {
  ReleaseEditor();
  m_engine = engine;
  m_editor = editor;
}

void TLrcRtfHandle::ReleaseEditor() {
  if (OwnsEditor) {
    // The engine was built on the editor, so it goes first.
    delete m_engine;
    delete m_editor;
    OwnsEditor = false;
  }
  m_engine = nullptr;
  m_editor = nullptr;
}

void TLrcRtfHandle::AssignEditorContent(const TTntCustomRichEdit_Rx &source) {
  if (!m_editor) return;
  CopyRichEditContent(source, *m_editor);
  // Only marks the index stale; the next call to engine() brings it up to date.
  m_engine->PlainTextDirty = m_engine->IndexDirty = true;
}

TSrtHandle_base *TLrcRtfHandle::CloneDocument(QObject *owner) const {
  TSrtHandle_base *copy = CloneByFileType(owner);
  auto *rtf = dynamic_cast<TLrcRtfHandle *>(copy);
  if (!rtf) return copy;
  rtf->OnChanged = nullptr;
  rtf->OnRowSelected = nullptr;
  // Replaces whatever editor the copy holds, so edits in the clone cannot reach a shared one. The
  // callbacks are cleared first, so filling the clone does not call them.
  rtf->CreateOwnEditor();
  if (m_editor) rtf->AssignEditorContent(*m_editor);
  rtf->m_engine->iniparam();
  rtf->m_engine->BuildIndex();
  return rtf;
}
