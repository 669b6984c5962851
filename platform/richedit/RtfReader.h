#pragma once

#include "platform/richedit/RichFormats.h"
#include "platform/richedit/RichFragment.h"

#include <QByteArray>
#include <QString>

// Our RTF reader. Input is untrusted: nesting depth, parameters and \bin
// lengths are bounded, pictures, objects and ignorable destinations are
// skipped, and damaged input (unbalanced braces, truncation) gives what was
// read up to the damage.
class RtfReader {
 public:
  // True when `data` starts with "{\rtf" or "{urtf" (any letter case).
  static bool hasRtfHeader(const QByteArray &data);
  static bool hasRtfHeader(const QString &text);

  // Reads `data` into `out`, starting from `initial` (\plain returns to it with
  // its effects cleared). `ansiCodePage` decodes 8-bit text where neither
  // \ansicpg nor the font says otherwise (0: the system ANSI code page). With
  // `wholeDocument`, the break a rich edit writes after the last paragraph is
  // dropped. False, leaving `out` empty, when the data is not RTF.
  static bool read(const QByteArray &data, const RichCharFormat &initial, RichFragment *out,
                   bool wholeDocument, int ansiCodePage = 0);

  // The text of an RTF document without a rich edit, hidden text included;
  // paragraph and line breaks become CR LF. Empty when the data is not RTF.
  static QString toPlainText(const QByteArray &data, int ansiCodePage = 0);
};
