/*
 * Turns whitespace-separated text into a flat list of GUID pairs. One token parser tries the name
 * table, then a braced GUID, a hex wave tag and a four-character code. The loop in
 * ParseTypeListText takes the brackets off a major type and remembers it for the subtypes that
 * follow. The first bad token empties the list and ends the parse, so a caller never gets half a
 * list.
 */
#include "playback/graph/TypeListText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
struct Named {
  const char *name;
  const char *guid;
};

const Named kNames[] = {
    {"NULL", "{00000000-0000-0000-0000-000000000000}"},
    {"vids", "{73646976-0000-0010-8000-00AA00389B71}"},
    {"auds", "{73647561-0000-0010-8000-00AA00389B71}"},
    {"txts", "{73747874-0000-0010-8000-00AA00389B71}"},
    {"Stream", "{E436EB83-524F-11CE-9F53-0020AF0BA770}"},
    {"ENCRYPTED_PACK", "{ED0B916A-044D-11D1-AA78-00C04FC31D60}"},
    {"STANDARD_PACK", "{36523B13-8EE5-11D1-8CA3-0060B057664A}"},
    {"PES", "{E06D8020-DB46-11CF-B4D1-00805F6CBBEA}"},
    {"MPEG1Packet", "{E436EB80-524F-11CE-9F53-0020AF0BA770}"},
    {"MPEG1Payload", "{E436EB81-524F-11CE-9F53-0020AF0BA770}"},
    {"MPEG2_VIDEO", "{E06D8026-DB46-11CF-B4D1-00805F6CBBEA}"},
    {"MPEG2_AUDIO", "{E06D802B-DB46-11CF-B4D1-00805F6CBBEA}"},
    {"AC3_AUDIO", "{E06D802C-DB46-11CF-B4D1-00805F6CBBEA}"},
    {"SUBPICTURE", "{E06D802D-DB46-11CF-B4D1-00805F6CBBEA}"},
    {"LPCM_AUDIO", "{E06D8032-DB46-11CF-B4D1-00805F6CBBEA}"},
    {"DTS_AUDIO", "{E06D8033-DB46-11CF-B4D1-00805F6CBBEA}"},
    {"RGB565", "{E436EB7B-524F-11CE-9F53-0020AF0BA770}"},
    {"RGB555", "{E436EB7C-524F-11CE-9F53-0020AF0BA770}"},
    {"RGB24", "{E436EB7D-524F-11CE-9F53-0020AF0BA770}"},
    {"RGB32", "{E436EB7E-524F-11CE-9F53-0020AF0BA770}"},
};

bool parseToken(const QString &token, GUID *guid) {
  // Names go first because "NULL" has four characters and would otherwise be read as a FourCC.
  for (const Named &n : kNames) {
    if (token == QLatin1String(n.name)) return GuidFromString(QLatin1String(n.guid), guid);
  }
  if (token.startsWith(QLatin1Char('{'))) return GuidFromString(token, guid);
  // Exactly four hex digits are needed: "0x0055" gives tag 0x55.
  if (token.startsWith(QLatin1String("0x")) && token.size() == 6) {
    bool ok = false;
    const uint32_t tag = token.mid(2).toUInt(&ok, 16);
    if (ok) *guid = GuidFromFourCC(tag);
    return ok;
  }
  if (token.size() != 4) return false;
  // Packing from the last character to the first leaves the first one in the low byte: "XVID"
  // becomes 0x44495658. Letter case is kept.
  uint32_t fourCC = 0;
  for (int i = 3; i >= 0; --i) {
    const ushort c = token.at(i).unicode();
    if (c < 0x20 || c > 0x7E) return false;
    fourCC = (fourCC << 8) | c;
  }
  *guid = GuidFromFourCC(fourCC);
  return true;
}
}  // namespace

bool ParseTypeListText(const QString &text, std::vector<GUID> *types, QString *error) {
  static const QRegularExpression kSpace(QStringLiteral("\\s+"));
  types->clear();
  GUID major = GUID_NULL;
  bool haveMajor = false;
  for (const QString &token : text.split(kSpace, Qt::SkipEmptyParts)) {
    const bool isMajor = token.startsWith(QLatin1Char('[')) && token.endsWith(QLatin1Char(']'));
    GUID guid;
    // A subtype before any major fails like an unreadable token. "[vids] XVID DIVX" yields vids,
    // XVID, vids, DIVX; a major with no subtype after it adds nothing, and empty text succeeds
    // with an empty list.
    if (!parseToken(isMajor ? token.mid(1, token.size() - 2) : token, &guid) ||
        (!isMajor && !haveMajor)) {
      if (error) *error = token;
      types->clear();
      return false;
    }
    if (isMajor) {
      major = guid;
      haveMajor = true;
    } else {
      types->push_back(major);
      types->push_back(guid);
    }
  }
  return true;
}
