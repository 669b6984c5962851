/*
 * Holds a subtitle file as parallel lists: entry i of m_lines and of m_ends belong to the same
 * line, and for text without a mark m_rawLines has its bytes too. Load fills them; the test, the
 * preview and the repair work from memory, so Load must have succeeded first. Repair makes the
 * backup, builds the new bytes and replaces the file. The two static helpers for language and
 * folder search need no loaded file.
 */
#include "tools/ocrfix/TLI_issueFile.h"

#include "foundation/FileUtils.h"
#include "platform/win/CodePages.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Splits at LF, CR LF and lone CR, handing each piece with its own end.
template <typename Text, typename Sink>
void splitKeepingEnds(const Text &text, Sink sink) {
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    // CR LF is taken as one end, so "a\r\nb\r" gives "a" with "\r\n" and "b" with "\r"; the index
    // then skips the LF.
    const qsizetype endLength =
        (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    sink(text.mid(start, i - start), text.mid(i, endLength));
    i += endLength - 1;
    start = i + 1;
  }
  // Only text after the last end makes a further piece, so a file ending in a line break gets no
  // extra empty line.
  if (start < text.size()) sink(text.mid(start), Text());
}

bool isValidUtf8(const QByteArray &bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  (void)QString(decoder(bytes));
  return !decoder.hasError();
}

bool isInteger(const QString &text) {
  bool ok = false;
  (void)text.toLongLong(&ok);
  return ok;
}

const QString kWordSeparators = QStringLiteral(" ,.?\";:!'");

}  // namespace

bool TLI_issueFile::Load(const QString &path, QString *error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Can't read %1: %2").arg(path, file.errorString());
    return false;
  }
  const QByteArray bytes = file.readAll();
  // Reached only once the file is open: a failed Load leaves the earlier path and lines as they
  // were.
  m_path = path;
  m_kind = TextEncoding::markOf(bytes);
  m_rawLines.clear();
  m_lines.clear();
  m_ends.clear();
  if (m_kind != TextEncoding::Kind::Ansi) {
    const QString text = TextEncoding::decode(bytes, 0).text;
    splitKeepingEnds(text, [this](const QString &line, const QString &end) {
      m_lines << line;
      m_ends << end;
    });
    return true;
  }
  // Plain ASCII is valid UTF-8 and so takes that branch. The bytes are split before decoding, to
  // keep each line's raw form beside its text.
  m_codePage = isValidUtf8(bytes) ? CodePages::kUtf8 : TextEncoding::ansiCodePageOf(bytes, 0);
  splitKeepingEnds(bytes, [this](const QByteArray &line, const QByteArray &end) {
    m_rawLines << line;
    m_lines << CodePages::toUnicode(line, m_codePage);
    m_ends << QString::fromLatin1(end);
  });
  return true;
}

bool TLI_issueFile::IsTrouble(const TLI_issueRules &rules) const {
  return std::any_of(m_lines.begin(), m_lines.end(),
                     [&rules](const QString &line) { return rules.IsTroubleLine(line); });
}

QString TLI_issueFile::FixedText(const TLI_issueRules &rules) const {
  QStringList fixed;
  for (const QString &line : m_lines) fixed << rules.FixLine(line);
  return fixed.join(QStringLiteral("\r\n"));
}

QByteArray TLI_issueFile::encodeLine(const QString &line) const {
  return CodePages::fromUnicode(line, m_codePage);
}

QByteArray TLI_issueFile::FixedBytes(const TLI_issueRules &rules) const {
  if (m_kind != TextEncoding::Kind::Ansi) {
    QString text;
    for (qsizetype i = 0; i < m_lines.size(); ++i) text += rules.FixLine(m_lines[i]) + m_ends[i];
    return TextEncoding::encode(text, m_kind);
  }
  QByteArray bytes;
  for (qsizetype i = 0; i < m_lines.size(); ++i) {
    const QString fixed = rules.FixLine(m_lines[i]);
    // Decoding and encoding again may not give the same bytes, so the raw ones are used unless a
    // rule changed the line.
    bytes += (fixed == m_lines[i] ? m_rawLines[i] : encodeLine(fixed)) + m_ends[i].toLatin1();
  }
  return bytes;
}

QString TLI_issueFile::BackupName(const QString &path) {
  const QString base = WithoutExt(path);
  QString name = base + QStringLiteral(".bak.srt");
  for (int n = 1; QFileInfo::exists(name); ++n) name = base + QStringLiteral(".bak.%1.srt").arg(n);
  return name;
}

bool TLI_issueFile::Repair(const TLI_issueRules &rules, bool keepBackup, QString *error) const {
  if (keepBackup) {
    const QString backup = BackupName(m_path);
    if (!QFile::copy(m_path, backup)) {
      if (error) *error = QStringLiteral("Can't copy %1 to %2").arg(m_path, backup);
      return false;
    }
  }
  QString reason;
  // The bytes come from the last Load, not from the disk, so a change made to the file in between
  // would be overwritten.
  if (SaveFileWhole(m_path, FixedBytes(rules), &reason)) return true;
  if (error) *error = SaveErrorText(m_path, reason);
  return false;
}

bool TLI_issueFile::IsMostlyNonLatin(const QStringList &lines, int codePage, int *doubleByteCount,
                                     int *wordCount) {
  // For example, 30 two-byte characters and 100 words give 30, which is over 20 and so true; 20
  // and 100 give 20 and false.
  int c = 0, w = 0;
  for (const QString &line : lines) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || isInteger(trimmed) || line.contains(QStringLiteral("-->"))) continue;
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i].unicode() >= 0x80 &&
          CodePages::fromUnicode(QString(line[i]), codePage).size() == 2)
        ++c;
      // Counts a word at the first separator after it: "Hi... you" gives 1, as the further dots
      // and the blank follow separators and the last word has none after it.
      if (i > 0 && kWordSeparators.contains(line[i]) && !kWordSeparators.contains(line[i - 1])) ++w;
    }
  }
  if (doubleByteCount) *doubleByteCount = c;
  if (wordCount) *wordCount = w;
  // max avoids dividing by zero when no separator was found; 12 two-byte characters then give
  // 1200.
  return c * 100 / std::max(w, 1) > 20;
}

QStringList TLI_issueFile::FindSrtFiles(const QString &folder) {
  QStringList files;
  QDirIterator it(folder, {QStringLiteral("*.srt")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  // QDirIterator promises no order; sorting makes repeated searches list files alike.
  std::sort(files.begin(), files.end());
  return files;
}
