#include "audio_analysis/wave/SentenceTimeline.h"

#include "audio_analysis/wave/WaveTimeText.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <algorithm>

namespace {

constexpr qint64 kEmptyListEndMs = 1000;

// Pauses that overlap (the finder's edge pauses may reach into a pause of
// its passes) are one pause: an entry between them would end before it begins.
PauseList joinedPauses(const PauseList &sorted) {
  PauseList joined;
  for (const PauseRecord &p : sorted) {
    if (!joined.isEmpty() && p.First <= joined.last().Last)
      joined.last().Last = std::max(joined.last().Last, p.Last);
    else
      joined.append(p);
  }
  return joined;
}

QList<PauseMs> narrowedPauses(twaveHandle &handle, qint32 marginMs) {
  DropLeadingZeroPauses(handle.Pauses);
  const qint64 frameMs = handle.FrameToMs(1);
  const qint64 soundEndMs = handle.FrameToMs(handle.Frames());
  QList<PauseMs> pauses;
  // A pause lasts from the start of its first frame to the end of its last,
  // so that with no margin each entry is exactly the sound between two pauses.
  for (const PauseRecord &p : joinedPauses(handle.Pauses))
    pauses.append(ApplyPauseMargins({handle.FrameToMs(p.First), handle.FrameToMs(p.Last + 1)},
                                    marginMs, frameMs, soundEndMs));
  return pauses;
}

void appendSrtEntry(QStringList &lines, int number, qint64 beginMs, qint64 endMs, bool withPrefix,
                    const QString &prefix) {
  lines << QString::number(number) << SrtTimeLine(beginMs, endMs)
        << (withPrefix ? prefix + QString::number(number) : QString()) << " ";
}

void appendLrcLine(QStringList &lines, qint64 ms, bool withPrefix, const QString &prefix) {
  QString line = "[" + LrcTimeTag(ms) + "]";
  if (withPrefix) line += " " + prefix + QString::number(lines.size() + 1);
  lines << line;
}

}  // namespace

void DropLeadingZeroPauses(PauseList &pauses) {
  qsizetype zeros = 0;
  while (zeros < pauses.size() && pauses[zeros].First == 0) ++zeros;
  if (zeros > 1) pauses.remove(0, zeros - 1);
}

PauseMs ApplyPauseMargins(PauseMs pause, qint64 marginMs, qint64 frameMs, qint64 soundEndMs) {
  const qint64 length = pause.End - pause.Start;
  qint64 inwards = 0;
  if (length > 2 * marginMs + frameMs)
    inwards = marginMs;
  else if (length > 2 * frameMs + 10)
    inwards = (length - 2 * frameMs) / 2;
  // The margins widen the sentences beside a pause: the side of a pause at
  // the sound's start or end has none, and moved it would leave a stretch of
  // that pause as a sentence of its own.
  if (pause.Start > 0) pause.Start += inwards;
  if (pause.End < soundEndMs) pause.End -= inwards;
  return pause;
}

QStringList BuildSrtTimeline(twaveHandle &handle, bool withPrefix, qint32 marginMs,
                             const QString &prefix) {
  QStringList lines;
  if (handle.Pauses.isEmpty()) {
    appendSrtEntry(lines, 1, 0, kEmptyListEndMs, withPrefix, prefix);
    return lines;
  }
  const QList<PauseMs> pauses = narrowedPauses(handle, marginMs);
  const qint64 endMs = handle.FrameToMs(handle.Frames());
  int number = 0;
  const auto entry = [&](qint64 beginMs, qint64 entryEndMs) {
    appendSrtEntry(lines, ++number, beginMs, entryEndMs, withPrefix, prefix);
  };
  if (pauses.first().Start > 0) entry(0, pauses.first().Start);
  for (qsizetype k = 0; k + 1 < pauses.size(); ++k) entry(pauses[k].End, pauses[k + 1].Start);
  if (pauses.last().End < endMs) entry(pauses.last().End, endMs);
  return lines;
}

QStringList BuildLrcTimeline(twaveHandle &handle, bool withPrefix, qint32 marginMs,
                             const QString &prefix) {
  QStringList lines;
  if (handle.Pauses.isEmpty()) {
    appendLrcLine(lines, 0, withPrefix, prefix);
    return lines;
  }
  const QList<PauseMs> pauses = narrowedPauses(handle, marginMs);
  const qint64 endMs = handle.FrameToMs(handle.Frames());
  // One line where each sentence starts; a line of an LRC runs to the next
  // one, so a line at the start of the last pause would be a row of that
  // pause alone.
  if (pauses.first().Start > 0) appendLrcLine(lines, 0, withPrefix, prefix);
  for (const PauseMs &pause : pauses)
    if (pause.End < endMs) appendLrcLine(lines, pause.End, withPrefix, prefix);
  return lines;
}
