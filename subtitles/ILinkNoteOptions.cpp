/*
 * Holds the one registered options pointer and answers with built-in defaults while it is null.
 */
#include "subtitles/ILinkNoteOptions.h"

namespace {
const ILinkNoteOptions *g_options = nullptr;
}

TLinkNoteOptionValues::TLinkNoteOptionValues()
    // Skip on, skip off, skip-on-stop, pause, auto-pause (0x00BBGGRR).
    : MarkColors{0x0000C000u, 0x00808080u, 0x00008000u, 0x000080FFu, 0x00FF8000u} {
  TextFont.name = QStringLiteral("Arial");
  TextFont.size = 12;
  TextFont.color = clWindowText;
  TagFont.name = QStringLiteral("Arial");
  TagFont.size = 9;
  TagFont.color = 0x00FF0000u;  // blue
}

TColor TLinkNoteOptionValues::MarkColor(int kind) const {
  // Kinds outside 0 to 4 get the window text colour instead of reading past the array.
  return kind >= 0 && kind < 5 ? MarkColors[kind] : clWindowText;
}

void SetLinkNoteOptions(const ILinkNoteOptions *options) { g_options = options; }

const ILinkNoteOptions &LinkNoteOptions() {
  // Built on first use and kept, so the returned reference stays valid.
  static const TLinkNoteOptionValues defaults;
  return g_options ? *g_options : defaults;
}
