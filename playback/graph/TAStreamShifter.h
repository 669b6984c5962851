#pragma once

#include "platform/dshow/Interfaces.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Chooses the audio stream of a media file that has several: through the
// stream-select interface of the source or the filter after it (mode 1), or
// among parallel audio-renderer branches of the graph (mode 2). Main thread.
class TAStreamShifter {
 public:
  enum Mode : uint8_t { kNothingToChoose = 0, kStreamSelect = 1, kBranches = 2 };
  struct NamedStream {
    QString name;
    int index;  // the stream's index in the stream-select interface
  };

  TAStreamShifter() = default;

  // Finds the graph's audio streams and the mode; fewer than two streams
  // leave nothing to choose.
  void Scan(IFilterGraph *graph, int chosenStream);
  // Mode 1: enables the audio stream at index (of the audio names).
  bool SelectStream(int index);
  bool IsBranchMode() const { return m_mode == kBranches; }
  // Mode 2: whether the branch's renderer runs (waits up to 1000 ms for its state).
  bool BranchReady(int index) const;
  // Mode 2 with several streams and branches: stops every branch renderer but
  // the one at index.
  void MuteOtherBranches(int index);
  // No stream-pin list is ever collected: false, and switching by pin does nothing.
  bool HasStreamPins() const { return false; }
  bool SwitchToStream(int) { return false; }
  void ClearLists();

  int StreamCount() const { return m_streamCount; }
  Mode CurrentMode() const { return m_mode; }
  int ChosenStream() const { return m_chosenStream; }
  // One entry per counted stream: the audio name in mode 1, empty otherwise.
  const QStringList &DisplayNames() const { return m_displayNames; }
  const std::vector<NamedStream> &AudioNames() const { return m_audioNames; }
  const std::vector<NamedStream> &VideoNames() const { return m_videoNames; }
  const std::vector<NamedStream> &OtherNames() const { return m_otherNames; }
  const std::vector<ComPtr<IBaseFilter>> &Branches() const { return m_branches; }

 private:
  ComPtr<IAMStreamSelect> findStreamSelect() const;
  int readStreams(IAMStreamSelect *select);
  void collectBranches();

  int m_streamCount = 0;
  std::vector<NamedStream> m_audioNames;
  std::vector<NamedStream> m_videoNames;
  std::vector<NamedStream> m_otherNames;
  int m_chosenStream = 0;
  std::vector<ComPtr<IBaseFilter>> m_branches;
  ComPtr<IFilterGraph> m_graph;
  Mode m_mode = kNothingToChoose;
  QStringList m_displayNames;
};
