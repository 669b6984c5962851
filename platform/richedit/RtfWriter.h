#pragma once

#include "platform/richedit/RichFragment.h"

#include <QByteArray>

// Our RTF writer: a font and a colour table, then runs with the control words
// the reader knows. Text outside ASCII is written as \uN with a '?' fallback,
// so nothing depends on a code page.
class RtfWriter {
 public:
  // With `wholeDocument` a final \par closes the last paragraph, as a rich
  // edit writes it (the reader drops it again).
  static QByteArray write(const RichFragment &fragment, bool wholeDocument, int ansiCodePage = 0);
};
