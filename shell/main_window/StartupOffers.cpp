/*
 * Runs two offers in a fixed order, the help and then the desktop shortcut, and notes each in the
 * store so that it isn't repeated at the next start. The start count decides the first, the last
 * program folder the second. Questions, messages and the opening of the help go through the
 * caller's interface.
 */
#include "shell/main_window/StartupOffers.h"

#include "foundation/FileUtils.h"
#include "foundation/UiLanguage.h"
#include "shell/main_window/DesktopShortcut.h"
#include "shell/main_window/IMainWindowStore.h"

#include <QFile>

namespace {

void WriteShortcut(IStartupOfferUi &ui, const QString &shortcut, const QString &programFile) {
  QString error;
  if (!WriteDesktopShortcut(shortcut, programFile, &error)) ui.Tell(SaveErrorText(shortcut, error));
}

void OfferQuickStart(IMainWindowStore &store, IStartupOfferUi &ui, const QString &programDir) {
  const QString help = programDir + QStringLiteral("help/FastInHand.htm");
  if (store.StartCount() == 0 && QFile::exists(help)) ui.OpenDocument(help);
  // Counts up even when the help file is missing: 0 becomes 1, and help added later no longer
  // opens here.
  store.SetStartCount(store.StartCount() + 1);
}

void OfferShortcut(IMainWindowStore &store, IStartupOfferUi &ui, const TStartupOfferPaths &paths) {
  // Paths are told apart by case here: on Linux "a" and "A" are two folders.
  const QString last = store.LastProgramPath();
  if (!last.isEmpty() && last == paths.ProgramDir) return;
  // Stored before the question, so after a No or a failed write the learner isn't asked again
  // until the folder changes.
  store.SetLastProgramPath(paths.ProgramDir);
  const QString shortcut = paths.DesktopFolder + kDesktopShortcutName;
  if (QFile::exists(shortcut)) {
    // A shortcut that already points at this program file is left as it is, without a question.
    if (ShortcutTarget(shortcut) != paths.ProgramFile && ui.AskYesNo(ShortcutChangeQuestion()))
      WriteShortcut(ui, shortcut, paths.ProgramFile);
  } else if (ui.AskYesNo(ShortcutCreateQuestion())) {
    WriteShortcut(ui, shortcut, paths.ProgramFile);
  }
}

}  // namespace

QString ShortcutChangeQuestion() {
  return UiText("FmSvPlayer_Main", "Text_ShortcutMoved",
                QStringLiteral(
                    "The path of the program shortcut on desktop is not the same as current "
                    "program. ")) +
         QStringLiteral("\r\n") +
         UiText("FmSvPlayer_Main", "Text_ShortcutChange",
                QStringLiteral("Do you want to change it?"));
}

QString ShortcutCreateQuestion() {
  return UiText("FmSvPlayer_Main", "Text_ShortcutCreate",
                QStringLiteral("Do you want to create a shortcut on desktop?"));
}

void RunStartupOffers(IMainWindowStore &store, IStartupOfferUi &ui,
                      const TStartupOfferPaths &paths) {
  if (!store.HasSettings()) return;
  OfferQuickStart(store, ui, paths.ProgramDir);
  OfferShortcut(store, ui, paths);
}
