/*
 * Lists a graph's audio choices and switches among them in one of two ways. Scan asks the source
 * filter, or the one after it, for IAMStreamSelect and sorts the streams by major type; when that
 * yields no audio stream, it gathers connected audio renderers instead. SelectStream enables a
 * listed stream, while MuteOtherBranches stops renderers. Indexes passed in refer to the lists of
 * the last Scan, and the graph and the branch filters stay referenced until ClearLists.
 */
#include "playback/graph/TAStreamShifter.h"

#include "playback/graph/GraphRoutines.h"

#include <cstdlib>

namespace {
constexpr GUID kAnalogAudioMajor = {
    0x0482DEE1, 0x7817, 0x11CF, {0x8A, 0x03, 0x00, 0xAA, 0x00, 0x6E, 0xCB, 0x65}};
constexpr uint32_t kBranchStateTimeoutMs = 1000;

ComPtr<IAMStreamSelect> streamSelectOf(IBaseFilter *filter) {
  return ComPtr<IBaseFilter>(filter).as<IAMStreamSelect>(IID_IAMStreamSelect);
}

// A renderer of an audio branch: connected, no outputs, audio on its first input.
bool isAudioBranch(IBaseFilter *filter) {
  ComPtr<IEnumPins> pins;
  if (!HasConnectedPin(filter) || FAILED(filter->EnumPins(pins.put())) || !pins) return false;
  ComPtr<IPin> firstInput;
  ComPtr<IPin> pin;
  while (pins->Next(1, pin.put(), nullptr) == S_OK) {
    PIN_DIRECTION dir;
    if (FAILED(pin->QueryDirection(&dir))) continue;
    if (dir == PINDIR_OUTPUT) return false;
    // The walk goes on after the first input, because an output pin further along still rules the
    // filter out.
    if (!firstInput) firstInput = pin;
  }
  return firstInput && PinCarriesAudio(firstInput.get());
}
}  // namespace

void TAStreamShifter::Scan(IFilterGraph *graph, int chosenStream) {
  ClearLists();
  m_graph = graph;
  m_chosenStream = chosenStream;
  // Reads m_graph, so the graph has to be stored first.
  const ComPtr<IAMStreamSelect> select = findStreamSelect();
  m_streamCount = select ? readStreams(select.get()) : 0;
  if (m_streamCount > 0) {
    m_mode = kStreamSelect;
  } else {
    m_mode = kBranches;
    collectBranches();
    m_streamCount = int(m_branches.size());
  }
  // Comes after both ways of collecting, since it overrides either mode. A single audio stream
  // ends with count 1, nothing to choose and one empty display name, while m_audioNames or
  // m_branches keeps its entry.
  if (m_streamCount < 2) m_mode = kNothingToChoose;
  for (int i = 0; i < m_streamCount; ++i) {
    m_displayNames << (m_mode == kStreamSelect ? m_audioNames[size_t(i)].name : QString());
  }
}

ComPtr<IAMStreamSelect> TAStreamShifter::findStreamSelect() const {
  ComPtr<IBaseFilter> source;
  if (!FindConnectedSourceFilter(m_graph.get(), &source)) return {};
  if (ComPtr<IAMStreamSelect> select = streamSelectOf(source.get())) return select;
  ComPtr<IPin> out;
  ComPtr<IBaseFilter> next;
  ComPtr<IPin> peer;
  if (FAILED(FindPin(source.get(), PINDIR_OUTPUT, 0, true, &out)) ||
      !GetPeerFilter(out.get(), &next, &peer))
    return {};
  return streamSelectOf(next.get());
}

int TAStreamShifter::readStreams(IAMStreamSelect *select) {
  uint32_t count = 0;
  if (FAILED(select->Count(&count))) count = 0;
  for (uint32_t i = 0; i < count; ++i) {
    AM_MEDIA_TYPE *mt = nullptr;
    char16_t *name = nullptr;
    if (FAILED(select->Info(LONG(i), &mt, nullptr, nullptr, nullptr, &name, nullptr, nullptr)))
      continue;
    const GUID major = mt ? mt->majortype : GUID_NULL;
    // Keeps i because positions in the sorted lists differ from the interface's numbering: with
    // video at 0 and audio at 1 and 2, m_audioNames[0].index is 1.
    const NamedStream stream{name ? QString::fromUtf16(name) : QString(), int(i)};
    // Info leaves both the media type and the name for the caller to free; what is needed of them
    // has been copied by now.
    if (mt) DeleteMediaType(mt);
    std::free(name);
    if (major == MEDIATYPE_Audio || major == kAnalogAudioMajor)
      m_audioNames.push_back(stream);
    else if (major == MEDIATYPE_Video)
      m_videoNames.push_back(stream);
    else
      m_otherNames.push_back(stream);
  }
  return int(m_audioNames.size());
}

void TAStreamShifter::collectBranches() {
  ComPtr<IEnumFilters> e;
  if (!m_graph || FAILED(m_graph->EnumFilters(e.put())) || !e) return;
  std::vector<ComPtr<IBaseFilter>> filters;
  ComPtr<IBaseFilter> f;
  while (e->Next(1, f.put(), nullptr) == S_OK) filters.push_back(f);
  // Walked backwards, so branch 0 is the last matching filter the enumerator gave.
  for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
    if (isAudioBranch(it->get())) m_branches.push_back(*it);
  }
}

// The choice is stored before the checks, so ChosenStream reports index even when this returns
// false. The interface is looked up anew on each call, but the index is translated through the
// names of the last Scan.
bool TAStreamShifter::SelectStream(int index) {
  m_chosenStream = index;
  const ComPtr<IAMStreamSelect> select = findStreamSelect();
  if (!select || index < 0 || size_t(index) >= m_audioNames.size()) return false;
  return SUCCEEDED(select->Enable(m_audioNames[size_t(index)].index, AMSTREAMSELECTENABLE_ENABLE));
}

bool TAStreamShifter::BranchReady(int index) const {
  if (m_mode != kBranches || index < 0 || size_t(index) >= m_branches.size()) return false;
  // GetState also succeeds for a stopped or paused renderer, hence the comparison with
  // State_Running.
  FILTER_STATE state = State_Stopped;
  return SUCCEEDED(m_branches[size_t(index)]->GetState(kBranchStateTimeoutMs, &state)) &&
         state == State_Running;
}

void TAStreamShifter::MuteOtherBranches(int index) {
  if (m_mode != kBranches || m_streamCount < 2 || m_branches.size() < 2) return;
  for (size_t i = 0; i < m_branches.size(); ++i) {
    // An index that fits no branch, such as -1, stops them all.
    if (int(i) != index) m_branches[i]->Stop();
  }
}

// Resets everything a scan collects except m_chosenStream, which keeps the last choice.
void TAStreamShifter::ClearLists() {
  m_branches.clear();
  m_graph.reset();
  // Names of an earlier file must not outlive it.
  m_audioNames.clear();
  m_videoNames.clear();
  m_otherNames.clear();
  m_displayNames.clear();
  m_streamCount = 0;
  m_mode = kNothingToChoose;
}
