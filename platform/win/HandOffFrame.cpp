/*
 * Encode writes a fixed head and the text behind it; Parse checks the head first and sets its
 * outputs only for a complete frame, so a receiver can call it again as bytes arrive.
 */
#include "platform/win/HandOffFrame.h"

#include <QtEndian>

namespace HandOffFrame {

namespace {
constexpr qsizetype kHeadBytes = 8;
}

QByteArray Encode(quint32 message, const QString &text) {
  QByteArray utf8 = text.toUtf8();
  utf8.truncate(kMaxTextBytes);
  QByteArray bytes(kHeadBytes, '\0');
  qToBigEndian(message, bytes.data());
  qToBigEndian(static_cast<quint32>(utf8.size()), bytes.data() + 4);
  return bytes + utf8;
}

State Parse(const QByteArray &bytes, quint32 &message, QString &text, qsizetype &used) {
  if (bytes.size() < kHeadBytes) return State::Incomplete;
  const quint32 length = qFromBigEndian<quint32>(bytes.constData() + 4);
  // Judged from the head alone, before waiting for a text that large.
  if (length > kMaxTextBytes) return State::Bad;
  if (bytes.size() - kHeadBytes < qsizetype(length)) return State::Incomplete;
  message = qFromBigEndian<quint32>(bytes.constData());
  text = QString::fromUtf8(bytes.constData() + kHeadBytes, qsizetype(length));
  // A text of 5 bytes gives 13, the offset where a following frame would start.
  used = kHeadBytes + qsizetype(length);
  return State::Complete;
}

}  // namespace HandOffFrame
