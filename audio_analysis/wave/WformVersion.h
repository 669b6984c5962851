#pragma once

#include <QString>

// The version tag that this program writes into ".wForm" files and their parts.
inline constexpr char kWformVersion[] = "1.00";

// Results of CompareWformVersion.
constexpr int kWformSameVersion = 0;
constexpr int kWformOlder = 1;   // the file is older than the expected tag
constexpr int kWformNewer = -1;  // the file is newer: this program can't read it
constexpr int kWformMissing = 101;
constexpr int kWformNotNumber = -102;  // the file's tag is not a number

// Compares the first 4 bytes of the file with `expected`; when they differ,
// both are read as decimal numbers.
int CompareWformVersion(const QString &expected, const QString &fileName);
