#pragma once

#include "platform/panels/TSizeConstraints.h"

#include <QString>

#include <array>
#include <optional>

// The windows a layout slot can hold.
enum class LayoutMember : quint8 {
  None = 0,
  Note = 1,
  SubtitleEditor = 2,
  Dictionary = 3,
  SubtitleViewer = 4
};
// The members of slots 1, 2 and 3 of one layout half.
using TSlotMembers = std::array<LayoutMember, 3>;

inline constexpr const char *kDefaultLayoutAction = "ActLout_subtEd_Note_LR";
// The action category that marks the layout actions, and the action property
// holding it.
inline constexpr const char *kLayoutCategory = "Layout";
inline constexpr const char *kCategoryProperty = "category";

// The fifteen layout actions with their tags, in the order of the layout table.
struct TLayoutActionInfo {
  const char *name;
  int tag;
};
extern const std::array<TLayoutActionInfo, 15> kLayoutActions;

// An action name without its 8-character prefix ("ActLout_").
QString LayoutNameRest(const QString &actionName);
// The members of the half right of the video for `rest` (letter case
// ignored), or nothing when no layout has that name.
std::optional<TSlotMembers> HalfAMembers(const QString &rest);
// Both halves of the two layouts that also use the half below the video.
struct TCrossMembers {
  TSlotMembers halfA;
  TSlotMembers halfB;
};
std::optional<TCrossMembers> CrossMembers(const QString &rest);

// The smallest size, in pixels, that a member's pane keeps.
struct TMemberMinSize {
  int width = 0;
  int height = 0;
};
using TMemberMinSizes = std::array<TMemberMinSize, 5>;  // indexed by LayoutMember
TMemberMinSizes DefaultMemberMinSizes();

// part * 100 / whole in integer arithmetic, kept within 0-100. A whole of 0 or
// less (a hidden or collapsed panel) keeps `oldPercent`.
int PercentOf(int part, int whole, int oldPercent);
// whole * percent / 100 in integer arithmetic, never below 0.
int PartOf(int whole, int percent);
// A stored percentage brought within 0-100.
int ClampPercent(int percent);

// What the size limits of one half depend on.
struct TConstraintInput {
  TMemberMinSize slot1, slot2, slot3;  // of the slots' members; 0 for empty slots
  bool slot1Visible = false;
  bool columnVisible = false;
  bool columnSplitterVisible = false;
  bool rowSplitterVisible = false;
  int hostClientWidth = 0;
  int columnClientHeight = 0;
  int columnSplitterWidth = 0;
};
// The limits of the slots, the column and the host.
struct TConstraintPlan {
  TSizeConstraints slot1, slot2, slot3, column, host;
};
TConstraintPlan PlanConstraints(const TConstraintInput &in);

// The video keeps at least 20 pixels when a splitter beside it moves by
// `offset` (positive to the right): the splitter right of the video, and the
// one left of it.
bool FilmSplitterAllows(int offset, int filmWidth);
bool LeftSplitterAllows(int offset, int filmWidth);
