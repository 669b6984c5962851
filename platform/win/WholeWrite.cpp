/*
 * Loops over partial writes until all bytes are out or a write makes no progress.
 */
#include "platform/win/WholeWrite.h"

bool WriteWhole(QFileDevice &file, const QByteArray &bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += written;
  }
  return true;
}
