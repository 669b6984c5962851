/*
 * Keeps a subtitle file's raw bytes and decodes them on demand, so another code page can be tried
 * without reading the disk again. Load sorts the bytes into marked text, unmarked UTF-8 or 8-bit
 * text, and decoding and saving act on that result. A successful Load therefore has to come before
 * the rest.
 */
#include "tools/codepage/TAnsiSubtitleFile.h"

#include "foundation/FileUtils.h"
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/TsrtH_Pool.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Text other than ASCII that decodes as UTF-8 without an error.
bool isUnmarkedUtf8(const QByteArray &bytes) {
  // Pure ASCII, and an empty file too, counts as 8-bit text here.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; })) return false;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  return !utf8.hasError();
}

}  // namespace

bool TAnsiSubtitleFile::Load(const QString &path, QString *error) {
  m_path = path;
  // Cleared before the first check, so a failed load leaves no bytes of the previous file behind.
  m_bytes.clear();
  m_hasMark = false;
  m_utf8 = false;
  if (!QFileInfo(path).isFile()) {
    if (error) *error = MissingFileText(path);
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Can't read %1: %2").arg(path, file.errorString());
    return false;
  }
  m_bytes = file.readAll();
  m_hasMark = TextEncoding::markOf(m_bytes) != TextEncoding::Kind::Ansi;
  m_utf8 = !m_hasMark && isUnmarkedUtf8(m_bytes);
  return true;
}

QString TAnsiSubtitleFile::Decoded(int codePage) const {
  if (m_hasMark) return TextEncoding::decode(m_bytes, 0).text;
  return m_utf8 ? QString::fromUtf8(m_bytes) : CodePages::toUnicode(m_bytes, codePage);
}

bool TAnsiSubtitleFile::DecodesWhole(int codePage) const {
  // Decoding and encoding again must give the same bytes; one without a character in the code page
  // comes back changed.
  return IsUnicode() || CodePages::fromUnicode(Decoded(codePage), codePage) == m_bytes;
}

int TAnsiSubtitleFile::GuessedCodePage(int chosen) const {
  return TextEncoding::ansiCodePageOf(m_bytes, chosen);
}

QString TAnsiSubtitleFile::MissingFileText(const QString &path) {
  return QStringLiteral("The file does not exist! \r\n\r\n") + path;
}

QString TAnsiSubtitleFile::UnicodeSaveName(const QString &sourcePath, const QString &chosen) {
  const QString sourceExt = TsrtH_Pool::ExtensionOf(sourcePath);
  // With a source ending in ".srt", "b.SRT" stays as chosen and "b.txt" becomes "b.txt.srt".
  if (TsrtH_Pool::ExtensionOf(chosen).compare(sourceExt, Qt::CaseInsensitive) == 0) return chosen;
  return chosen + sourceExt;
}

bool TAnsiSubtitleFile::SaveUnicode(const QString &text, const QString &path, int codePage,
                                    QString *error) const {
  // Canonical paths recognise the source through links or another spelling. They are empty for
  // missing files, so two missing paths would compare equal without the exists check.
  const bool replacesSource =
      QFileInfo(path).canonicalFilePath() == QFileInfo(m_path).canonicalFilePath() &&
      QFileInfo::exists(path);
  if (replacesSource && !DecodesWhole(codePage)) {
    if (error)
      *error = QStringLiteral(
                   "Some bytes of %1 have no character in code page %2; save it under another "
                   "name, so the original stays.")
                   .arg(path)
                   .arg(codePage);
    return false;
  }
  QString reason;
  if (SaveWideTextLines(path, TextEncoding::splitLines(text), &reason)) return true;
  if (error) *error = SaveErrorText(path, reason);
  return false;
}
