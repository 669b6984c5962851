/*
 * Checks a time field at two levels: a value class that formats, parses, steps and accepts typed
 * digits, and a wrapper that ties such a value to a line edit and a spin button. The value is the
 * authority and the text only its display. Input that is refused leaves the value alone, and the
 * field goes back to it when focus leaves.
 */
#include "subtitle_views/timing/TTimeEdSet.h"

#include "subtitle_views/timing/TSpinButton.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(TTimeEdValue, FormatsAndParsesTimes) {
  struct Case {
    qint32 ms;
    const char *text;
  };
  const Case cases[] = {
      {0, "00:00:00,000"},
      {3723004, "01:02:03,004"},
      {359999999, "99:59:59,999"},
      {360000000, "100:00:00,000"},  // the hour field widens
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TTimeEdValue::FormatTime(c.ms), c.text);
    EXPECT_EQ(TTimeEdValue::ParseTime(c.text), c.ms);
  }
  // Parsing needs the complete form with a comma before the milliseconds, and returns -1
  // otherwise. The last string starts with a full-width digit, which Unicode counts as a digit but
  // which must not pass here.
  for (const char *junk : {"", "abc", "01:02:03", "0x:02:03,004", "01:02:03.004", "１2:00:00,000"})
    EXPECT_EQ(TTimeEdValue::ParseTime(QString::fromUtf8(junk)), -1) << junk;
}

TEST(TTimeEdValue, StepsClampToTheValidatorsRange) {
  TTimeEdValue v;
  int changes = 0;
  v.OnChange = [&] { ++changes; };
  v.Step(true);  // no validator: stays 0, still a change
  EXPECT_EQ(v.Value(), 0);
  EXPECT_TRUE(v.Modified);
  EXPECT_EQ(changes, 1);

  v.Modified = false;
  // The validator also hands back the allowed bounds, which Step uses for clamping.
  v.Validate = [](qint32 value, qint32 &low, qint32 &high) {
    low = 0;
    high = 120;
    return value >= low && value <= high;
  };
  // Step(true) goes down and Step(false) goes up, by 50 ms.
  EXPECT_FALSE(v.Step(true));  // at the minimum already
  EXPECT_FALSE(v.Modified);
  v.Step(false);
  v.Step(false);
  EXPECT_EQ(v.Value(), 100);
  v.Step(false);
  EXPECT_EQ(v.Value(), 120);  // clamped to the maximum
  // One change came before the validator and three from the upward steps: 50, 100, then 150 cut to
  // 120. The refused step raised none.
  EXPECT_EQ(changes, 4);
}

TEST(TTimeEdValue, TypingAcceptsOnlyValidDigits) {
  TTimeEdValue v;
  const QString shown = "00:00:00,000";
  EXPECT_FALSE(v.TypeDigit(shown, 3, '7'));  // tens of minutes
  EXPECT_FALSE(v.TypeDigit(shown, 6, '6'));  // tens of seconds
  EXPECT_FALSE(v.TypeDigit(shown, 2, '1'));  // a separator
  EXPECT_TRUE(v.TypeDigit(shown, 3, '5'));
  EXPECT_EQ(v.Value(), 50 * 60000);
  v.Validate = [](qint32 value, qint32 &, qint32 &) { return value < 3600000; };
  // The digit would make 01:50:00, which is 6600000 ms and above the limit of 3600000, so the
  // value stays at 50 minutes.
  EXPECT_FALSE(v.TypeDigit(shown, 1, '1'));  // one hour: refused by the validator
  EXPECT_EQ(v.Value(), 50 * 60000);
}

TEST(TTimeEdSet, KeysOnTheFieldFollowTheRules) {
  QLineEdit edit;
  TSpinButton spin;
  TTimeEdSet set;
  set.Attach(&edit, &spin);
  edit.setCursorPosition(3);
  QTest::keyClick(&edit, Qt::Key_7);  // refused
  // The refused 7 must leave the cursor at position 3, or this 4 would land on another digit.
  QTest::keyClick(&edit, Qt::Key_4);
  EXPECT_EQ(edit.text(), "00:40:00,000");
  EXPECT_EQ(set.TimeMs(), 40 * 60000);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClick(&edit, Qt::Key_A);
  QApplication::clipboard()->setText("junk 12:34");
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "00:40:00,000");
  spin.UpButton()->click();
  EXPECT_EQ(set.TimeMs(), 40 * 60000 + 50);
  EXPECT_EQ(edit.text(), "00:40:00,050");
  edit.setText("pasted junk");  // as if forced in some other way
  // The event is sent directly, so the test does not depend on the window system giving the field
  // real focus.
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(&edit, &leave);
  EXPECT_EQ(edit.text(), "00:40:00,050");
}
