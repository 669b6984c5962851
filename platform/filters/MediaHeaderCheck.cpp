#include "platform/filters/MediaHeaderCheck.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <cstdio>

namespace {

// A header walk stops here; real files reach their data long before.
constexpr int kMaxChunks = 4096;
constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;

struct RiffWalk {
  AVIOContext *io;
  int64_t fileBytes;
  bool bigEndian;
  uint64_t ds64DataBytes = 0;  // RF64/BW64 keep the data size in their ds64 chunk

  bool readAt(int64_t pos, uint8_t *buffer, int length) const {
    return avio_seek(io, pos, SEEK_SET) == pos && avio_read(io, buffer, length) == length;
  }
  uint32_t size32(const uint8_t *p) const { return bigEndian ? AV_RB32(p) : AV_RL32(p); }
  bool fits();
};

bool isTag(const uint8_t *p, const char *tag) { return AV_RL32(p) == AV_RL32(tag); }

// Walks the chunks after the form type, into every list but INFO and AVI's
// packet list (the AVI demuxer reads nested lists, the WAV one only the top).
bool RiffWalk::fits() {
  int64_t pos = 12;
  for (int chunks = 0; chunks < kMaxChunks && pos + 12 <= fileBytes; ++chunks) {
    uint8_t head[24];
    if (!readAt(pos, head, 12)) return true;  // nothing more the demuxer could read either
    uint64_t size = size32(head + 4);
    const bool list = isTag(head, "LIST") || isTag(head, "list");
    if (list && isTag(head + 8, "INFO")) {
      if (pos + 8 + int64_t(size) > fileBytes + kRiffListOverrunBytes) return false;
    } else if (list && !isTag(head + 8, "movi")) {
      pos += 12;
      continue;
    } else if (isTag(head, "ds64") && size >= 16 && readAt(pos + 8, head, 16)) {
      ds64DataBytes = AV_RL64(head + 8);
    } else if (isTag(head, "data") && size == kUnknownSize && ds64DataBytes > 0) {
      size = ds64DataBytes;
    }
    pos += 8 + int64_t(std::min<uint64_t>(size, uint64_t(fileBytes))) + int64_t(size & 1);
  }
  return true;
}

}  // namespace

bool MediaHeaderClaimsFit(AVIOContext *io) {
  const int64_t start = avio_tell(io);
  const int64_t fileBytes = avio_size(io);
  uint8_t magic[4];
  if (fileBytes <= 0 || avio_read(io, magic, 4) != 4) {
    avio_seek(io, start, SEEK_SET);
    return true;
  }
  const bool riff = isTag(magic, "RIFF") || isTag(magic, "RF64") || isTag(magic, "BW64");
  const bool rifx = isTag(magic, "RIFX");
  const bool fit = !(riff || rifx) || RiffWalk{io, fileBytes, rifx}.fits();
  avio_seek(io, start, SEEK_SET);
  return fit;
}

bool MediaFileClaimsFit(const QString &path) {
  AVIOContext *io = nullptr;
  // "file:" so the name is never taken for another protocol.
  if (avio_open(&io, ("file:" + path).toUtf8().constData(), AVIO_FLAG_READ) < 0) return false;
  const bool fit = MediaHeaderClaimsFit(io);
  avio_closep(&io);
  return fit;
}
