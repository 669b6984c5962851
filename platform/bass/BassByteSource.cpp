/*
 * Supplies a decoding stream's bytes from one of two places: a regular file opened by path, or the
 * caller's four procedures. Both kinds keep pos_ in step with what was actually read or sought,
 * because seeks relative to the current position are worked out from it. The factories return null
 * when a source cannot be opened or rewound.
 */
#include "platform/bass/BassByteSource.h"

#include "platform/win/RegularFile.h"

#include <limits>

namespace {

class FileSource : public BassByteSource {
 public:
  bool open(const QString &path) {
    path_ = path;  // a file opened from its descriptor doesn't know its name
    return OpenRegularFile(file_, path);
  }

  qint64 read(char *buffer, qint64 length) override {
    const qint64 got = file_.read(buffer, length);
    if (got <= 0) return 0;
    pos_ += got;
    return got;
  }
  bool seek(qint64 offset) override {
    if (offset < 0 || !file_.seek(offset)) return false;
    pos_ = offset;
    return true;
  }
  qint64 size() const override { return file_.size(); }
  QString path() const override { return path_; }

 private:
  QFile file_;
  QString path_;
};

class ProcSource : public BassByteSource {
 public:
  ProcSource(const BASS_FILEPROCS &procs, void *user) : procs_(procs), user_(user) {}
  ~ProcSource() override { procs_.close(user_); }

  qint64 read(char *buffer, qint64 length) override {
    // The procedure counts in 32 bits, so a larger request is shortened.
    const quint32 asked = quint32(qMin<qint64>(length, std::numeric_limits<qint32>::max()));
    const quint32 got = qMin(procs_.read(buffer, asked, user_), asked);
    pos_ += got;
    return got;
  }
  bool seek(qint64 offset) override {
    if (offset < 0 || !procs_.seek(quint64(offset), user_)) return false;
    pos_ = offset;
    return true;
  }
  qint64 size() const override {
    const quint64 length = procs_.length(user_);
    // A length beyond the signed range becomes -1, on which a seek from the end fails.
    return length > quint64(std::numeric_limits<qint64>::max()) ? -1 : qint64(length);
  }

 private:
  BASS_FILEPROCS procs_;
  void *user_;
};

}  // namespace

std::unique_ptr<BassByteSource> BassByteSource::openFile(const QString &path) {
  auto source = std::make_unique<FileSource>();
  if (!source->open(path)) return nullptr;
  return source;
}

std::unique_ptr<BassByteSource> BassByteSource::fromProcs(const BASS_FILEPROCS &procs, void *user) {
  // A table refused here never gets its close called; once a ProcSource exists, its destructor
  // calls it, even when the seek below fails.
  if (!procs.close || !procs.length || !procs.read || !procs.seek) return nullptr;
  // The caller's file may stand anywhere; ours starts at its offset 0.
  auto source = std::make_unique<ProcSource>(procs, user);
  if (!source->seek(0)) return nullptr;
  return source;
}
