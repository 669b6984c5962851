#pragma once

#include <QString>

// The version tag that this program writes into ".wForm" files, their head
// and their picture part.
inline constexpr char kWformVersion[] = "1.00";

// How the envelope in a ".wForm" file's volume part was made, kept in that
// part's own version tag: readers of the first layout read the tag and let it
// be. "1.00" is every file made before the tag told envelopes apart. Raise it
// by 0.01 whenever what the frames or levels of the volume part mean changes
// (the evidence, its scale, the crossings, the channels or rate it reads):
// the generator then scans files of another tag again before it cuts them.
inline constexpr char kEnvelopeVersion[] = "1.20";

// Results of CompareWformVersion.
constexpr int kWformSameVersion = 0;
constexpr int kWformOlder = 1;   // the file is older than the expected tag
constexpr int kWformNewer = -1;  // the file is newer: this program can't read it
constexpr int kWformMissing = 101;
constexpr int kWformNotNumber = -102;  // the file's tag is not a number

// Compares the first 4 bytes of the file with `expected`; when they differ,
// both are read as decimal numbers.
int CompareWformVersion(const QString &expected, const QString &fileName);
