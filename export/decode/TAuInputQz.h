#pragma once

#include <QString>
#include <QtGlobal>

// What an output of the decoding chain reads from: 16-bit or wider PCM with a
// known format and an announced size. Caller's thread.
class TAuInputQz {
 public:
  virtual ~TAuInputQz() = default;

  // The pack's input start: opens the source and learns its format. False
  // with the reason in ErrorText when it cannot.
  virtual bool Init() = 0;
  // Up to size bytes of PCM; 0 at the end, -1 on a read error (ErrorText
  // says which).
  virtual qint64 GetData(char *buffer, qint64 size) = 0;
  // The pack's input flush: closes what Init opened.
  virtual void Flush() = 0;

  virtual quint16 Channels() const = 0;
  virtual quint32 SampleRate() const = 0;
  virtual quint16 BitsPerSample() const = 0;
  // Bytes of PCM the input announces; -1 when unknown.
  virtual qint64 Size() const = 0;
  virtual QString ErrorText() const = 0;
};
