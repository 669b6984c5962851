#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Which companion files lie beside one media file of the favourites' list.
struct TLinkF {
  enum Mark { AnySubtitle, Chinese, English, LyricOrImage, Note, Waveform, kMarks };

  int Subtitles = 0, ChineseSubtitles = 0, EnglishSubtitles = 0;
  int LyricsOrImages = 0, Notes = 0, Waveforms = 0;
  std::array<QString, kMarks> Marks;  // "+" or empty

  bool Has(Mark mark) const { return Marks[mark] == QLatin1String("+"); }
};

// The subtitle suffix lists the marks are told by (".eng.srt", ".chs.srt"...),
// in lower case, and the last extensions of their entries (".srt").
struct TCompanionRules {
  QStringList English;
  QStringList Chinese;
  QStringList SubtitleExts;

  static TCompanionRules From(const QStringList &english, const QStringList &chinese);
  // The shared suffix lists of the options.
  static TCompanionRules FromSharedSuffixLists();
};

// The last extension E of a file name and its double extension D: from the
// nearest "." within the 16 characters before E, followed by E (just E when
// there is none). Lower case; E is empty for a name without a dot.
void CompanionExtensions(const QString &fileName, QString &ext, QString &doubleExt);

// Counts the companions of sorted[index]: the neighbours in the list (after it,
// then before it, each direction ending at the first that fails) in the same
// folder whose names begin, without case, with the media name up to the dot
// of its extension. Extensions match whole: lyric or image subtitles ".idx",
// ".sub", ".lrc", ".lrc-rtf"; notes ".note.rtf"; waveforms ".wform"; subtitles
// by the last extension of a suffix entry, their language by the whole entry.
TLinkF CountCompanions(const QStringList &sorted, int index, const TCompanionRules &rules);
