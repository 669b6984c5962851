/*
 * Moves whole notes between files and a RichDocument by way of a RichFragment. Loading reads all
 * the bytes first and touches the document only after that succeeded, trying RTF before plain
 * text. Both plain-text routes end in setPlainContent, which alone decides how line ends become
 * paragraphs.
 */
#include "foundation/RichEditFiles.h"

#include "foundation/FileUtils.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"

#include <QFile>

namespace {

const QString kFailedToSave = QStringLiteral("Failed to Save Stream");
const QString kFailedToLoad = QStringLiteral("Failed to Load Stream");

bool fail(QString *error, const QString &message) {
  if (error) *error = message;
  return false;
}

bool readFile(const QString &path, QByteArray *bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  *bytes = file.readAll();
  // readAll also returns what it got before an error, so only the file's error state tells a
  // cut-off read from a whole one.
  return file.error() == QFileDevice::NoError;
}

// Plain text: every kind of line end becomes one paragraph break.
void setPlainContent(RichDocument &edit, QString text) {
  // The pair goes first: "a\r\nb" becomes "a\rb". With single line feeds replaced first it would
  // become "a\r\rb", with an empty paragraph between.
  text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  text.replace(u'\n', u'\r');
  RichFragment fragment;
  fragment.append(text, edit.defaultFormat());
  // One format for each paragraph, which is one more than the breaks: "a\rb\r" has two breaks and
  // three paragraphs, and an empty text still has one.
  fragment.paras.fill(RichParaFormat{}, text.count(u'\r') + 1);
  edit.setContent(fragment);
}

}  // namespace

bool RichEditSaveToFile(const RichDocument &edit, const QString &path, QString *error,
                        QString *reason) {
  if (!SaveFileWhole(path, RtfWriter::write(edit.content(), true), reason))
    return fail(error, kFailedToSave);
  return true;
}

bool RichEditLoadFromFile(RichDocument &edit, const QString &path, QString *error) {
  // A save of this file that was killed before its rename left its temporary copy beside it.
  RemoveSaveLeftover(path);
  QByteArray bytes;
  if (!readFile(path, &bytes)) return fail(error, kFailedToLoad);
  RichFragment fragment;
  if (RtfReader::read(bytes, edit.defaultFormat(), &fragment, true)) {
    edit.setContent(fragment);
    return true;
  }
  setPlainContent(edit, TextEncoding::markOf(bytes) == TextEncoding::Kind::Ansi
                            ? TextEncoding::decodeUnmarked(bytes, 0).text
                            : TextEncoding::decode(bytes, 0).text);
  return true;
}

bool LoadRichEditFromFileCP(const QString &path, int codePage, RichDocument &edit) {
  QByteArray bytes;
  if (!readFile(path, &bytes)) return false;
  setPlainContent(edit, CodePages::toUnicode(bytes, codePage));
  return true;
}

void CopyRichEditContent(const RichDocument &source, RichDocument &target) {
  target.setContent(source.content());
}

void CopyRichEditSelection(const RichDocument &source, RichDocument &target) {
  target.replaceSelection(source.fragment(source.selStart(), source.selEnd()));
}
