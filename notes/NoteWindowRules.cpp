/*
 * Works out what the note window shows and inserts, without needing the window: splitter shares,
 * skip statistics, teacher marks and subtitles as RTF. The splitter and statistics functions
 * calculate from their arguments alone. InsertTeacherMark takes the place from the note's engine
 * and writes through its editor. LoadSubtAsRtf gets a handle from the pool or the file and fills
 * the target either from a dictation's editor or through SubtitleRowsAsRtf.
 */
#include "notes/NoteWindowRules.h"

#include "foundation/QzMessageBox.h"
#include "foundation/RichEditFiles.h"
#include "notes/TRhNoteMgr.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"

#include <QCoreApplication>

#include <memory>

namespace {
constexpr qint32 kOpenBlockEnd = -99;
constexpr TColor kSkipOnColor = 0xFFFFFF;
constexpr TColor kOtherMarkColor = 0x0000FF;
}  // namespace

// Both splitter functions round down: 30 percent of 1000 less 4 gives 298, and 298 turned back
// into a share gives 29.
int NoteSplitWidth(int percent, int clientWidth, int splitterWidth) {
  return percent * (clientWidth - splitterWidth) / 100;
}

int NoteSplitPercent(int noteWidth, int clientWidth, int splitterWidth, int oldPercent) {
  const int room = clientWidth - splitterWidth;
  return room > 0 ? noteWidth * 100 / room : oldPercent;
}

QString SkipStatisticsText(const QList<QPair<qint32, qint32>> &blocks, qint32 durationMs) {
  QStringList lines;
  qint64 skipped = 0;
  for (const auto &block : blocks) {
    // In a medium of 60000 ms, a block from 50000 to -99 ends at 60000 and adds 10000 to the
    // skipped time. Blocks that overlap are each added in full.
    const qint32 end = block.second == kOpenBlockEnd ? durationMs : block.second;
    const qint32 length = end - block.first;
    skipped += length;
    lines << FormatSrtTime(length) + "      " + FormatSrtTime(block.first) + "      " +
                 FormatSrtTime(end);
  }
  QStringList text{"media total time =" + FormatSrtTime(durationMs),
                   "total   play  time =" + FormatSrtTime(qint32(durationMs - skipped)),
                   "total   skip  time =" + FormatSrtTime(qint32(skipped)),
                   "   ",
                   "   ",
                   "   ",
                   "   ",
                   " period               skip from             to "};
  return (text + lines).join(QStringLiteral("\r\n"));
}

bool InsertTeacherMark(TRhNoteMgr &note, int kind) {
  TRxLinkNoting *engine = note.Engine();
  TTntRichEdit_Rx *editor = note.Editor();
  // Both marks are set before BuildIndex, because the tag ranges read below have to match the
  // editor's present text.
  engine->IndexDirty = engine->PlainTextDirty = true;
  engine->BuildIndex();
  if (engine->GetLinkCount() == 0) {
    QzMessageBox(TRhNoteMgr::kNoTimeMarkMessage);
    return false;
  }
  QCoreApplication::processEvents();
  const BusyGuard busy(engine->InsertBusy);
  // A caret before the first link gives a negative index, which qMax turns into link 0; the count
  // check above ensures that link exists.
  const int link = qMax(0, engine->IndexOfLinkAtPos(editor->selStart()));
  int at = engine->TagRanges[link].second + 1;
  TFontSpec font;
  editor->DefAttributes().AssignTo(font);
  // `kind` is used as the index unchecked, so the caller must keep it within the list.
  const QString mark = TRxLinkNote_base::CommandMarks()[kind];
  // Inserts a piece at `at`, selects just that piece to format it, and moves `at` behind it.
  // Starting at 20, the blank takes 20 and the mark begins at 21. Formatting piece by piece keeps
  // the mark's colour off the blanks.
  const auto put = [&](const QString &text, const TFontSpec &format) {
    editor->setSelection(at, at);
    editor->replaceSelection(text);
    editor->setSelection(at, at + int(text.size()));
    editor->SelAttributes().AssignFont(format);
    at += int(text.size());
  };
  TFontSpec markFont = font;
  markFont.color = kind == 0 ? kSkipOnColor : kOtherMarkColor;
  put(QStringLiteral(" "), font);
  put(mark, markFont);
  put(QStringLiteral(" "), font);
  editor->setSelection(at, at);
  return true;
}

namespace {

// Text for an RTF body: control characters of RTF escaped, non-ASCII as \uN
// (signed 16-bit) with "?" for readers without Unicode, line breaks as \par.
QString escapeRtfText(const QString &text) {
  QString out;
  // CR LF becomes a single LF first; otherwise each pair would give two paragraphs.
  const QString lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (QChar c : lines) {
    if (c == u'\\' || c == u'{' || c == u'}')
      out += u'\\' + QString(c);
    else if (c == u'\n' || c == u'\r')
      out += QStringLiteral("\\par\r");
    else if (c.unicode() > 127)
      out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
    else
      out += c;
  }
  return out;
}

}  // namespace

QString SubtitleRowsAsRtf(const TSrtHandle_base &handle) {
  QStringList rows;
  for (int row = 0; row < handle.GetCount(); ++row) {
    // The first of the three blanks after \cf0 only ends the control word, so two remain in the
    // text.
    rows << "\\cf1 " + TRxLinkNoting::BuildRowLinkTextHidden(handle, row) + "\\cf0   " +
                escapeRtfText(handle.GetRawText(row));
  }
  return "{\\rtf1 {{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue255; }" +
         rows.join(QStringLiteral("\\par\r")) + "}}";
}

bool LoadSubtAsRtf(TTntCustomRichEdit_Rx &target, const QString &fileName) {
  std::unique_ptr<TSrtHandle_base> handle;
  // A file that is already the main subtitle is taken from memory, not read again. The clone is
  // needed because the unique_ptr deletes its handle, and the pool's own must survive.
  if (SubtitlePool && SubtitlePool->GetMainHandle() &&
      SubtitlePool->GetMainFileName().compare(fileName, Qt::CaseInsensitive) == 0) {
    handle.reset(SubtitlePool->GetMainHandle()->CloneByFileType());
  } else {
    TSrtHandle_base *made = nullptr;
    TsrtH_Pool::CreateHandleByExt(fileName, made, false);
    handle.reset(made);
    auto *dictation = dynamic_cast<TLrcRtfHandle *>(made);
    // A dictation loads into an editor of its own; other handles go through LoadFromFile.
    if (dictation && !dictation->CreateOwnEditorFromFile(fileName)) return false;
    if (handle && !dictation && !handle->LoadFromFile(fileName)) return false;
  }
  if (!handle) return false;
  if (auto *dictation = dynamic_cast<TLrcRtfHandle *>(handle.get());
      dictation && dictation->GetEditor()) {
    CopyRichEditContent(*dictation->GetEditor(), target);
    return true;
  }
  // The caret is put back after the whole text is replaced, cut to the new length: 500 in a text
  // that now has 200 characters becomes 200.
  const int caret = target.selStart();
  target.setSelection(0, -1);
  target.ReplaceSel(SubtitleRowsAsRtf(*handle));
  target.setSelection(qMin(caret, target.length()), qMin(caret, target.length()));
  QCoreApplication::processEvents();
  return true;
}
