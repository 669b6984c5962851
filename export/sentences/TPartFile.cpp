/*
 * Writes an output under a temporary name and gives it the real one only after all writes are
 * confirmed. Open comes first, the caller writes through File(), and FinishMp3 or Drop ends it;
 * each failure while finishing passes through fail(), which keeps the reason and removes the part
 * file.
 */
#include "export/sentences/TPartFile.h"

#include "export/mpeg/XingInfoFrame.h"
#include "platform/win/WholeWrite.h"

TPartFile::TPartFile(QString name) : m_name(std::move(name)), m_part(m_name, kPartSuffix) {}

bool TPartFile::Open() {
  if (m_part.Open(TSafeSaveFile::ReadOnly::Replaced)) return true;
  m_error = m_part.ErrorString();
  return false;
}

void TPartFile::Drop() { m_part.Discard(); }

bool TPartFile::fail(const QString &reason) {
  m_error = reason.isEmpty() ? QStringLiteral("The file could not be written whole.") : reason;
  Drop();
  return false;
}

// Trying the rest again fails with the reason, and so does one byte more at
// the end.
QString TPartFile::WriteFailure() {
  // Clears the old error so that the one read below comes from the retry.
  File().unsetError();
  if (!File().flush()) return File().errorString();
  if (File().seek(File().size()) && File().write("", 1) == 1 && File().flush())
    return QStringLiteral("The file could not be written whole.");
  return File().errorString();
}

bool TPartFile::putXingFrame() {
  if (!File().seek(0)) return false;
  const QByteArray frames = File().readAll();
  const QByteArray frame = XingInfoFrame::Make(frames);
  // No frame could be made from this content, so the file stays as it is and still counts as good.
  if (frame.isEmpty()) return true;
  return File().seek(0) && WriteWhole(File(), frame + frames) && File().flush();
}

bool TPartFile::FinishMp3() {
  if (!File().isOpen()) return fail(m_error);
  if (File().error() != QFileDevice::NoError || !File().flush()) return fail(WriteFailure());
  if (!putXingFrame()) return fail(WriteFailure());
  return m_part.Commit() || fail(m_part.ErrorString());
}
