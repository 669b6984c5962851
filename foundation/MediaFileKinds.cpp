/*
 * Tells media kinds apart by the file name alone, without opening the file.
 */
#include "foundation/MediaFileKinds.h"

#include <initializer_list>

namespace {
// The listed extensions need their dot and lower case, since only the path's own extension is
// lowered before the exact comparison.
bool extIsOneOf(const QString &path, std::initializer_list<const char *> exts) {
  const QString ext = LowerFileExt(path);
  for (const char *e : exts)
    if (ext == QLatin1String(e)) return true;
  return false;
}
}  // namespace

// The folders are cut off first, so a dot in a folder's name doesn't count: "/a.b/song" gives
// nothing, "/a.b/song.x.MP3" gives ".mp3".
QString LowerFileExt(const QString &path) {
  const QString name = path.mid(path.lastIndexOf('/') + 1);
  const int dot = int(name.lastIndexOf('.'));
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

bool IsRmvbFile(const QString &path) { return extIsOneOf(path, {".rmvb"}); }
bool IsSwfFile(const QString &path) { return extIsOneOf(path, {".swf"}); }
bool IsMp3File(const QString &path) { return extIsOneOf(path, {".mp3"}); }
bool IsRmFile(const QString &path) { return extIsOneOf(path, {".rm"}); }
// Overlaps with IsRmFile and IsRmvbFile, so a caller that tells them apart has to test the
// narrower kind first.
bool IsRealMediaFile(const QString &path) {
  return extIsOneOf(path, {".rm", ".ram", ".rmvb", ".ra", ".rpm"});
}
bool IsDvdFileName(const QString &path) { return extIsOneOf(path, {".ifo", ".vob"}); }
bool IsCdaFile(const QString &path) { return extIsOneOf(path, {".cda"}); }
bool IsVobFile(const QString &path) { return extIsOneOf(path, {".vob"}); }
bool IsIfoFile(const QString &path) { return extIsOneOf(path, {".ifo"}); }
bool IsDvdtFile(const QString &path) { return extIsOneOf(path, {".dvdt"}); }
