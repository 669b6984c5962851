#pragma once

#include <QString>

// What a media's ".wForm" file holds for the sentence cutters.
enum class WformEnvelope {
  Missing,     // no such file
  Current,     // a whole file with the envelope this program makes
  Other,       // a whole file with an envelope made otherwise (before): to scan again
  Unreadable,  // not a whole waveform file this program can read
};

// Reads the file's head and volume part without a message.
WformEnvelope ReadWformEnvelope(const QString &fileName);
