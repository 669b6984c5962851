/*
 * Checks a dialog that turns a total length or two typed times into a millisecond range. The total
 * is set first, because both the whole range and the check in the OK button depend on it. A
 * scripted message box stands in for the real one, so refusals can be read back.
 */
#include "subtitle_views/timing/TFmDlg_insertEmptyTimetag.h"

#include "support/ScriptedMessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

TEST(TFmDlg_insertEmptyTimetag, ShowsTheTotalAndGivesTheRange) {
  TFmDlg_insertEmptyTimetag dlg;
  dlg.SetTotalLength(3723004);
  EXPECT_EQ(dlg.lbinfo->text(), QString::fromUtf8(" 全長 01:02:03  "));
  EXPECT_EQ(dlg.EDETime->text(), "01:02:03");
  // The fields show whole seconds, yet the untouched range keeps the 4 ms, so it comes from the
  // stored total and not from the text.
  EXPECT_EQ(dlg.GetRange(), std::make_pair(0, 3723004));
  dlg.RdoPart->setChecked(true);
  dlg.EDBTime->setText("00:01:00");
  dlg.EDETime->setText("00:02: 0");  // blanks read as 0
  EXPECT_EQ(dlg.GetRange(), std::make_pair(60000, 120000));
}

TEST(TFmDlg_insertEmptyTimetag, OkRefusesAnInvalidRangeCancelDoesNot) {
  struct Case {
    const char *name;
    const char *begin, *end;
    const char *message;  // null: accepted
  };
  const Case cases[] = {
      {"end before begin", "00:01:00", "00:00:30",
       "The end time is larger than the beginning time."},
      {"end past the total", "00:00:00", "00:10:00", "The end time is larger than total time."},
      {"valid", "00:00:10", "00:00:30", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessageBox box;
    TFmDlg_insertEmptyTimetag dlg;
    dlg.SetTotalLength(5 * 60000);
    // The typed times count only with this choice set.
    dlg.RdoPart->setChecked(true);
    dlg.EDBTime->setText(c.begin);
    dlg.EDETime->setText(c.end);
    dlg.open();
    dlg.btnOk->click();
    if (c.message) {
      ASSERT_EQ(box.shown().size(), 1);
      EXPECT_EQ(box.shown()[0].text, c.message);
      EXPECT_TRUE(dlg.isVisible());
      dlg.btnCancel->click();  // Cancel leaves even an invalid range
      EXPECT_FALSE(dlg.isVisible());
      EXPECT_EQ(dlg.result(), QDialog::Rejected);
    } else {
      EXPECT_TRUE(box.shown().isEmpty());
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
  }
}
