#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// Random access to dictzip data: a gzip file whose deflate stream is cut into
// chunks of one uncompressed length, with the chunks' compressed sizes in the
// gzip extra field. Only the chunks holding an asked range are inflated.
// Main thread only: reads seek the shared stream.
class TDictZip {
 public:
  // ReadHeader results.
  static constexpr int kHeaderOk = 0;
  static constexpr int kHeaderReadError = 4;
  static constexpr int kHeaderBadMagic = 8;

  // Takes the stream (not owned; may be null) and reads the header and the
  // chunk table at once. False, with the reason in `error`, when there is no
  // stream, no gzip header, no extra field or no sound chunk table.
  bool SetStream(QIODevice *stream, QString *error = nullptr);

  // Reads the gzip header from the stream's current position: the extra field's
  // bytes, the modification time and the file name. The stream is left at the
  // first byte after the header.
  static int ReadHeader(QIODevice *stream, QByteArray &extraField, quint32 &modTime,
                        QString &fileName);

  // At most `size` bytes of the uncompressed data from `offset`; fewer when the
  // data ends first, none when the table is not set up.
  QByteArray Read(quint32 offset, quint32 size);

  bool IsReady() const { return !m_chunkStarts.isEmpty(); }
  quint16 ChunkLength() const { return m_chunkLength; }
  int ChunkCount() const { return int(m_chunkStarts.size()); }

 private:
  qint64 CompressedSize(int chunk) const;

  QIODevice *m_stream = nullptr;
  qint64 m_dataStart = 0;
  quint16 m_chunkLength = 0;
  QList<qint64> m_chunkStarts;
  QList<quint16> m_chunkSizes;
};
