/*
 * Reads a subtitle through the handle for its extension and saves it as SRT, LRC or LRC-RTF.
 * ConvertFile() sends an SRT target straight to ConvertToSrt(); the other two are saved from an
 * SRT that a second handle loads. piecesOf() names the output for both ConvertToSrt() and
 * TargetFiles(), so the names foretold and the names written agree. Handles live for one call, and
 * the temporary path is the only state kept.
 */
#include "tools/convert/TSubtitleConverter.h"

#include "foundation/FileUtils.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSSA_Base_Handle.h"
#include "subtitles/Tsmi_Base_Handle.h"
#include "subtitles/TsrtH_Pool.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

using Handle = std::unique_ptr<TSrtHandle_base>;

// The whole extension is compared, dot included, so ".LRC" matches ".lrc" but ".lrc-rtf" does not.
bool extIs(const QString &path, const char *ext) {
  return TsrtH_Pool::ExtensionOf(path).compare(QLatin1String(ext), Qt::CaseInsensitive) == 0;
}

bool isSami(const QString &path) {
  return extIs(path, ".smi") || extIs(path, ".smil") || extIs(path, ".sami");
}

// A class or style name comes from the file: it may not lead the output out of its folder.
QString safeNamePart(QString name) {
  // "a/b:c" becomes "a_b_c"; control characters are replaced too.
  for (QChar &c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32) c = u'_';
  return name == "." || name == ".." ? QStringLiteral("_") : name;
}

// The handle for a source: the 8-bit twin for text without a byte-order mark, except for
// LRC-RTF, which is rich text. Not registered with the subtitle manager.
Handle handleFor(const QString &path) {
  // Starts as null, so that if no handle is created the result is an empty Handle, which the
  // callers test for.
  TSrtHandle_base *raw = nullptr;
  if (!extIs(path, ".lrc-rtf") && FileHasNoBom(path))
    TsrtH_Pool::CreateAnsiHandleByExt(path, raw);
  else
    TsrtH_Pool::CreateHandleByExt(path, raw, false);
  // A parent left in place could delete the handle as well as the unique_ptr.
  if (raw) raw->setParent(nullptr);  // ours for this one step
  return Handle(raw);
}

// An LRC-RTF handle must get its own editor from the file before LoadFromFile(). `error` may be
// null, as TargetFiles() passes it.
bool loadSource(TSrtHandle_base &handle, const QString &path, QString *error) {
  if (auto *rtf = dynamic_cast<TLrcRtfHandle *>(&handle)) {
    if (!rtf->CreateOwnEditorFromFile(path)) {
      if (error) *error = QStringLiteral("Can't read %1").arg(path);
      return false;
    }
  }
  if (handle.LoadFromFile(path)) return true;
  if (error) *error = handle.LastError();
  return false;
}

struct OutputPiece {
  QString file;
  int classIndex;  // SAMI class, or -1
  int exclusion;   // ASS style kept, or -1 for every row
};

// Decides the output files without writing any, and gives at least one piece. With classes A and
// B, "film.srt" becomes "film.A.srt" and "film.B.srt"; with `split` off the destination itself is
// the only piece.
QList<OutputPiece> piecesOf(TSrtHandle_base &handle, const QString &source,
                            const QString &destination, bool split) {
  const QString stem = TSubtitleConverter::WithExtension(destination, QString());
  if (auto *sami = dynamic_cast<Tsmi_Base_Handle *>(&handle); sami && isSami(source)) {
    sami->ShowSourceLabel = true;
    if (!split || sami->ClassList.size() <= 1) return {{destination, 0, -1}};
    QList<OutputPiece> parts;
    for (int i = 0; i < sami->ClassList.size(); ++i)
      parts.append({stem + '.' + safeNamePart(sami->ClassList[i]) + ".srt", i, -1});
    return parts;
  }
  auto *ssa = dynamic_cast<TSSA_Base_Handle *>(&handle);
  if (!ssa || !ssa->IsAss || !split || ssa->MainStyles.size() < 2) return {{destination, -1, -1}};
  QList<OutputPiece> parts;
  // The index stored with the style is passed on, not its position in this loop.
  for (const auto &[name, index] : ssa->MainStyles)
    parts.append({stem + '.' + safeNamePart(name) + ".srt", -1, index});
  return parts;
}

}  // namespace

TSubtitleConverter::TSubtitleConverter(QString tempSrtPath) : m_tempSrt(std::move(tempSrtPath)) {}

// "D:/a/film.smi" has 13 characters and an extension of 4, so the first 9 stay and `ext` follows.
// An empty `ext` gives the bare stem.
QString TSubtitleConverter::WithExtension(const QString &path, const QString &ext) {
  return path.left(path.size() - TsrtH_Pool::ExtensionOf(path).size()) + ext;
}

// Only the names are compared, so ".smi" and ".sami" count as different kinds.
bool TSubtitleConverter::SameKind(const QString &source, const QString &destination) {
  return TsrtH_Pool::ExtensionOf(source).compare(TsrtH_Pool::ExtensionOf(destination),
                                                 Qt::CaseInsensitive) == 0;
}

QStringList TSubtitleConverter::ConvertToSrt(const QString &source, const QString &destination,
                                             QString *error, bool splitLanguages) {
  if (!QFileInfo(source).isFile()) {
    if (error) *error = QStringLiteral("The file does not exist! \r\n\r\n") + source;
    return {};
  }
  // SRT is not in this list: ConvertFile() loads an SRT source itself for the LRC targets.
  const bool readable = isSami(source) || extIs(source, ".ssa") || extIs(source, ".ass") ||
                        extIs(source, ".ksc") || extIs(source, ".lrc") || extIs(source, ".lrc-rtf");
  const Handle handle = readable ? handleFor(source) : nullptr;
  if (!handle) {
    if (error) *error = QStringLiteral("No subtitle reader for %1").arg(source);
    return {};
  }
  if (!loadSource(*handle, source, error)) return {};
  // Lyrics keep their empty rows: they are pauses the learner times.
  const bool keepEmpty = extIs(source, ".lrc") || extIs(source, ".lrc-rtf");
  QStringList written;
  for (const OutputPiece &piece : piecesOf(*handle, source, destination, splitLanguages)) {
    // One handle is saved once per piece, so the class must be set before each save. The max turns
    // the -1 of a piece without a class into 0.
    if (auto *sami = dynamic_cast<Tsmi_Base_Handle *>(handle.get()))
      sami->CurrentClass = std::max(piece.classIndex, 0);
    // The first failed save ends the loop; the files saved before it stay on disk and are
    // returned.
    if (!handle->SaveSrt(piece.file, false, piece.exclusion, keepEmpty)) {
      if (error) *error = handle->LastError();
      return written;
    }
    written << piece.file;
  }
  return written;
}

// Never gives an empty list: a source that is missing or cannot be loaded yields the destination.
// Only SAMI and ASS sources with an SRT destination are read, so other calls cost no load.
QStringList TSubtitleConverter::TargetFiles(const QString &source, const QString &destination) {
  if (!extIs(destination, ".srt") || !(isSami(source) || extIs(source, ".ass")) ||
      !QFileInfo(source).isFile())
    return {destination};
  const Handle handle = handleFor(source);
  if (!handle || !loadSource(*handle, source, nullptr)) return {destination};
  QStringList files;
  // Splitting is on here as it is by default in ConvertToSrt(); the two must stay alike.
  for (const OutputPiece &piece : piecesOf(*handle, source, destination, true)) files << piece.file;
  return files;
}

bool TSubtitleConverter::ConvertFile(const QString &source, const QString &destination,
                                     QString *error, QStringList *written) const {
  if (extIs(destination, ".srt")) {
    const QStringList files = ConvertToSrt(source, destination, error);
    if (written) *written = files;
    return !files.isEmpty();
  }
  // The target kind is checked before any work, so an unknown one leaves the temporary file
  // untouched.
  const bool lrc = extIs(destination, ".lrc");
  if (!lrc && !extIs(destination, ".lrc-rtf")) {
    if (error) *error = QStringLiteral("No writer for %1").arg(destination);
    return false;
  }
  QString intermediate = source;
  if (!extIs(source, ".srt")) {
    // Never build the target from an earlier run's temporary file.
    QFile::remove(m_tempSrt);
    intermediate = m_tempSrt;
    // Splitting must be off: the parts would get names of their own, and nothing would be at
    // m_tempSrt to load.
    if (ConvertToSrt(source, intermediate, error, false).isEmpty()) return false;
  } else if (!QFileInfo(source).isFile()) {
    if (error) *error = QStringLiteral("The file does not exist! \r\n\r\n") + source;
    return false;
  }
  // The intermediate is an SRT in either case, so plain LoadFromFile() is enough, without the
  // editor step of loadSource().
  const Handle handle = handleFor(intermediate);
  if (!handle || !handle->LoadFromFile(intermediate)) {
    if (error) *error = handle ? handle->LastError() : QStringLiteral("Can't read ") + intermediate;
    return false;
  }
  const bool saved = lrc ? handle->SaveLrc(destination) : handle->SaveLrcRtf(destination);
  if (!saved && error) *error = handle->LastError();
  // On failure *written keeps what the caller had in it.
  if (saved && written) *written = {destination};
  return saved;
}
