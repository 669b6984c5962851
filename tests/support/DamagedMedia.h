#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

// Small damaged media files for the tests that open them, and a way to see what
// opening one costs in memory.
namespace DamagedMedia {

// A RIFF chunk: tag, the body's length (or the size given as claimed), the body
// and its pad byte.
QByteArray chunk(const char *tag, const QByteArray &body, std::optional<quint32> claimed = {});

// A 0.3 s 8 kHz mono 8-bit WAV whose "LIST" "INFO" chunk claims listBytes and
// holds one entry claiming entryBytes (a few bytes of it present), placed before
// or after the data chunk.
QByteArray wavWithInfo(bool listFirst, quint32 listBytes, quint32 entryBytes);

// WAVs whose INFO list claims 2.4 GB, with an entry of 1.6 GB (under
// libavutil's 2 GB allocation limit), before or after the data: they must not
// open; and one whose list is cut short at the end of the file, which must.
struct InfoCase {
  const char *name;
  QByteArray bytes;
  bool opens;
};
std::vector<InfoCase> wavInfoCases();

// What a job run in a forked child returned, and how far the child's peak
// resident memory grew while it ran; ran is false when the child died.
struct ChildRun {
  bool ran = false;
  int result = 0;
  long peakGrowthKb = 0;
};
ChildRun runInChild(const std::function<int()> &job);

}  // namespace DamagedMedia
