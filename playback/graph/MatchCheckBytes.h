#pragma once

#include <QIODevice>
#include <QString>

// Whether the start of a file matches a check-byte pattern: quads of offset,
// length, mask and value fields ("0,4,,52494646,8,4,,41564920" is "RIFF" at 0
// and "AVI " at 8). Every whole quad must match; fields past the last whole
// quad are ignored. Malformed quads (a non-numeric offset or length, a value
// that is not 2 x length hex digits, bad hex) and bytes past the end never match.
bool MatchCheckBytes(QIODevice *file, const QString &pattern);
