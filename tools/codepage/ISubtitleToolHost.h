#pragma once

#include "foundation/TQzLangOpinfo.h"

#include <QList>
#include <QString>

// What the subtitle file tools' windows ask of the program: the code pages to offer, the
// subtitle code page chosen in the options, the files open, and the file dialogs.
class ISubtitleToolHost {
 public:
  virtual ~ISubtitleToolHost() = default;
  virtual QList<TQzLangOpinfo::CodePageEntry> CodePageList() = 0;
  virtual int SubtitleCodePage() = 0;
  virtual QString MainSubtitleFileName() = 0;  // empty without a main subtitle
  virtual QString MediaFileName() = 0;
  // The chosen file, or empty when cancelled.
  virtual QString AskOpenFileName(const QString &folder, const QString &proposed,
                                  const QString &filter) = 0;
  virtual QString AskSaveFileName(const QString &folder, const QString &proposed,
                                  const QString &filter) = 0;
  // A folder chosen from `start` (ending with "/"), or empty when cancelled.
  virtual QString AskFolder(const QString &start) {
    Q_UNUSED(start);
    return {};
  }
};
