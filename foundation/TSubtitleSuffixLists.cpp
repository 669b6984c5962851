/*
 * Supplies the default subtitle and note suffixes and the one instance that the program shares;
 * position in a list matters, as the lists are tried in order.
 */
#include "foundation/TSubtitleSuffixLists.h"

TSubtitleSuffixLists::TSubtitleSuffixLists()
    : lbSrtEng{".eng.srt",     ".english.srt", ".en.srt",          ".0x0409.srt",
               ".srt",         ".note.srt",    ".lrc.srt",         ".empty.srt",
               ".lrc",         ".auto.srt",    ".auto.lrc",        ".idxsub.srt",
               ".eng.lrc-rtf", ".en.lrc-rtf",  ".english.lrc-rtf", ".lrc-rtf"},
      lbSrtChi{".cn.srt",       ".chs.srt",        ".chn.srt",     ".chs_ocr.srt", ".gb.srt",
               ".0x0804.srt",   ".0x0404.srt",     ".cht_ocr.srt", ".big5.srt",    ".bg5.srt",
               ".cht.srt",      ".chinese.srt",    ".ch.srt",      ".chi.srt",     ".eng-cn.srt",
               ".lrc.srt",      ".empty.srt",      ".chs.lrc-rtf", ".gb.lrc-rtf",  ".cht.lrc-rtf",
               ".big5.Lrc-rtf", ".chinese.lrc-rtf"},
      LbxNoteExt{".note.rtf", ".outline.rtf"} {}

TSubtitleSuffixLists &TSubtitleSuffixLists::Shared() {
  // Built at the first call and kept until the program ends; callers get a reference, so an edit
  // reaches all of them.
  static TSubtitleSuffixLists lists;
  return lists;
}
