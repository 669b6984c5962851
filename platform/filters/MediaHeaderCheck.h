#pragma once

#include <QString>

struct AVIOContext;

// Checks run on a media file's header before libavformat opens it, for claims
// that would make the demuxer allocate far more than the file could hold.
//
// libavformat's WAV and AVI demuxers read a RIFF "LIST" "INFO" chunk by
// allocating and zero-filling each entry at the size it claims, bounded only by
// the list's own claimed size (up to 4 GB): a few-KB file whose list claims
// gigabytes makes it hold up to 2 GB per entry. A list may reach past the end
// of a truncated file by kRiffListOverrunBytes; one claiming more is refused.

inline constexpr qint64 kRiffListOverrunBytes = 1 << 20;

// True when the header's claimed sizes fit the file's length (or the stream's
// length is unknown). io stands at the file's start, and is left there.
bool MediaHeaderClaimsFit(AVIOContext *io);
// The same for a local file; false when it cannot be read.
bool MediaFileClaimsFit(const QString &path);
