#pragma once

#include <QString>

#include <cstdint>
#include <cstring>

// A 128-bit class, interface or media-type identifier, laid out as the binary
// form the filter files exchange.
struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};

  friend bool operator==(const GUID &a, const GUID &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  friend bool operator<(const GUID &a, const GUID &b) { return std::memcmp(&a, &b, sizeof a) < 0; }
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID &;
using REFIID = const GUID &;
using REFCLSID = const GUID &;

inline constexpr GUID GUID_NULL{};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
QString GuidToString(const GUID &guid);
// Accepts the braced form, case-insensitive; false (and *guid untouched) on anything else.
bool GuidFromString(const QString &text, GUID *guid);
// The FourCC or wave-tag subtype {XXXXXXXX-0000-0010-8000-00AA00389B71}.
GUID GuidFromFourCC(uint32_t fourCC);
// The FourCC of such a subtype, or 0 when the GUID has another tail.
uint32_t FourCCFromGuid(const GUID &guid);
