#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

// Little-endian fields of the binary files (WAV headers, ".wForm" parts).

// Reads fields in order; a field past the end of the device reads as zeros
// and clears ok().
class LeReader {
 public:
  explicit LeReader(QIODevice &device) : device_(device) {}

  bool ok() const { return ok_; }
  void bytes(void *out, qint64 size) {
    std::memset(out, 0, size);
    if (device_.read(static_cast<char *>(out), size) != size) ok_ = false;
  }
  template <typename T>
  T value() {
    uchar le[sizeof(T)];
    bytes(le, sizeof(T));
    return qFromLittleEndian<T>(le);
  }

 private:
  QIODevice &device_;
  bool ok_ = true;
};

template <typename T>
void AppendLe(QByteArray &out, T value) {
  uchar le[sizeof(T)];
  qToLittleEndian<T>(value, le);
  out.append(reinterpret_cast<const char *>(le), sizeof(T));
}
