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

inline const QString kShortcutChangeQuestion = QStringLiteral(
    "The path of the program shortcut on desktop is not the same as current program. \r\n"
    "Do you want to change it?");
inline const QString kShortcutCreateQuestion =
    QStringLiteral("Do you want to create a shortcut on desktop?");

// The end of start-up: on the first start the quick-start help
// ("help/FastInHand.htm", when present), then the start count goes up by one;
// when the program runs from another folder than last time, the desktop
// shortcut is offered (created, or pointed at this program; a launcher that
// can't be written is reported). Nothing happens
// while the store keeps no settings.
void RunStartupOffers(IMainWindowStore &store, IStartupOfferUi &ui,
                      const TStartupOfferPaths &paths);
