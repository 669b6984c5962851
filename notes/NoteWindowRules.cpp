#include "notes/NoteWindowRules.h"

#include "foundation/QzMessageBox.h"
#include "notes/TRhNoteMgr.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QCoreApplication>

namespace {
constexpr qint32 kOpenBlockEnd = -99;
constexpr TColor kSkipOnColor = 0xFFFFFF;
constexpr TColor kOtherMarkColor = 0x0000FF;
}  // namespace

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
  engine->IndexDirty = engine->PlainTextDirty = true;
  engine->BuildIndex();
  if (engine->GetLinkCount() == 0) {
    QzMessageBox(TRhNoteMgr::kNoTimeMarkMessage);
    return false;
  }
  QCoreApplication::processEvents();
  const BusyGuard busy(engine->InsertBusy);
  const int link = qMax(0, engine->IndexOfLinkAtPos(editor->selStart()));
  int at = engine->TagRanges[link].second + 1;
  TFontSpec font;
  editor->DefAttributes().AssignTo(font);
  const QString mark = TRxLinkNote_base::CommandMarks()[kind];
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
