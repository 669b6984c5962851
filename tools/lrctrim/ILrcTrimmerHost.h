#pragma once

#include <QString>
#include <QtGlobal>

// What the LRC trimmer asks of the program: the open media's LRC, the play position, a seek and
// the save dialog. The tools' shell link implements it; tests fake it. Main thread only.
class ILrcTrimmerHost {
 public:
  virtual ~ILrcTrimmerHost() = default;
  // The first existing subtitle file of the open media by the preferred languages; empty for none.
  virtual QString CurrentLrcFile() = 0;
  virtual qint32 PlayPositionMs() = 0;
  // Seeks the player as a click on the position bar would.
  virtual void GotoTime(qint32 ms) = 0;
  // The chosen file, or empty when cancelled.
  virtual QString AskSaveFileName(const QString &folder, const QString &proposed,
                                  const QString &filter) = 0;
};
