#include "playback/player/TPlayerInputHooks.h"
#include "playback/player/IInputHookHost.h"
#include "playback/player/Tmp_base.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

class FakeHookHost : public IInputHookHost {
 public:
  QWidget *MainForm() override { return &mainForm; }
  QWidget *WaveformPanel() override { return waveform; }
  qint32 IdOfShortcut(QKeyCombination key, quint32 scanCode) override {
    scanCodes.push_back(scanCode);
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_N)) return 1524 + 7;
    return key == QKeyCombination(Qt::AltModifier, Qt::Key_K) ? 1524 + 8 : -1;
  }
  bool TakesKeyPress(qint32) override { return takesPress; }
  qint32 HotKeyPress(qint32 id) override {
    pressed.push_back(id);
    return result;
  }

  QWidget mainForm;
  QWidget *waveform = nullptr;
  std::vector<qint32> pressed;
  std::vector<quint32> scanCodes;
  qint32 result = 1;
  bool takesPress = false;
};

struct HookRig {
  HookRig() : hooks(player, host) {
    field = new QWidget(&host.mainForm);
    hooks.Install();
  }
  // Whether the event reached the widget (was not swallowed).
  bool Send(QWidget *to, QEvent &event) {
    event.setAccepted(false);
    QApplication::sendEvent(to, &event);
    return event.isAccepted();
  }

  Tmp_base player;
  FakeHookHost host;
  TPlayerInputHooks hooks;
  QWidget *field = nullptr;
};

TEST(PlayerInputHooks, HotKeysFireOnceOnRelease) {
  HookRig rig;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier, QString(), true);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
  QKeyEvent other(QEvent::KeyRelease, Qt::Key_M, Qt::ControlModifier);
  rig.Send(rig.field, press);
  rig.Send(rig.field, repeatRelease);  // a held key repeats
  EXPECT_TRUE(rig.host.pressed.empty());
  rig.host.result = 0;  // not used up: the release travels on to the parents
  rig.Send(rig.field, release);
  rig.Send(rig.field, other);
  EXPECT_EQ(rig.host.pressed, std::vector<qint32>({1531}));

  rig.host.result = 1;
  QKeyEvent again(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
  EXPECT_FALSE(rig.Send(rig.field, again));  // used up: the widget never sees it
  rig.hooks.RemoveHooks();
  QKeyEvent unhooked(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
  rig.Send(rig.field, unhooked);
  EXPECT_EQ(rig.host.pressed.size(), 2u);
}

// Keys typed into a modal dialog (a file name, a question) are the dialog's:
// they start no command behind it.
TEST(PlayerInputHooks, AModalDialogKeepsItsKeys) {
  HookRig rig;
  rig.host.takesPress = true;
  QDialog dialog;
  auto *name = new QWidget(&dialog);
  dialog.setModal(true);
  dialog.show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
  rig.Send(name, press);
  rig.Send(name, release);
  EXPECT_TRUE(rig.host.pressed.empty());
  dialog.hide();
  QKeyEvent after(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
  rig.Send(rig.field, after);
  EXPECT_EQ(rig.host.pressed.size(), 1u);
}

// A quick typist lets the modifier go before the key: the release still
// counts with the modifiers held when the key went down.
TEST(PlayerInputHooks, ReleaseCountsWithTheModifiersHeldAtThePress) {
  HookRig rig;
  struct Row {
    const char *name;
    Qt::KeyboardModifiers atPress;
    Qt::KeyboardModifiers atRelease;
    quint32 scanCode;
    bool fires;
  } rows[] = {
      {"modifier let go last", Qt::ControlModifier, Qt::ControlModifier, 57, true},
      {"modifier let go first", Qt::ControlModifier, Qt::NoModifier, 57, true},
      {"modifier let go first, no key code", Qt::ControlModifier, Qt::NoModifier, 0, true},
      {"modifier pressed after the key", Qt::NoModifier, Qt::ControlModifier, 57, false},
  };
  quint64 clock = 0;  // each event its own moment, as a keyboard gives them
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    rig.host.pressed.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, row.atPress, row.scanCode, 0, 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, row.atRelease, row.scanCode, 0, 0);
    press.setTimestamp(++clock);
    release.setTimestamp(++clock);
    rig.Send(rig.field, press);
    rig.Send(rig.field, release);
    EXPECT_EQ(rig.host.pressed.size(), row.fires ? 1u : 0u);
  }
  // A release without a press seen (the press went to another program) keeps
  // its own modifiers, and a press is used once.
  rig.host.pressed.clear();
  QKeyEvent lone(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier, 57, 0, 0);
  lone.setTimestamp(++clock);
  rig.Send(rig.field, lone);
  QKeyEvent plain(QEvent::KeyRelease, Qt::Key_N, Qt::NoModifier, 57, 0, 0);
  plain.setTimestamp(++clock);
  rig.Send(rig.field, plain);
  EXPECT_EQ(rig.host.pressed.size(), 1u);
}

// A hot key whose release is used up never reaches the focused control, not
// even its press or the press's repeats; other presses pass. A hot key held with
// Alt never types its letter into the control (a dictation under Alt+K).
TEST(PlayerInputHooks, PressOfAKeyTheHostTakesIsSwallowed) {
  HookRig rig;
  // Object filters run after the application's, so this sees what got through.
  struct PressProbe : QObject {
    int presses = 0;
    bool eventFilter(QObject *, QEvent *e) override {
      if (e->type() == QEvent::KeyPress) ++presses;
      return false;
    }
  } probe;
  rig.field->installEventFilter(&probe);
  struct Row {
    const char *name;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    bool takes;
    bool repeat;
    bool reaches;
  } rows[] = {
      {"hot key the host takes", Qt::ControlModifier, Qt::Key_N, true, false, false},
      {"its auto-repeat", Qt::ControlModifier, Qt::Key_N, true, true, false},
      {"hot key the host passes on", Qt::ControlModifier, Qt::Key_N, false, false, true},
      {"no hot key", Qt::ControlModifier, Qt::Key_M, true, false, true},
      {"Alt hot key the host passes on", Qt::AltModifier, Qt::Key_K, false, false, false},
      {"Alt key that is no hot key", Qt::AltModifier, Qt::Key_M, false, false, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    rig.host.takesPress = row.takes;
    const QString text = row.modifiers == Qt::AltModifier ? QStringLiteral("k") : QString();
    QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, 38, 0, 0, text, row.repeat);
    const int before = probe.presses;
    rig.Send(rig.field, press);
    EXPECT_EQ(probe.presses - before, row.reaches ? 1 : 0);
    EXPECT_EQ(rig.host.scanCodes.back(), 38u);  // the key code goes along for the layout
  }
  EXPECT_TRUE(rig.host.pressed.empty());  // presses never run a command
}

TEST(PlayerInputHooks, LockedInputSwallowsKeysOfTheActiveMainWindow) {
  HookRig rig;
  rig.host.mainForm.show();
  QApplication::setActiveWindow(&rig.host.mainForm);
  rig.player.SetInputLocked(true);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
  rig.Send(rig.field, press);
  rig.Send(rig.field, release);
  EXPECT_TRUE(rig.host.pressed.empty());

  rig.player.SetInputLocked(false);
  QKeyEvent later(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
  rig.Send(rig.field, later);
  EXPECT_EQ(rig.host.pressed.size(), 1u);
}

TEST(PlayerInputHooks, LeftDoubleClicksOnTheWaveformAreSwallowed) {
  HookRig rig;
  QWidget waveform;
  QWidget *mark = new QWidget(&waveform);
  rig.host.waveform = &waveform;
  struct Row {
    const char *name;
    QWidget *target;
    Qt::MouseButton button;
    bool swallowed;
  } rows[] = {
      {"left on the panel", &waveform, Qt::LeftButton, true},
      {"left on a child of the panel", mark, Qt::LeftButton, true},
      {"right on the panel", &waveform, Qt::RightButton, false},
      {"left elsewhere", rig.field, Qt::LeftButton, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), row.button,
                      row.button, Qt::NoModifier);
    bool seen = false;
    struct Probe : QObject {
      bool &seen;
      explicit Probe(bool &s) : seen(s) {}
      bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::MouseButtonDblClick) seen = true;
        return false;
      }
    } probe(seen);
    row.target->installEventFilter(&probe);
    QApplication::sendEvent(row.target, &click);
    row.target->removeEventFilter(&probe);
    EXPECT_EQ(!seen, row.swallowed);
  }
}

}  // namespace
