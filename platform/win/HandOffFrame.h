#pragma once

#include <QByteArray>
#include <QString>

// The bytes of one hand-off message: the message number and the text length as
// big-endian 32-bit words, then the text as UTF-8. The receiver answers a whole
// frame with one receipt byte.
namespace HandOffFrame {

// Longer texts are refused: a media path never comes near this.
constexpr quint32 kMaxTextBytes = 64 * 1024;
constexpr char kReceipt = '\x06';

enum class State { Incomplete, Complete, Bad };

// The text is cut to kMaxTextBytes.
QByteArray Encode(quint32 message, const QString &text);

// Reads one frame from the start of `bytes`. Complete: `message`, `text` and
// `used` (the frame's size) are set. Incomplete: more bytes may complete it.
// Bad: the length is over the limit; the connection is to be dropped.
State Parse(const QByteArray &bytes, quint32 &message, QString &text, qsizetype &used);

}  // namespace HandOffFrame
