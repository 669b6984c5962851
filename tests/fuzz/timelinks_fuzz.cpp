// Reads arbitrary text as a note or dictation: every engine indexes it, the
// tables must stay sorted and inside the text, and lookups must not fail. The
// text tools only move blanks and line breaks.
#include "subtitles/TQuillan_To_LinkNote.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TRxLrcLinkNoting_note.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Both dirty flags are raised before BuildIndex, so the tables are asked for afresh after whatever
// edit came before this call. Teacher marks, blocks and pauses are switched on together to put
// those kinds of tag into the index too.
void check(TRxLinkNote_base &engine, const TTntRichEdit_Rx &edit) {
  engine.TeacherMarks = engine.BlocksEnabled = engine.PausesEnabled = true;
  engine.IndexDirty = engine.PlainTextDirty = true;
  engine.BuildIndex();
  if (!std::is_sorted(engine.Times.begin(), engine.Times.end())) abort();
  // The second position of a tag is its last character, not one past it: in a text of 10
  // characters a tag may end at 9 but not at 10.
  for (const PosRange &tag : engine.TagRanges)
    if (tag.first < 0 || tag.second < tag.first || tag.second >= edit.length()) abort();
  // The times cover a negative one, zero and one far beyond a lesson; 999999999 + 3000 still fits
  // a qint32.
  for (qint32 ms : {-1, 0, 1500, 60000, 999999999}) {
    engine.IndexOfTime(ms);
    engine.NeighbourLinkTime(ms, -1);
    engine.NeighbourLinkTime(ms, 1);
    engine.BlockAtTime(ms);
    engine.HasCommandBetween(ms, ms + 3000);
  }
  for (int pos = 0; pos < edit.length(); pos += 7) {
    engine.TimeTagAtPos(pos);
    engine.IsInsideLinkAt(pos);
    engine.IndexOfLinkAtPos(pos);
  }
}

// The characters other than white space, which the text tools never touch.
QString printed(const TTntRichEdit_Rx &edit) {
  QString out;
  for (QChar c : edit.text())
    if (!c.isSpace()) out += c;
  return out;
}

void tidy(TRxLrcLinkNoting &engine, TTntRichEdit_Rx &edit) {
  // Taken before the first tidy and compared after the last, so a character lost, added or moved
  // by one of the steps in between shows up.
  const QString before = printed(edit);
  for (bool paragraphs : {false, true}) {
    engine.ParagraphLayout = paragraphs;
    engine.TidyLineBreaks();
    check(engine, edit);
  }
  engine.SetBlankLinesBetweenLinks(false);
  engine.SetBlankLinesBetweenLinks(true);
  check(engine, edit);
  if (printed(edit) != before) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Latin-1 turns each byte into one character, so no input is refused as badly encoded.
  const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
  TTntRichEdit_Rx edit;
  edit.replaceSelection(text);

  TRxLinkNoting old(nullptr, &edit);
  check(old, edit);
  TSrtViewer viewer(nullptr, &edit);
  qint32 start, end;
  viewer.getLinkTimeText(text, &start, &end);
  TRxLrcLinkNoting_note note(nullptr, &edit);
  check(note, edit);
  note.GetMarkedBlockText();

  TRxLrcLinkNoting dictation(nullptr, &edit);
  check(dictation, edit);
  // LinkCount is read after check has built the index for this engine.
  for (int row = 0; row < dictation.LinkCount; ++row) dictation.GetRowText(row);
  TRxLrcLinkNoting::ParseLrcTimeTagText(text);
  if (dictation.LinkCount > 0) {
    // Moving the first link to 1234 ms can carry it past later ones, so the order is tested again.
    dictation.SetTagTime(0, 1234);
    if (!std::is_sorted(dictation.Times.begin(), dictation.Times.end())) abort();
  }

  // Both engines share one edit: the note engine tidies the text that the dictation engine has
  // already rearranged.
  tidy(dictation, edit);
  tidy(note, edit);

  TQuillan_To_LinkNote quillan;
  quillan.Convert(text);
  return 0;
}
