/*
 * Holds one global pointer for each service the windows above provide, and forwards calls to it or
 * gives a neutral result while it is null. The setters swap a pointer through exchange and hand
 * back the old one, so a caller can put it back later.
 */
#include "foundation/UpwardServices.h"

#include <QDebug>

namespace {
IMainWindowCaption *g_caption = nullptr;
IProjectFolderAsker *g_asker = nullptr;
ISaveNameDialog *g_saveDialog = nullptr;
ICurrentMedia *g_media = nullptr;
IDebugLog *g_debugLog = nullptr;

// Takes the slot by reference, so the global itself changes; a null value unregisters the service.
template <typename T>
T *exchange(T *&slot, T *value) {
  T *old = slot;
  slot = value;
  return old;
}
}  // namespace

IMainWindowCaption *SetMainWindowCaption(IMainWindowCaption *caption) {
  return exchange(g_caption, caption);
}
IProjectFolderAsker *SetProjectFolderAsker(IProjectFolderAsker *asker) {
  return exchange(g_asker, asker);
}
ISaveNameDialog *SetSaveNameDialog(ISaveNameDialog *dialog) {
  return exchange(g_saveDialog, dialog);
}
ICurrentMedia *SetCurrentMedia(ICurrentMedia *media) { return exchange(g_media, media); }
IDebugLog *SetDebugLog(IDebugLog *log) { return exchange(g_debugLog, log); }

void ShowMainCaptionText(const QString &text) {
  // Without a caption the text goes to the debug output, where noquote leaves out quotation marks
  // and escapes.
  if (g_caption)
    g_caption->ShowCaptionText(text);
  else
    qDebug().noquote() << text;
}

QString AskProjectFolder(const QString &mediaFile) {
  return g_asker ? g_asker->AskProjectFolder(mediaFile) : QString();
}

ISaveNameDialog *SaveNameDialog() { return g_saveDialog; }
QString CurrentMediaFile() { return g_media ? g_media->CurrentMediaFile() : QString(); }
QString CurrentProjectDir() { return g_media ? g_media->CurrentProjectDir() : QString(); }
bool CurrentMediaHasVideo() { return g_media && g_media->MediaHasVideo(); }

void WriteDebugLine(const QString &line) {
  if (g_debugLog) g_debugLog->WriteDebugLine(line);
}
