/*
 * Finds the files that belong to a media file by walking both ways from it in a sorted list, then
 * turns the counts into "+" marks. Neighbours are taken while folder and stem match, and each is
 * sorted into a kind by its last one or two extensions. The sort must keep files of one stem
 * together, since each walk stops at the first mismatch.
 */
#include "shell/favourites/TLinkF.h"

#include "foundation/TSubtitleSuffixLists.h"

namespace {

QString lastExtension(const QString &suffix) {
  const int dot = int(suffix.lastIndexOf('.'));
  return dot < 0 ? QString() : suffix.mid(dot).toLower();
}

QStringList lowered(const QStringList &list) {
  QStringList out;
  for (const QString &entry : list) out << entry.trimmed().toLower();
  return out;
}

int nameStart(const QString &path) { return int(path.lastIndexOf('/')) + 1; }

// The folder part of both paths is the same and the name begins with `stem`.
bool isCompanion(const QString &path, const QString &folder, const QString &stem) {
  const int start = nameStart(path);
  return QStringView(path).left(start) == folder &&
         QStringView(path).mid(start).startsWith(stem, Qt::CaseInsensitive);
}

void count(const QString &path, const TCompanionRules &rules, TLinkF &link) {
  QString ext, doubleExt;
  CompanionExtensions(path.mid(nameStart(path)), ext, doubleExt);
  if (ext.isEmpty()) return;
  static const QStringList kLyricOrImage{".idx", ".sub", ".lrc", ".lrc-rtf"};
  if (kLyricOrImage.contains(ext)) {
    ++link.LyricsOrImages;
  } else if (doubleExt == QLatin1String(".note.rtf")) {
    ++link.Notes;
  } else if (ext == QLatin1String(".wform")) {
    ++link.Waveforms;
  } else {
    if (!rules.SubtitleExts.contains(ext)) return;
    ++link.Subtitles;
    // A plain "film.srt" has no second extension and so names no language; it counts as a subtitle
    // only.
    if (doubleExt == ext) return;
    if (rules.English.contains(doubleExt)) ++link.EnglishSubtitles;
    if (rules.Chinese.contains(doubleExt)) ++link.ChineseSubtitles;
  }
}

}  // namespace

TCompanionRules TCompanionRules::From(const QStringList &english, const QStringList &chinese) {
  TCompanionRules rules{lowered(english), lowered(chinese), {}};
  // The subtitle extensions come from the language suffixes themselves: an entry ".eng.srt" adds
  // ".srt", once however many entries end in it.
  for (const QStringList *list : {&rules.English, &rules.Chinese}) {
    for (const QString &entry : *list) {
      const QString ext = lastExtension(entry);
      if (!ext.isEmpty() && !rules.SubtitleExts.contains(ext)) rules.SubtitleExts << ext;
    }
  }
  return rules;
}

TCompanionRules TCompanionRules::FromSharedSuffixLists() {
  const TSubtitleSuffixLists &lists = TSubtitleSuffixLists::Shared();
  return From(lists.lbSrtEng, lists.lbSrtChi);
}

void CompanionExtensions(const QString &fileName, QString &ext, QString &doubleExt) {
  const int dot = int(fileName.lastIndexOf('.'));
  if (dot < 0) {
    ext.clear();
    doubleExt.clear();
    return;
  }
  ext = fileName.mid(dot).toLower();
  doubleExt = ext;
  // Looks back at most 16 characters for a second dot: "film.eng.srt" gives ".eng.srt". With none
  // in reach, doubleExt stays equal to ext.
  for (int i = dot - 1; i >= 0 && i >= dot - 16; --i) {
    if (fileName[i] == '.') {
      doubleExt = fileName.mid(i).toLower();
      break;
    }
  }
}

TLinkF CountCompanions(const QStringList &sorted, int index, const TCompanionRules &rules) {
  TLinkF link;
  if (index < 0 || index >= sorted.size()) return link;
  const QString &media = sorted[index];
  const int start = nameStart(media);
  const int dot = int(media.lastIndexOf('.'));
  // A last dot before the name belongs to a folder, so the file has no extension and gets no
  // marks.
  if (dot < start) return link;
  const QString folder = media.left(start);
  // The stem keeps its dot: "film.mp4" gives "film.", which "film.srt" matches and "film2.srt"
  // does not.
  const QString stem = media.mid(start, dot - start + 1);
  for (int i = index + 1; i < sorted.size() && isCompanion(sorted[i], folder, stem); ++i) {
    count(sorted[i], rules, link);
  }
  for (int i = index - 1; i >= 0 && isCompanion(sorted[i], folder, stem); --i) {
    count(sorted[i], rules, link);
  }
  const auto mark = [](bool on) { return on ? QStringLiteral("+") : QString(); };
  link.Marks[TLinkF::AnySubtitle] = mark(link.Subtitles > 0);
  link.Marks[TLinkF::Chinese] = mark(link.ChineseSubtitles > 0);
  // Subtitles without a known language pass for English unless a Chinese one is present:
  // "film.srt" alone marks English.
  link.Marks[TLinkF::English] =
      mark(link.EnglishSubtitles > 0 || (link.Subtitles > 0 && link.ChineseSubtitles == 0));
  link.Marks[TLinkF::LyricOrImage] = mark(link.LyricsOrImages > 0);
  link.Marks[TLinkF::Note] = mark(link.Notes > 0);
  link.Marks[TLinkF::Waveform] = mark(link.Waveforms > 0);
  return link;
}
