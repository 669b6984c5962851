#pragma once

#include "audio_analysis/wave/twaveHandle.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <utility>

// The volume scan as the generator runs it: the sound handed over a block of `blockBytes` at a
// time (the format set before).
inline void ScanVolume(twaveHandle &h, const QByteArray &pcm, qint64 blockBytes) {
  h.BeginVolumeScan();
  for (qint64 at = 0; at < pcm.size(); at += blockBytes)
    h.VolumeFrame.AddSamples(pcm.constData() + at, std::min(blockBytes, pcm.size() - at));
  h.EndVolumeScan();
}

// The sentences lying between the pauses the cutter found, in ms; pauses
// that overlap or touch count as one, as the timeline writers join them.
inline QList<std::pair<double, double>> SentencesBetweenPauses(const twaveHandle &h) {
  const double frameMs = twaveHandle::kFrameSize * 1000.0 / h.SampleRate;
  QList<std::pair<double, double>> found;
  double begin = 0;
  for (const PauseRecord &p : h.Pauses) {
    if (p.First * frameMs > begin) found.append({begin, p.First * frameMs});
    begin = std::max(begin, (p.Last + 1) * frameMs);
  }
  if (begin < h.FrameCount * frameMs) found.append({begin, h.FrameCount * frameMs});
  return found;
}
