#pragma once

#include <QtGlobal>

// The repeat handler's follow-read plan state, as the end of a section sees it.
// The repeat handler implements it and registers it with the player; tests fake it.
class IRepeatHandler {
 public:
  virtual ~IRepeatHandler() = default;

  virtual bool PlanCycleRunning() = 0;
  virtual bool HasCurrentAct() = 0;
  // Counts one play of the current act off and returns the plays still to come.
  virtual qint32 DecreaseCurrentActPlays() = 0;
  virtual void OnSegmentPlayed() = 0;
};
