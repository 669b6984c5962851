/*
 * Keeps one process-wide manager pointer and forwards the requests of the subtitle pool and its
 * dialogs to it, with a plain fallback for each request while none is registered.
 */
#include "subtitles/ISubtitleManager.h"

#include "subtitles/TSrtHandle_base.h"

namespace {
ISubtitleManager *g_manager = nullptr;
}  // namespace

ISubtitleManager *SetSubtitleManager(ISubtitleManager *manager) {
  ISubtitleManager *previous = g_manager;
  g_manager = manager;
  return previous;
}

void HookSubtitleHandle(TSrtHandle_base *handle) {
  if (g_manager) g_manager->HookHandle(handle);
}

// The fallback ignores askName: an unmodified handle counts as Saved without being written.
// LastError is copied out only when the caller passed an error pointer.
SubtitleSaveResult SaveSubtitleHandle(TSrtHandle_base *handle, bool askName, QString *error) {
  if (g_manager) return g_manager->SaveHandle(handle, askName, error);
  if (!handle->GetModified()) return SubtitleSaveResult::Saved;
  if (handle->SaveIfModified()) return SubtitleSaveResult::Saved;
  if (error) *error = handle->LastError();
  return SubtitleSaveResult::Failed;
}

QString SaveSubtitleTimesAs(TSrtHandle_base *reference) {
  return g_manager ? g_manager->SaveTimesAs(reference) : QString();
}

quint16 SubtitleCodePageChoice() { return g_manager ? g_manager->CodePageChoice() : 0; }
