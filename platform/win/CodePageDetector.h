#pragma once

#include <QByteArray>

// Guesses the legacy Chinese, Japanese or Korean code page of 8-bit text
// without a byte-order mark (uchardet), for subtitles made on systems whose
// ANSI code page was not ours.
namespace CodePageDetector {

// The Windows code page (936, 950, 932, 949) of `bytes` when the detector is
// sure enough and the bytes decode cleanly in it; 0 otherwise (plain ASCII,
// UTF-8, other languages or too little text), so callers keep their own rule.
int detectCjk(const QByteArray &bytes);

}  // namespace CodePageDetector
