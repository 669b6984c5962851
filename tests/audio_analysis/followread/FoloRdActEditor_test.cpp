/*
 * Checks the editor of a single follow-read act, from the rule it is given to the controls and
 * back. The constructor already adjusts the rule to its type, and ReadBack turns the control
 * values into a rule whose text is then compared.
 */
#include "audio_analysis/followread/FoloRdActEditor.h"

#include <gtest/gtest.h>

namespace {
TRec_foloRdAct act(quint8 type, bool relative, int value, int percent, int offset) {
  TRec_foloRdAct rec;
  rec.ActType = type;
  rec.IsRelative = relative;
  rec.ActValue = value;
  rec.Percent = percent;
  rec.OffsetSec = offset;
  return rec;
}

TEST(FoloRdActEditor, PlaysTakeACountAndTheOthersATime) {
  struct Row {
    const char *name;
    TRec_foloRdAct rec;
    const char *caption;
    bool relative;
    int value;
  } rows[] = {
      {"play media by length becomes one play", act(kActPlayMedia, true, 3, 120, 1), "set count",
       false, 1},
      {"play my voice twice stays", act(kActPlayMyVoice, false, 2, 110, 1), "set count", false, 2},
      {"record by length stays", act(kActRecord, true, 1, 130, 2), "set time", true, 1},
      {"pause in seconds stays", act(kActPause, false, 4, 110, 1), "set time", false, 4},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Plays are counted, so a play by length cannot stay: it becomes one play, whatever its value
    // was. Records and pauses keep their rule.
    const FoloRdActEditor editor(row.rec);
    EXPECT_EQ(editor.Caption(), QLatin1String(row.caption));
    EXPECT_EQ(editor.Rec().IsRelative, row.relative);
    EXPECT_EQ(editor.Rec().ActValue, row.value);
  }
}

TEST(FoloRdActEditor, TheControlsReadBackIntoTheRule) {
  struct Row {
    const char *name;
    quint8 type;
    bool bySentence;
    double factor;
    int offset, seconds;
    const char *result;
  } rows[] = {
      {"factor and offset", kActRecord, true, 1.2, 3, 0, "1.2x + 3"},
      {"2.3 is rounded, not cut to 2.2", kActRecord, true, 2.3, 0, 0, "2.3x"},
      {"negative offset", kActPause, true, 0.3, -2, 0, "0.3x - 2"},
      {"seconds", kActPause, false, 1.2, 3, 5, "5"},
      {"a play is never by length", kActPlayMedia, true, 1.2, 3, 2, "2"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    FoloRdActEditor editor(act(row.type, false, 1, 110, 1));
    // The factor is stored as a whole percent. 2.3 * 100 is slightly below 230 in floating point,
    // so cutting it would give 229 and show 2.2x. Without bySentence, or for a play, factor and
    // offset are ignored and seconds is the result.
    editor.ReadBack(row.bySentence, row.factor, row.offset, row.seconds);
    EXPECT_EQ(editor.ResultText(), QLatin1String(row.result));
  }
  const FoloRdActEditor shown(act(kActRecord, true, 1, 120, 1));
  EXPECT_EQ(shown.FactorText(), "1.2");
}
}  // namespace
