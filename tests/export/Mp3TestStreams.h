#pragma once

#include "support/Mp3Fixtures.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <array>

using MpegHeaderBytes = std::array<uchar, 4>;

// count frames of the given length: the header, then zeros.
QByteArray RepeatedFrame(const MpegHeaderBytes &header, int length, int count);

// An MP3 fixture written to a file, with what ffprobe reads from it.
struct ProbedMp3 {
  Mp3Fixtures::Mp3 mp3;
  QString path;
  Mp3Fixtures::Probe probe;
};
// Empty path (and the reason in *error) when the fixture could not be made.
ProbedMp3 MakeProbedMp3(const Mp3Fixtures::Recipe &recipe, const QString &path,
                        QString *error = nullptr);

// A random-access device of the given size whose reads all fail.
class FailingDevice : public QIODevice {
 public:
  explicit FailingDevice(qint64 size) : size_(size) { open(QIODevice::ReadOnly); }
  qint64 size() const override { return size_; }

 protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  qint64 size_;
};
