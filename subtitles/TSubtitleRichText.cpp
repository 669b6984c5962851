/*
 * Loads RTF files as plain text through a temporary document and forwards time tags and LRC-RTF
 * saving to the classes that implement them.
 */
#include "subtitles/TSubtitleRichText.h"

#include "foundation/RichEditFiles.h"
#include "platform/richedit/RichDocument.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TRxLrcLinkNoting.h"

bool TSubtitleRichText::RtfFileToPlainText(const QString &path, QString *text) {
  RichDocument document;
  if (!RichEditLoadFromFile(document, path)) return false;
  *text = document.text();
  // The document ends paragraphs with a lone CR, which becomes CR LF here; a failed load leaves
  // the caller's text untouched.
  text->replace(u'\r', QLatin1String("\r\n"));
  return true;
}

QString TSubtitleRichText::FormatTimeTag(qint32 ms, bool brackets) {
  return TRxLrcLinkNoting::FormatTimeTag(ms, brackets);
}

bool TSubtitleRichText::SaveLrcRtfDocument(const QString &path, const QString &text,
                                           QString *reason) {
  return TLrcRtfHandle::SaveLrcRtfDocument(path, text, reason);
}
