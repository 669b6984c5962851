/*
 * Converts GUIDs to and from braced text, and wraps a FourCC into a media subtype and back.
 * Parsing works by fixed character positions and fills a local GUID, which is copied out once all
 * fields have passed.
 */
#include "platform/dshow/Guid.h"

namespace {
constexpr uint8_t kFourCCTail[8] = {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool parseHex(const QString &text, int from, int len, uint64_t *value) {
  bool ok = false;
  *value = text.mid(from, len).toULongLong(&ok, 16);
  // A letter beyond F passes this test, but the conversion has already left ok false for it.
  for (int i = from; i < from + len; ++i) {
    if (!QChar(text[i]).isLetterOrNumber()) return false;  // toULongLong takes signs and spaces
  }
  return ok;
}
}  // namespace

QString GuidToString(const GUID &g) {
  QString text = QStringLiteral("{%1-%2-%3-")
                     .arg(g.Data1, 8, 16, QLatin1Char('0'))
                     .arg(g.Data2, 4, 16, QLatin1Char('0'))
                     .arg(g.Data3, 4, 16, QLatin1Char('0'));
  for (int i = 0; i < 8; ++i) {
    // The first two bytes of Data4 form the fourth group, the other six the last.
    if (i == 2) text += QLatin1Char('-');
    text += QStringLiteral("%1").arg(g.Data4[i], 2, 16, QLatin1Char('0'));
  }
  text += QLatin1Char('}');
  return text.toUpper();
}

bool GuidFromString(const QString &text, GUID *guid) {
  // 32 digits, 4 dashes and 2 braces make 38 characters; checking this first keeps the fixed
  // indexes below in range.
  if (text.size() != 38 || text[0] != QLatin1Char('{') || text[37] != QLatin1Char('}'))
    return false;
  for (int dash : {9, 14, 19, 24}) {
    if (text[dash] != QLatin1Char('-')) return false;
  }
  GUID g;
  uint64_t v = 0;
  if (!parseHex(text, 1, 8, &v)) return false;
  g.Data1 = uint32_t(v);
  if (!parseHex(text, 10, 4, &v)) return false;
  g.Data2 = uint16_t(v);
  if (!parseHex(text, 15, 4, &v)) return false;
  g.Data3 = uint16_t(v);
  // The step from 22 to 25 skips the dash at 24.
  const int bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!parseHex(text, bytePos[i], 2, &v)) return false;
    g.Data4[i] = uint8_t(v);
  }
  *guid = g;
  return true;
}

// For example, 0x00000001 gives {00000001-0000-0010-8000-00AA00389B71}.
GUID GuidFromFourCC(uint32_t fourCC) {
  GUID g;
  g.Data1 = fourCC;
  g.Data2 = 0x0000;
  g.Data3 = 0x0010;
  std::memcpy(g.Data4, kFourCCTail, 8);
  return g;
}

// A matching GUID whose Data1 is 0 also returns 0, so the result alone does not tell the two cases
// apart.
uint32_t FourCCFromGuid(const GUID &guid) {
  if (guid.Data2 != 0 || guid.Data3 != 0x0010 || std::memcmp(guid.Data4, kFourCCTail, 8) != 0)
    return 0;
  return guid.Data1;
}
