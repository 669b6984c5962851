#pragma once

#include <QStringList>

// The suffix lists that decide which files beside a media file are its
// subtitles and notes, in the order they are tried. The options window edits
// the one shared instance; the finders read it at every search, so an edit
// changes the next search at once.
class TSubtitleSuffixLists {
 public:
  TSubtitleSuffixLists();

  QStringList lbSrtEng;        // English subtitles
  QStringList lbSrtChi;        // Chinese subtitles
  QStringList LbxNoteExt;      // notes
  bool cbxEngSrtPrior = true;  // prefer English when several languages exist

  static TSubtitleSuffixLists &Shared();
};
