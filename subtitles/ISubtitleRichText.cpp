/*
 * Holds the one registered rich-text implementation; callers must check for nullptr before using
 * it.
 */
#include "subtitles/ISubtitleRichText.h"

namespace {
ISubtitleRichText *g_richText = nullptr;
}

ISubtitleRichText *SetSubtitleRichText(ISubtitleRichText *richText) {
  ISubtitleRichText *previous = g_richText;
  g_richText = richText;
  return previous;
}

ISubtitleRichText *SubtitleRichText() { return g_richText; }
