/*
 * Converts the settings remembered for one media file between a TMediaFileOptions record and the
 * keys of an ini section. Companion file names are shortened on writing, relative to the media
 * path or the project folder, and expanded again on reading. Both directions work from MediaFile,
 * so the caller must set it first; it is not stored. Small values travel as comma lists whose
 * items are known by position alone, so reader and writer must keep the same order.
 * DeriveSubtitleFlags comes after a read, because it needs Found and the expanded paths.
 */
#include "foundation/TMediaFileOptions.h"

#include "foundation/TUnicIniFile.h"

#include <QFileInfo>

namespace {

// Media path without its extension but with the dot ("/a/film.avi" → "/a/film.").
QString mediaBaseWithDot(const QString &mediaFile) {
  // A dot counts only after the last slash: "/a.b/film" has no extension and gives "/a.b/film.".
  // With neither character both indexes are -1 and the dot is simply appended.
  const int slash = int(mediaFile.lastIndexOf('/'));
  const int dot = int(mediaFile.lastIndexOf('.'));
  return (dot > slash ? mediaFile.left(dot) : mediaFile) + '.';
}

// "/a/film.avi" gives "film."; without a slash lastIndexOf is -1, so mid(0) keeps the whole name.
QString mediaNameWithDot(const QString &mediaFile) {
  const QString base = mediaBaseWithDot(mediaFile);
  return base.mid(base.lastIndexOf('/') + 1);
}

// The first item before a comma; the rest stays in `items`.
QString takeItem(QString &items) {
  // "50,60" returns "50" and leaves "60"; the last item leaves an empty string, from which further
  // calls take empty items.
  const int comma = int(items.indexOf(','));
  QString item = comma < 0 ? items : items.left(comma);
  items = comma < 0 ? QString() : items.mid(comma + 1);
  return item;
}

// An empty or missing item is 0, not the fallback, which serves text that isn't a number. "40,x"
// read into PaneSizes gives 40, 50 and then four zeros.
qint32 intItem(QString &items, qint32 fallback) {
  const QString item = takeItem(items).trimmed();
  if (item.isEmpty()) return 0;
  bool ok = false;
  const qint32 value = item.toInt(&ok);
  return ok ? value : fallback;
}

// Anything but exactly "0" is true, a missing item included; the item is not trimmed.
bool boolItem(QString &items) { return takeItem(items) != QStringLiteral("0"); }

QString joined(std::initializer_list<qint32> values) {
  QStringList items;
  for (qint32 v : values) items.append(QString::number(v));
  return items.join(',');
}

QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// MediaFile is cleared too, so it must be set again before names are stored or expanded.
void ResetMediaFileOptions(TMediaFileOptions &options) {
  TMediaFileOptions fresh;
  fresh.NoteFile = options.NoteFile;
  fresh.LayoutAction = options.LayoutAction;
  options = fresh;
}

// The names in `from` are full paths and are taken over unchanged. Found and the two derived
// subtitle flags come along as well.
void CopyMediaFileOptions(const TMediaFileOptions &from, TMediaFileOptions &to) {
  TMediaFileOptions copy = from;
  copy.DiscId = to.DiscId;
  copy.MediaFile = to.MediaFile;
  copy.ProjectDir = to.ProjectDir;
  copy.NoteFile = to.NoteFile;
  copy.LayoutAction = to.LayoutAction;
  to = copy;
}

// With "/a/film.avi", "/a/film.en.srt" becomes ".en.srt". The base includes the dot, so
// "/a/film2.srt" doesn't match and stays a full path. The media folder is tried before the project
// folder.
QString StoredFileName(const TMediaFileOptions &options, const QString &fileName) {
  const QString base = mediaBaseWithDot(options.MediaFile);
  if (fileName.startsWith(base)) return fileName.mid(base.size() - 1);
  if (!options.ProjectDir.isEmpty()) {
    const QString projectBase = options.ProjectDir + mediaNameWithDot(options.MediaFile);
    // The size less one keeps the dot: with the project folder "/p/", "/p/film.srt" becomes
    // "$.srt".
    if (fileName.startsWith(projectBase)) return '$' + fileName.mid(projectBase.size() - 1);
  }
  return fileName;
}

QString ExpandStoredFileName(const TMediaFileOptions &options, const QString &stored) {
  // The stored part brings its own dot, so the one at the end of the base is chopped off first.
  if (stored.startsWith('.')) return mediaBaseWithDot(options.MediaFile).chopped(1) + stored;
  if (stored.startsWith(QStringLiteral("$.")))
    return options.ProjectDir + mediaNameWithDot(options.MediaFile).chopped(1) + stored.mid(1);
  return stored;
}

void ReadMediaFileOptions(TUnicCustomIniFile &ini, const QString &section,
                          TMediaFileOptions &options) {
  options.Found = false;
  if (section.isEmpty()) return;
  QStringList keys;
  ini.ReadSection(section, keys);
  options.Found = !keys.isEmpty();
  if (!options.Found) return;
  const TMediaFileOptions defaults;
  // Must be read before the file names, since fileKey expands "$." names with options.ProjectDir.
  options.ProjectDir = ini.ReadString(section, "pjpath", QString());
  const auto fileKey = [&](const char *key) {
    return ExpandStoredFileName(options, ini.ReadString(section, key, QString()));
  };
  options.MainSubFile = fileKey("stMF");
  options.AuxSub1File = fileKey("stX1F");
  options.AuxSub2File = fileKey("stX2F");
  options.NoteFile = fileKey("NoteF");
  options.CompareFile = fileKey("COF");
  options.CpfFile = fileKey("CPF");
  options.LayoutAction = ini.ReadString(section, "LOActNm", QString());

  // The fallbacks come from a fresh record, not from `options`, which may still hold the values of
  // another media file.
  QString items = ini.ReadString(section, "AB", QString());
  for (std::size_t i = 0; i < options.PaneSizes.size(); ++i)
    options.PaneSizes[i] = intItem(items, defaults.PaneSizes[i]);

  // Three flags and then the height, as in "1,1,0,110".
  items = ini.ReadString(section, "LO", QString());
  options.ShowCaptions = boolItem(items);
  options.SubBarDefault = boolItem(items);
  options.SubBarUnderFilm = boolItem(items);
  options.BottomPanelHeight = intItem(items, defaults.BottomPanelHeight);

  items = ini.ReadString(section, "Mpp", QString());
  options.LastPositionMs = intItem(items, defaults.LastPositionMs);
  options.WaveAmplitude = intItem(items, defaults.WaveAmplitude);
  options.CompareSourceKind = intItem(items, defaults.CompareSourceKind);
  options.AudioStream = intItem(items, defaults.AudioStream);
  options.AudioChannel = intItem(items, defaults.AudioChannel);

  options.DiscId = ini.ReadString(section, "dkid", QString());
}

// Found, MediaFile and the two derived subtitle flags are not written. A new list item belongs at
// the end of its list, or values already stored would be read into the wrong fields.
void WriteMediaFileOptions(TUnicCustomIniFile &ini, const QString &section,
                           const TMediaFileOptions &o) {
  ini.WriteString(section, "stMF", StoredFileName(o, o.MainSubFile));
  ini.WriteString(section, "stX1F", StoredFileName(o, o.AuxSub1File));
  ini.WriteString(section, "stX2F", StoredFileName(o, o.AuxSub2File));
  ini.WriteString(section, "NoteF", StoredFileName(o, o.NoteFile));
  ini.WriteString(section, "LOActNm", o.LayoutAction);
  const auto &p = o.PaneSizes;
  ini.WriteString(section, "AB", joined({p[0], p[1], p[2], p[3], p[4], p[5]}));
  ini.WriteString(section, "LO",
                  QStringList{flag(o.ShowCaptions), flag(o.SubBarDefault), flag(o.SubBarUnderFilm),
                              QString::number(o.BottomPanelHeight)}
                      .join(','));
  ini.WriteString(section, "COF", StoredFileName(o, o.CompareFile));
  ini.WriteString(section, "CPF", StoredFileName(o, o.CpfFile));
  // A cleared value must not leave the old one behind in the section.
  if (o.ProjectDir.isEmpty())
    ini.DeleteKey(section, "pjpath");
  else
    ini.WriteString(section, "pjpath", o.ProjectDir);
  ini.WriteString(section, "Mpp",
                  joined({o.LastPositionMs, o.WaveAmplitude, o.CompareSourceKind, o.AudioStream,
                          o.AudioChannel}));
  if (o.DiscId.isEmpty())
    ini.DeleteKey(section, "dkid");
  else
    ini.WriteString(section, "dkid", o.DiscId);
}

// Without a stored record both flags keep their values. Otherwise one name is enough for
// HasSubFiles, even if its file is gone, and one named file that doesn't exist sets
// SubFileMissing.
void DeriveSubtitleFlags(TMediaFileOptions &options) {
  if (!options.Found) return;
  bool any = false;
  bool missing = false;
  for (const QString *name : {&options.MainSubFile, &options.AuxSub1File, &options.AuxSub2File}) {
    if (name->isEmpty()) continue;
    any = true;
    if (!QFileInfo::exists(*name)) missing = true;
  }
  options.HasSubFiles = any;
  options.SubFileMissing = missing;
}
