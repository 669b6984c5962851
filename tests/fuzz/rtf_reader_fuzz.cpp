// Reads arbitrary bytes as RTF into a document, writes it out and reads that
// back: the second reading must give the same text.
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  QByteArray bytes("{\\rtf1 ");
  bytes.append(reinterpret_cast<const char *>(data), qsizetype(size));
  RichFragment fragment;
  if (!RtfReader::read(bytes, RichCharFormat{}, &fragment, true, 936)) return 0;
  RichDocument doc;
  doc.setContent(fragment);
  doc.setSelection(doc.length() / 3, doc.length() / 2);
  doc.replaceSelection(doc.fragment(0, doc.length() / 4));
  const QByteArray written = RtfWriter::write(doc.content(), true, 1252);
  RichFragment again;
  RtfReader::read(written, RichCharFormat{}, &again, true, 1252);
  if (again.text != doc.text()) abort();
  return 0;
}
