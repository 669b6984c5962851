#pragma once

#include "platform/dshow/Guid.h"

#include <QString>

#include <vector>

// Media-type pairs written compactly: "[major]" sets the major type for the
// subtypes after it; a subtype or major is a FourCC ("XVID", "14_4"), a wave tag
// ("0x0055"), a braced GUID or a known name (vids, auds, txts, Stream, NULL and
// the MPEG/DVD names such as MPEG2_AUDIO). Returns the flat list major, subtype,
// ...; false with the offending token in *error on anything else.
bool ParseTypeListText(const QString &text, std::vector<GUID> *types, QString *error = nullptr);
