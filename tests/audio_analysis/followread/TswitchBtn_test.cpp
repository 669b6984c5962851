/*
 * Tests a two-state button by noting the callbacks it makes while it switches. A switch first
 * announces "starting", then runs the on/off callback, and announces "finished" only when the
 * button ends off; a switch that ends on leaves that call out. Other tests cover switching from
 * within a callback, captions, and taking over a designed button's place in a layout.
 */
#include "audio_analysis/followread/TswitchBtn.h"

#include <QHBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// What a switch's callbacks saw, in order.
struct Trace {
  QStringList steps;
  // What the on/off callback returns, false standing for a failed switch. It is read at the time
  // of the call, so it may be set before or after Bind.
  bool onResult = true;
  void Bind(TswitchBtn &button) {
    // Both callbacks capture this, so the Trace must stay alive and in place while the button can
    // still call them.
    button.SetOnOff([this](bool on) {
      steps << (on ? "on" : "off");
      return onResult;
    });
    button.SetBeforeAfter(
        [this](TswitchBtn *, bool finished) { steps << (finished ? "finished" : "starting"); });
  }
};

TEST(TswitchBtn, SwitchToEndsInTheAskedStateThroughTheCallbacks) {
  struct Row {
    const char *name;
    bool from, to;
    bool onResult;
    QStringList steps;
    bool endsOff = false;  // a failed switch-on ends off
  };
  // Asking for the state the button already has still runs the callbacks.
  const Row rows[] = {
      {"off to on", false, true, true, {"starting", "on"}},
      {"on to on", true, true, true, {"starting", "on"}},
      {"on to off", true, false, true, {"starting", "off", "finished"}},
      {"off to off", false, false, true, {"starting", "off", "finished"}},
      {"on fails: still on", false, true, false, {"starting", "on"}},
      {"on fails, ending off", false, false, false, {"starting", "on", "finished"}, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TswitchBtn button;
    button.SetOffCaption("Record");
    button.SetOnCaption("Recording");
    // The start state is set before Bind, so the trace holds nothing but the calls of SwitchTo.
    button.SetOn(row.from);
    button.SetEndsOffOnFailure(row.endsOff);
    Trace trace;
    trace.onResult = row.onResult;
    trace.Bind(button);
    // In the endsOff row `to` is the state expected at the end, so the state asked for has to be
    // given as on.
    button.SwitchTo(row.endsOff ? true : row.to);
    EXPECT_EQ(trace.steps, row.steps);
    EXPECT_EQ(button.IsOn(), row.to);
    EXPECT_EQ(button.isChecked(), row.to);
    EXPECT_EQ(button.text(), row.to ? "Recording" : "Record");
  }
}

TEST(TswitchBtn, ClicksToggleAndAClickInsideAClickOnlySetsTheState) {
  TswitchBtn button;
  Trace trace;
  trace.Bind(button);
  button.click();
  EXPECT_TRUE(button.IsOn());
  button.click();
  EXPECT_FALSE(button.IsOn());
  EXPECT_EQ(trace.steps, QStringList({"starting", "on", "starting", "off", "finished"}));

  int inner = 0;
  // The button is off here, so Click turns it on. The inner SwitchTo(false) does not call back
  // again, which keeps inner at 1, and the outer switch then sets its own state, leaving the
  // button on.
  button.SetOnOff([&](bool) {
    ++inner;
    button.SwitchTo(false);  // re-entered: silent
    return true;
  });
  button.SetBeforeAfter(nullptr);
  button.Click();
  EXPECT_EQ(inner, 1);
  EXPECT_TRUE(button.IsOn());
}

// Without an on caption the caption is the form's (and its language's) in
// both states, so a change of the interface language stays.
TEST(TswitchBtn, WithoutAnOnCaptionTheCaptionStays) {
  TswitchBtn button;
  button.SetOffCaption("Record");
  // Differs from the off caption, so a switch that put "Record" back would show.
  button.setText("录音");
  button.Click();
  EXPECT_EQ(button.text(), "录音");
  button.Click();
  EXPECT_EQ(button.text(), "录音");
}

TEST(TswitchBtn, TakesTheDesignedButtonsPlaceAndLook) {
  QWidget panel;
  auto *layout = new QHBoxLayout(&panel);
  auto *before = new QToolButton(&panel);
  auto *designed = new QToolButton(&panel);
  layout->addWidget(before);
  layout->addWidget(designed);
  designed->setText("Play");
  designed->setToolTip("Play the sentence");
  designed->setAutoRaise(true);
  // Disabled and auto-raised are not a tool button's defaults, so finding them on the new button
  // proves they were copied.
  designed->setEnabled(false);
  designed->setProperty("tag", 3);
  // Created without a parent; CopySpeedButtonLook gives it the panel, which then owns it.
  auto *button = new TswitchBtn;
  CopySpeedButtonLook(button, designed);
  EXPECT_EQ(button->parentWidget(), &panel);
  EXPECT_EQ(layout->indexOf(button), 1);
  EXPECT_EQ(layout->indexOf(designed), -1);
  EXPECT_EQ(button->text(), "Play");
  EXPECT_EQ(button->OffCaption(), "Play");
  EXPECT_EQ(button->toolTip(), "Play the sentence");
  EXPECT_TRUE(button->autoRaise());
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->property("tag").toInt(), 3);
  // The call takes the designed button out of the layout but does not delete it.
  delete designed;
}

}  // namespace
