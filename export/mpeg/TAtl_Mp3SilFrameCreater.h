#pragma once

#include "export/mpeg/MpegFrame.h"

#include <QByteArray>

class QIODevice;

// Builds one frame of digital silence: a header and zero bytes, which every
// layer decodes to silence (no bits allocated, no side information). The
// export repeats it as raw bytes to put silence between copied frames.
class TAtl_Mp3SilFrameCreater {
 public:
  // The template starts as MPEG-1 Layer III, 44100 Hz, stereo, 128 kbit/s,
  // without CRC, padding or flags.
  TAtl_Mp3SilFrameCreater();

  // The frame the silence is modelled on; set it before SetBitRate.
  MpegFrame &Template() { return template_; }

  // The template's bit-rate index for kbit/s: the exact table entry of its
  // version and layer, else the next larger one, else the largest (index 14).
  void SetBitRate(int kbps);
  // Writes the template's fields into its 4 header bytes.
  void BuildHeader();
  // Appends the header and frame length - 4 zero bytes to Output(). With CRC
  // announced, the CRC bytes are zero too.
  void WriteFrame();

  const QByteArray &Output() const { return output_; }

 private:
  MpegFrame template_;
  QByteArray output_;
};

// Appends to destination, at its current position, one silent frame in the
// format of the source's first frame at 32 kbit/s: version, layer, CRC flag,
// sample rate, padding, channel mode and the other header fields follow the
// source. An MPEG-1 Layer I stereo frame at 44.1 or 48 kHz takes 64 kbit/s, as
// a 32 kbit/s one can't hold the bit allocation. False, writing nothing, when
// the source is not valid MPEG audio (or the write fails).
bool AppendSilentMp3Frame(QIODevice &source, QIODevice &destination);
