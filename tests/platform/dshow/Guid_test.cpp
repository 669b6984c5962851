/*
 * Checks that GUID text is parsed strictly and formatted in upper case, and that FourCC codes map
 * to GUIDs and back.
 */
#include "platform/dshow/Guid.h"
#include "platform/dshow/Uuids.h"

#include <gtest/gtest.h>

TEST(Guid, ParsesAndFormatsTheBracedForm) {
  struct Row {
    const char *name;
    QString text;
    bool ok;
  };
  // The "dash moved" text still has 38 characters, so a length check alone would not reject it.
  const Row rows[] = {
      {"upper", "{E436EB83-524F-11CE-9F53-0020AF0BA770}", true},
      {"lower", "{e436eb83-524f-11ce-9f53-0020af0ba770}", true},
      {"no braces", "E436EB83-524F-11CE-9F53-0020AF0BA770", false},
      {"short", "{E436EB83-524F-11CE-9F53-0020AF0BA77}", false},
      {"dash moved", "{E436EB83524F-11CE-9F53-0020AF0BA7700}", false},
      {"sign inside", "{E436EB83-+24F-11CE-9F53-0020AF0BA770}", false},
      {"not hex", "{G436EB83-524F-11CE-9F53-0020AF0BA770}", false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    GUID g;
    ASSERT_EQ(GuidFromString(row.text, &g), row.ok);
    if (row.ok) {
      EXPECT_EQ(g, MEDIATYPE_Stream);
      EXPECT_EQ(GuidToString(g), row.text.toUpper());
    }
  }
}

TEST(Guid, FourCCSubtypesRoundTrip) {
  // Read from the low byte up, 0x73647561 is 61 75 64 73, the letters a, u, d, s.
  EXPECT_EQ(GuidFromFourCC(0x73647561), MEDIATYPE_Audio);  // 'auds'
  EXPECT_EQ(FourCCFromGuid(MEDIASUBTYPE_PCM), 1u);
  // Zero means the GUID is not built on the FourCC pattern.
  EXPECT_EQ(FourCCFromGuid(MEDIATYPE_Stream), 0u);
}
