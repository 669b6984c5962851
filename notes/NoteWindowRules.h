#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TRhNoteMgr;
class TSrtHandle_base;
class TTntCustomRichEdit_Rx;

// The note window's rules that need no window.

// Width of the note pane beside the dictation pane: `percent` of the room
// the splitter leaves (whole-number division).
int NoteSplitWidth(int percent, int clientWidth, int splitterWidth);
// The share a moved splitter leaves the note pane; `oldPercent` when there is
// no room to divide (the area is no wider than the splitter).
int NoteSplitPercent(int noteWidth, int clientWidth, int splitterWidth, int oldPercent);

// The skip statistics of a note: blocks (start, end; an end of -99 runs to
// the media end), the media's duration in ms.
QString SkipStatisticsText(const QList<QPair<qint32, qint32>> &blocks, qint32 durationMs);

// Puts teacher mark `kind` (0 SkipOn .. 4 autoPause) behind the tag of the
// link at or before the caret of `note`, between blanks in the editor font;
// false, with the "No time Mark!" message, when the note has no link.
bool InsertTeacherMark(TRhNoteMgr &note, int kind);

// The rows of a subtitle as a rich-text note: each row's time link (its range
// hidden) and two blanks in front of its text, rows one per paragraph. The
// row texts are escaped, so braces and backslashes in a subtitle stay text.
QString SubtitleRowsAsRtf(const TSrtHandle_base &handle);
// A subtitle file as rich text in `target` (the document compare tool's
// sources): a dictation's own document, any other subtitle through
// SubtitleRowsAsRtf. False when no handle reads the file.
bool LoadSubtAsRtf(TTntCustomRichEdit_Rx &target, const QString &fileName);
