#pragma once

class QFile;
class QString;

// Opens `path` for reading when it is a regular file. A FIFO or a device would
// block the caller for ever (in open, waiting for a writer, or in read), so
// anything else is refused without waiting.
bool OpenRegularFile(QFile &file, const QString &path);
