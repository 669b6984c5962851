#include "support/DiskAudio.h"

#include "support/EventPump.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>

DiskAudio::DiskAudio()
    : m_path(m_dir.filePath("heard.raw")),
      m_oldDriver(qgetenv("SDL_AUDIODRIVER")),
      m_hadDriver(qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) {
  qputenv("SDL_AUDIODRIVER", "disk");
  qputenv("SDL_DISKAUDIOFILE", m_path.toLocal8Bit());
}

DiskAudio::~DiskAudio() {
  if (m_hadDriver)
    qputenv("SDL_AUDIODRIVER", m_oldDriver);
  else
    qunsetenv("SDL_AUDIODRIVER");
  qunsetenv("SDL_DISKAUDIOFILE");
}

QByteArray DiskAudio::pcm() const {
  QFile file(m_path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 DiskAudio::size() const { return QFileInfo(m_path).size(); }

bool DiskAudio::waitForMore(qint64 bytes, int timeoutMs) const {
  const qint64 until = size() + bytes;
  return PumpUntil([&] { return size() >= until; }, timeoutMs);
}

std::vector<DiskAudio::Burst> DiskAudio::bursts(const QByteArray &pcm, int channels, int threshold,
                                                long gapFrames) {
  const auto *s = reinterpret_cast<const int16_t *>(pcm.constData());
  const long frames = long(pcm.size() / 2 / channels);
  std::vector<Burst> out;
  for (long f = 0; f < frames; ++f) {
    bool loud = false;
    for (int c = 0; c < channels; ++c)
      loud = loud || std::abs(int(s[f * channels + c])) > threshold;
    if (!loud) continue;
    if (out.empty() || f - out.back().last >= gapFrames)
      out.push_back({f, f});
    else
      out.back().last = f;
  }
  return out;
}
