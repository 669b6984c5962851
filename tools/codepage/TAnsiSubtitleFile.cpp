#include "tools/codepage/TAnsiSubtitleFile.h"

#include "foundation/FileUtils.h"
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/TsrtH_Pool.h"

#include <QFile>
#include <QFileInfo>

bool TAnsiSubtitleFile::Load(const QString &path, QString *error) {
  m_path = path;
  m_bytes.clear();
  m_hasMark = false;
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
  return true;
}

QString TAnsiSubtitleFile::Decoded(int codePage) const {
  return m_hasMark ? TextEncoding::decode(m_bytes, 0).text
                   : CodePages::toUnicode(m_bytes, codePage);
}

bool TAnsiSubtitleFile::DecodesWhole(int codePage) const {
  return m_hasMark || CodePages::fromUnicode(Decoded(codePage), codePage) == m_bytes;
}

QString TAnsiSubtitleFile::MissingFileText(const QString &path) {
  return QStringLiteral("The file does not exist! \r\n\r\n") + path;
}

QString TAnsiSubtitleFile::UnicodeSaveName(const QString &sourcePath, const QString &chosen) {
  const QString sourceExt = TsrtH_Pool::ExtensionOf(sourcePath);
  if (TsrtH_Pool::ExtensionOf(chosen).compare(sourceExt, Qt::CaseInsensitive) == 0) return chosen;
  return chosen + sourceExt;
}

bool TAnsiSubtitleFile::SaveUnicode(const QString &text, const QString &path, int codePage,
                                    QString *error) const {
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
