/*
 * Holds the rules of the docked layout as tables and plain arithmetic, without touching a window.
 * LayoutNameRest cuts the prefix from an action name, and the rest is looked up in HalfAMembers or
 * CrossMembers to learn which member goes into which slot. The sizing functions turn widths into
 * percentages and back, and PlanConstraints returns the size limits for its caller to apply. No
 * state is kept between calls.
 */
#include "shell/layout/LayoutRules.h"

#include <algorithm>

namespace {

constexpr int kPrefixLength = 8;  // "ActLout_"
constexpr int kFilmKeeps = 20;

using M = LayoutMember;

// A layout name without its prefix, and the members of slots 1, 2 and 3 in that order. M::None
// leaves a slot empty.
struct HalfARow {
  const char *rest;
  TSlotMembers members;
};
// Slot 2 lies above slot 3: the "UB" layouts put the editor or the viewer above the notes.
constexpr HalfARow kHalfA[] = {
    {"Note", {M::Note, M::None, M::None}},
    {"subtEd", {M::SubtitleEditor, M::None, M::None}},
    {"dict", {M::Dictionary, M::None, M::None}},
    {"SrtVw", {M::SubtitleViewer, M::None, M::None}},
    {"subtEd_Note_LR", {M::SubtitleEditor, M::Note, M::None}},
    {"subtEd_Note_UB", {M::None, M::SubtitleEditor, M::Note}},
    {"Dict_Note", {M::Dictionary, M::Note, M::None}},
    {"subtEd_Note_dict", {M::SubtitleEditor, M::Note, M::Dictionary}},
    {"SrtVw_Note_dict", {M::SubtitleViewer, M::Note, M::Dictionary}},
    {"SrtVw_Note_LR", {M::SubtitleViewer, M::Note, M::None}},
    {"SrtVw_Note_UB", {M::None, M::SubtitleViewer, M::Note}},
    {"SrtVw_dict_LR", {M::Dictionary, M::SubtitleViewer, M::None}},
    {"subtEd_dict_LR", {M::Dictionary, M::SubtitleEditor, M::None}},
};

// Cross layouts fill two groups of slots; in both rows below the second group holds the subtitle
// editor alone.
struct CrossRow {
  const char *rest;
  TCrossMembers members;
};
constexpr CrossRow kCross[] = {
    {"subtEd_Note_Cross", {{M::Note, M::None, M::None}, {M::SubtitleEditor, M::None, M::None}}},
    {"subtEd_Note_dict_Cross",
     {{M::Note, M::Dictionary, M::None}, {M::SubtitleEditor, M::None, M::None}}},
};

bool sameName(const QString &rest, const char *name) {
  return rest.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The smaller of two positive minimums, else whichever is positive.
int columnMinimum(int a, int b) {
  // A 0 means no minimum and mustn't win over a real one: 120 and 25 give 25, but 120 and 0 give
  // 120.
  if (a > 0 && b > 0) return std::min(a, b);
  return std::max({a, b, 0});
}

// A maximum never below the minimum; 1 at least, since 0 would mean no limit.
int maximumAbove(int max, int min) { return std::max({max, min, 1}); }

}  // namespace

// Each name, less its prefix, has its row in kHalfA or kCross. A new action needs one as well, or
// both lookups return nullopt for it.
const std::array<TLayoutActionInfo, 15> kLayoutActions = {{
    {"ActLout_Note", 101},
    {"ActLout_subtEd", 102},
    {"ActLout_dict", 103},
    {"ActLout_SrtVw", 104},
    {"ActLout_Dict_Note", 211},
    {"ActLout_subtEd_Note_LR", 201},
    {"ActLout_subtEd_Note_UB", 202},
    {"ActLout_subtEd_Note_Cross", 203},
    {"ActLout_subtEd_Note_dict", 311},
    {"ActLout_SrtVw_Note_dict", 314},
    {"ActLout_SrtVw_Note_LR", 411},
    {"ActLout_SrtVw_Note_UB", 412},
    {"ActLout_SrtVw_dict_LR", 413},
    {"ActLout_subtEd_dict_LR", 313},
    {"ActLout_subtEd_Note_dict_Cross", 312},
}};

// Cuts by length without checking the prefix: "ActLout_Note" gives "Note", and a name of eight
// characters or fewer gives an empty text.
QString LayoutNameRest(const QString &actionName) { return actionName.mid(kPrefixLength); }

// The whole name must match apart from case, so "subtEd" never picks "subtEd_Note_LR" and the
// order of the rows doesn't matter.
std::optional<TSlotMembers> HalfAMembers(const QString &rest) {
  for (const HalfARow &row : kHalfA)
    if (sameName(rest, row.rest)) return row.members;
  return std::nullopt;
}

std::optional<TCrossMembers> CrossMembers(const QString &rest) {
  for (const CrossRow &row : kCross)
    if (sameName(rest, row.rest)) return row.members;
  return std::nullopt;
}

TMemberMinSizes DefaultMemberMinSizes() {
  TMemberMinSizes sizes{};
  sizes[static_cast<size_t>(M::Note)] = {25, 0};
  sizes[static_cast<size_t>(M::SubtitleEditor)] = {120, 0};
  return sizes;
}

// Without a positive whole there is nothing to measure against, so the old percentage stays. The
// product is taken in 64 bits to avoid overflow; 333 of 1000 gives 33, and 1200 of 1000 is clamped
// to 100.
int PercentOf(int part, int whole, int oldPercent) {
  if (whole <= 0) return oldPercent;
  return ClampPercent(static_cast<int>(static_cast<qint64>(part) * 100 / whole));
}

// Rounds down, so a trip through PercentOf can lose a little: 333 of 1000 becomes 33 percent,
// which gives back 330. The percentage isn't clamped here, but a negative result becomes 0.
int PartOf(int whole, int percent) {
  return std::max(0, static_cast<int>(static_cast<qint64>(whole) * percent / 100));
}

int ClampPercent(int percent) { return std::clamp(percent, 0, 100); }

TConstraintPlan PlanConstraints(const TConstraintInput &in) {
  TConstraintPlan plan;
  const int a = in.slot1.width;
  const int b = in.slot1.height;
  const int d = columnMinimum(in.slot2.width, in.slot3.width);
  const int g = columnMinimum(in.slot2.height, in.slot3.height);
  // The column may grow until slot 1 is left with its minimum width. With a host 800 wide and
  // minimums of 120 and 25 the maximum is 680; at a host width of 130 the remaining 10 is raised
  // to 25.
  if (in.columnSplitterVisible) {
    plan.column.MinWidth = d;
    plan.column.MaxWidth = maximumAbove(in.hostClientWidth - a, d);
  }
  // Slot 3 may grow until slot 2 is left with its minimum height: 500 less 100 gives a maximum of
  // 400.
  if (in.rowSplitterVisible) {
    plan.slot3.MinHeight = in.slot3.height;
    plan.slot3.MaxHeight = maximumAbove(in.columnClientHeight - in.slot2.height, in.slot3.height);
  }
  if (in.columnVisible && in.slot1Visible) {
    // Side by side, the widths add up: minimums of 120 and 25 with a splitter of 5 give 152.
    plan.host.MinWidth = a + d + in.columnSplitterWidth + 2;
    plan.host.MinHeight = b + g + 2;
  } else if (in.columnVisible) {
    plan.host.MinWidth = d + 2;
    plan.host.MinHeight = g + 2;
  } else {
    plan.host.MinWidth = a;
    plan.host.MinHeight = b;
  }
  return plan;
}

// More than kFilmKeeps of the film must remain. At a width of 300 an offset of -279 passes and
// -280 doesn't.
bool FilmSplitterAllows(int offset, int filmWidth) { return -offset < filmWidth - kFilmKeeps; }

// The mirror image of FilmSplitterAllows: here a positive offset counts against the film, so at a
// width of 300 an offset of 279 passes and 280 doesn't.
bool LeftSplitterAllows(int offset, int filmWidth) { return offset < filmWidth - kFilmKeeps; }
