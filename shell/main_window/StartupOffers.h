#pragma once

#include <QString>

class IMainWindowStore;

// What the start-up offers need of the windows: a Yes/No question in the
// program's message box and the shell's open verb.
class IStartupOfferUi {
 public:
  virtual ~IStartupOfferUi() = default;
  virtual bool AskYesNo(const QString &question) = 0;
  virtual void OpenDocument(const QString &file) = 0;
  virtual void Tell(const QString &message) = 0;
};

struct TStartupOfferPaths {
  QString ProgramFile;
  QString ProgramDir;     // ends with '/'
  QString DesktopFolder;  // ends with '/'
};

// The shortcut questions in the UI language.
QString ShortcutChangeQuestion();
QString ShortcutCreateQuestion();

// The end of start-up: on the first start the quick-start help
// ("help/FastInHand.htm", when present), then the start count goes up by one;
// when the program runs from another folder than last time, the desktop
// shortcut is offered (created, or pointed at this program; a launcher that
// can't be written is reported). Nothing happens
// while the store keeps no settings.
void RunStartupOffers(IMainWindowStore &store, IStartupOfferUi &ui,
                      const TStartupOfferPaths &paths);
