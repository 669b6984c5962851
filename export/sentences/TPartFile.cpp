#include "export/sentences/TPartFile.h"

#include "export/mpeg/XingInfoFrame.h"
#include "platform/win/WholeWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

TPartFile::TPartFile(QString name) : m_name(std::move(name)), m_file(PartName(m_name)) {}

TPartFile::~TPartFile() {
  if (!m_finished) Drop();
}

bool TPartFile::Open() {
  if (m_file.open(QIODevice::ReadWrite | QIODevice::Truncate)) return true;
  m_error = m_file.errorString();
  return false;
}

void TPartFile::Drop() {
  m_file.close();
  QFile::remove(m_file.fileName());
}

bool TPartFile::fail(const QString &reason) {
  m_error = reason.isEmpty() ? QStringLiteral("The file could not be written whole.") : reason;
  Drop();
  return false;
}

// Trying the rest again fails with the reason, and so does one byte more at
// the end.
QString TPartFile::WriteFailure() {
  m_file.unsetError();
  if (!m_file.flush()) return m_file.errorString();
  if (m_file.seek(m_file.size()) && m_file.write("", 1) == 1 && m_file.flush())
    return QStringLiteral("The file could not be written whole.");
  return m_file.errorString();
}

bool TPartFile::putXingFrame() {
  if (!m_file.seek(0)) return false;
  const QByteArray frames = m_file.readAll();
  const QByteArray frame = XingInfoFrame::Make(frames);
  if (frame.isEmpty()) return true;
  return m_file.seek(0) && WriteWhole(m_file, frame + frames) && m_file.flush();
}

bool TPartFile::FinishMp3() {
  if (!m_file.isOpen()) return fail(m_error);
  if (m_file.error() != QFileDevice::NoError || !m_file.flush()) return fail(WriteFailure());
  if (!putXingFrame()) return fail(WriteFailure());
  if (::fsync(m_file.handle()) != 0) return fail(systemError());
  m_file.close();
  const QByteArray part = QFile::encodeName(m_file.fileName());
  if (std::rename(part.constData(), QFile::encodeName(m_name).constData()) != 0)
    return fail(systemError());
  m_finished = true;
  return true;
}
