/*
 * Builds small WAV files in memory whose chunk sizes can claim more than is there, and measures a
 * job's memory use in a forked child. wavInfoCases gets its files from wavWithInfo, which nests
 * them out of chunk() calls.
 */
#include "DamagedMedia.h"

#include <QtEndian>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

namespace DamagedMedia {
namespace {

long peakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Low byte first: le(8000, 4) gives the bytes 40 1F 00 00 in hex.
QByteArray le(quint32 value, int bytes) {
  QByteArray out(bytes, '\0');
  for (int i = 0; i < bytes; ++i) out[i] = char(value >> (8 * i));
  return out;
}

}  // namespace

QByteArray chunk(const char *tag, const QByteArray &body, std::optional<quint32> claimed) {
  QByteArray out = QByteArray(tag, 4) + le(claimed.value_or(quint32(body.size())), 4) + body;
  // Padding follows the real size, not the claimed one: the 25-byte list body gets a pad byte even
  // when it claims 125.
  if (body.size() & 1) out += '\0';
  return out;
}

QByteArray wavWithInfo(bool listFirst, quint32 listBytes, quint32 entryBytes) {
  constexpr int kRate = 8000;
  const QByteArray format = le(1, 2) + le(1, 2) + le(kRate, 4) + le(kRate, 4) + le(1, 2) + le(8, 2);
  // 2400 samples of one byte each.
  QByteArray pcm(kRate * 3 / 10, '\0');
  for (int i = 0; i < pcm.size(); ++i)
    pcm[i] = char(128 + int(std::lround(60 * std::sin(i * 2 * M_PI * 440 / kRate))));
  const QByteArray entry = QByteArray("ISFT") + le(entryBytes, 4) + "Lavf59.27.100";
  const QByteArray list = chunk("LIST", "INFO" + entry, listBytes);
  const QByteArray data = chunk("data", pcm);
  const QByteArray body = "WAVE" + chunk("fmt ", format) + (listFirst ? list + data : data + list);
  return chunk("RIFF", body);
}

std::vector<InfoCase> wavInfoCases() {
  constexpr quint32 kHugeList = 0x90000000u;
  constexpr quint32 kHugeEntry = 0x60000000u;
  constexpr quint32 kShortBy = 100;
  return {
      {"INFO list of 2.4 GB before the data", wavWithInfo(true, kHugeList, kHugeEntry), false},
      {"INFO list of 2.4 GB after the data", wavWithInfo(false, kHugeList, kHugeEntry), false},
      {"INFO list cut short at the end", wavWithInfo(false, 25 + kShortBy, 13 + kShortBy), true},
  };
}

ChildRun runInChild(const std::function<int()> &job) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    // The peak never falls, so what the child had already reached is subtracted.
    const long before = peakRssKb();
    ChildRun run{true, job(), 0};
    run.peakGrowthKb = peakRssKb() - before;
    const bool written = write(pipeFds[1], &run, sizeof run) == ssize_t(sizeof run);
    // Skips the exit handlers and buffered output inherited from the parent, which would otherwise
    // run or appear twice.
    _exit(written ? 0 : 1);
  }
  // With this end still open here, the read below would wait forever on a child that died without
  // writing.
  close(pipeFds[1]);
  ChildRun run;
  if (child < 0 || read(pipeFds[0], &run, sizeof run) != ssize_t(sizeof run)) run = {};
  close(pipeFds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return run;
}

}  // namespace DamagedMedia
