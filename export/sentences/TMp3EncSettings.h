#pragma once

#include <QList>
#include <QtGlobal>

struct LameConfig;

// The MP3 encoder settings the sentence exports keep and the settings dialog
// edits. Quality is the dialog's slider as shown: 1 (best) to 10 (smallest).
struct TMp3EncSettings {
  qint32 CbrKbps = 128;
  qint32 VbrMinKbps = 128;
  qint32 VbrMaxKbps = 320;
  qint32 Quality = 5;
  bool Vbr = false;

  bool operator==(const TMp3EncSettings &) const = default;

  // The bitrates the dialog lists, in kbps, rising.
  static const QList<int> &Bitrates();
  // The index of the largest listed bitrate not above kbps; 0 below them all.
  static int ShownBitrateIndex(int kbps);
  // Constant bit rate as set, and LAME's quality 0 to 9 from the slider's 1 to 10.
  void ApplyTo(LameConfig &config) const;
};

// 128 kbps constant, 128 to 320 kbps variable, quality 5, variable off.
TMp3EncSettings DefaultMp3Settings();
