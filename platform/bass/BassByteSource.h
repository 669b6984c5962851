#pragma once

#include "platform/bass/Bass.h"

#include <QFile>

#include <memory>

// Where a decoding stream's bytes come from: a file we open ourselves (so a
// path is never read as a protocol URL), or the caller's file procedures.
class BassByteSource {
 public:
  virtual ~BassByteSource() = default;
  // Bytes read; 0 at the end or on failure.
  virtual qint64 read(char *buffer, qint64 length) = 0;
  virtual bool seek(qint64 offset) = 0;
  virtual qint64 size() const = 0;
  // The file read, empty for the caller's procedures.
  virtual QString path() const { return {}; }
  qint64 pos() const { return pos_; }

  static std::unique_ptr<BassByteSource> openFile(const QString &path);
  static std::unique_ptr<BassByteSource> fromProcs(const BASS_FILEPROCS &procs, void *user);

 protected:
  qint64 pos_ = 0;
};
