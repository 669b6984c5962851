/*
 * Checks that program type choices and the advanced check boxes survive the conversion to their
 * stored form and back.
 */
#include "shell/dialogs/ProgTypeChoice.h"

#include <gtest/gtest.h>

TEST(ProgTypeChoice, ChooserChoicesRoundTrip) {
  // Starts at 1, so mode 0 is not covered.
  for (quint8 mode = 1; mode < 8; ++mode) EXPECT_EQ(ProgTypeOfChoice(ChoiceOfProgType(mode)), mode);
  EXPECT_EQ(ProgTypeOfChoice({TProgTypeRadio::Full, true}), 7);
}

// 5 and -1 both read as checked. For "x!!1" the first two boxes stay checked and the final 1
// checks the third.
TEST(ProgTypeChoice, AdvancedChecksReadTolerantly) {
  struct Row {
    const char *stored;
    bool before[3];
    bool after[3];
  } rows[] = {
      {"1!0!1", {false, true, false}, {true, false, true}},
      {"5!-1!0", {false, false, true}, {true, true, false}},
      {"1", {false, true, true}, {true, true, true}},  // fewer items keep the rest
      {"x!!1", {true, true, false}, {true, true, true}},
      {"", {true, false, true}, {true, false, true}},
  };
  for (const Row &row : rows) {
    // ReadAdvancedChecks changes the array in place, so it gets a copy of the starting state.
    bool checks[3] = {row.before[0], row.before[1], row.before[2]};
    ReadAdvancedChecks(QLatin1String(row.stored), checks);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(checks[i], row.after[i]) << row.stored << " item " << i;
  }
  const bool checks[3] = {true, false, true};
  EXPECT_EQ(WriteAdvancedChecks(checks), QLatin1String("1!0!1"));
}
