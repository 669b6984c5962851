/*
 * Holds one shared window pointer; setting it returns the previous one, so callers can restore it.
 */
#include "subtitles/IStudyLayoutWindow.h"

namespace {
IStudyLayoutWindow *g_window = nullptr;
}  // namespace

IStudyLayoutWindow *SetStudyLayoutWindow(IStudyLayoutWindow *window) {
  IStudyLayoutWindow *previous = g_window;
  g_window = window;
  return previous;
}

IStudyLayoutWindow *StudyLayoutWindow() { return g_window; }
