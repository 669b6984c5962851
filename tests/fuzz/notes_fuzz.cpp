// Opens arbitrary bytes as note files from disk the ways the program does: a
// note (RTF, or plain text by its byte-order mark or a code page), a dictation
// as a subtitle handle (LRC in rich text), an old note converted to the new
// link form, and a Quillan note imported.
#include "foundation/RichEditFiles.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TNote_Ver150_to_200.h"
#include "subtitles/TQuillan_To_LinkNote.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = WriteFuzzFile("input.note.rtf", data, size);
  TTntRichEdit_Rx note;
  RichEditLoadFromFile(note, path);
  TTntRichEdit_Rx ansi;
  LoadRichEditFromFileCP(path, 936, ansi);

  TLrcRtfHandle dictation;
  if (dictation.CreateOwnEditorFromFile(path)) {
    for (int row = 0; row < dictation.GetCount(); ++row) {
      dictation.GetStart(row);
      dictation.GetEnd(row);
      dictation.GetText(row);
    }
    dictation.IndexOfTime(1500);
    dictation.DefaultMediaEnd();
    if (dictation.SaveLrcRtf(FuzzPath("saved.lrc-rtf"))) {
      TLrcRtfHandle reloaded;
      if (!reloaded.CreateOwnEditorFromFile(FuzzPath("saved.lrc-rtf"))) abort();
    }
  }

  if (TNote_Ver150_to_200::ConvertNoteVer150To200(path, FuzzPath("converted.note.rtf"))) {
    TTntRichEdit_Rx converted;
    if (!RichEditLoadFromFile(converted, FuzzPath("converted.note.rtf"))) abort();
  }
  TQuillan_To_LinkNote quillan;
  if (quillan.LoadFile(path)) quillan.SaveToFile(FuzzPath("imported.note.rtf"));
  return 0;
}
