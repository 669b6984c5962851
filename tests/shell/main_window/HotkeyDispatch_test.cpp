// Key releases travel from the application's event filter through the current
// hot-key table (the shipped default table) to the window's commands.
#include "MainWindowRig.h"

#include "platform/panels/TAlignPanel.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/IHotkeyHost.h"
#include "shell/hotkeys/TFmHotKeyTb.h"
#include "shell/hotkeys/THkeyGridRows.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/THotkeyDispatcher.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// Counts the key presses that got past the application's filters.
struct PressProbe : QObject {
  int presses = 0;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::KeyPress) ++presses;
    return false;
  }
};

struct DialogHost : IHotkeyHost {
  qint64 EditorPanelTarget() override { return -1; }
};

enum class Effect { PageBack, EditorTimeStep, SentenceRepeat, AbMode, LayoutNote };

struct DispatchRow {
  const char *name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  quint32 scanCode;  // X11 key code; 0: read as on a US keyboard
  bool focusInEditor;
  bool dialogOpen;
  bool followReadShows;
  Effect effect;
  bool acts;
  bool pressReaches;
};

class HotkeyDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    window = rig.Start();
    Join(*window, waveform);
    Join(*window, followRead);
    editor = std::make_unique<FakeEditor>(window->ControlPanel());
    Join(*window, *editor);
    outside = window->PositionSlider();
    outside->setEnabled(true);
    // The repeat commands' handlers belong to other work: stand-ins count runs.
    QAction *sentence = window->Action(QStringLiteral("ActRepMdSent"));
    sentence->setEnabled(true);
    QObject::connect(sentence, &QAction::triggered, [this] { ++sentenceRuns; });
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(editor->field->isVisible());
  }

  // Presses and releases the key at the focused control; true when the press
  // reached it.
  bool PressAndRelease(QWidget *focus, const DispatchRow &row) {
    focus->setFocus();
    PressProbe probe;
    focus->installEventFilter(&probe);
    QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, row.scanCode, 0, 0);
    QKeyEvent release(QEvent::KeyRelease, row.key, row.modifiers, row.scanCode, 0, 0);
    release.setTimestamp(++timestamp);  // as the window system stamps each event
    QApplication::sendEvent(focus, &press);
    QApplication::sendEvent(focus, &release);
    focus->removeEventFilter(&probe);
    return probe.presses == 1;
  }

  int EffectCount(Effect effect) {
    switch (effect) {
      case Effect::PageBack:
        return waveform.pagesBack;
      case Effect::EditorTimeStep:
        return editor->timeBIncRuns;
      case Effect::SentenceRepeat:
        return sentenceRuns;
      case Effect::AbMode:
        return window->Action(QStringLiteral("ActRepMdAB1"))->isChecked() ? 1 : 0;
      case Effect::LayoutNote:
        return window->PanelLayout()->CurrentLayoutName() == QStringLiteral("ActLout_Note") ? 1 : 0;
    }
    return 0;
  }

  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window;
  FakeWaveform waveform;
  FakeFollowRead followRead;
  std::unique_ptr<FakeEditor> editor;
  QWidget *outside = nullptr;
  DialogHost dialogHost;
  int sentenceRuns = 0;
  quint64 timestamp = 0;
};

TEST_F(HotkeyDispatch, KeyReleasesReachTheirCommands) {
  const Qt::KeyboardModifiers alt = Qt::AltModifier;
  const DispatchRow rows[] = {
      {"program key, focus anywhere", Qt::Key_G, alt, 0, false, false, false, Effect::PageBack,
       true, true},
      {"program key, focus in the editor", Qt::Key_G, alt, 0, true, false, false, Effect::PageBack,
       true, true},
      {"editor key, focus in the editor panel", Qt::Key_Down, alt, 0, true, false, false,
       Effect::EditorTimeStep, true, false},
      {"editor key, focus elsewhere", Qt::Key_Down, alt, 0, false, false, false,
       Effect::EditorTimeStep, false, true},
      {"program key, hot-key dialog open", Qt::Key_G, alt, 0, false, true, false, Effect::PageBack,
       false, true},
      {"editor key, hot-key dialog open", Qt::Key_Down, alt, 0, true, true, false,
       Effect::EditorTimeStep, false, true},
      {"repeat key", Qt::Key_K, alt, 0, false, false, false, Effect::SentenceRepeat, true, true},
      {"repeat key, follow-read shows", Qt::Key_K, alt, 0, false, false, true,
       Effect::SentenceRepeat, false, true},
      {"A-B key, follow-read shows", Qt::Key_F3, Qt::NoModifier, 0, false, false, true,
       Effect::AbMode, false, true},
      {"A-B key", Qt::Key_F3, Qt::NoModifier, 0, false, false, false, Effect::AbMode, true, true},
      // Ctrl+Shift+1 as a German keyboard reports it: '!' on the key with code 10.
      {"Ctrl+Shift+1, German layout", Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 10,
       false, false, false, Effect::LayoutNote, true, true},
  };
  for (const DispatchRow &row : rows) {
    SCOPED_TRACE(row.name);
    followRead.showing = row.followReadShows;
    std::unique_ptr<TFmHotKeyTb> dialog;
    if (row.dialogOpen) dialog = std::make_unique<TFmHotKeyTb>(dialogHost);
    const int before = EffectCount(row.effect);
    QWidget *focus = row.focusInEditor ? editor->field : outside;
    const bool reached = PressAndRelease(focus, row);
    ASSERT_EQ(QApplication::focusWidget(), focus);
    EXPECT_EQ(EffectCount(row.effect) - before, row.acts ? 1 : 0);
    EXPECT_EQ(reached, row.pressReaches);
  }
  // The A-B key started its mode without the last mode's sentence marks.
  EXPECT_EQ(waveform.sentenceLayerClears, 1);
}

// Every command a key can run, the main window's and each study window's, has
// its row in both shipped tables, whatever their number: a command added
// with its rows reaches a learner's own table when it loads. A few commands
// act only when a learner's own table gives them a key, and have no row.
TEST(HotkeyRows, EveryCommandHasItsRowInBothShippedTables) {
  const QSet<qint32> ownTablesOnly = {151, 153, 154, 353, 354, 355, 356,
                                      357, 358, 480, 672, 674, 675};
  MainWindowRig rig;
  auto window = rig.Start(true);
  QList<qint32> commands = THotkeyDispatcher::OwnCommandIds();
  for (IStudyWindow *study : window->StudyWindows().Windows())
    for (const TStudyHotkey &key : study->Hotkeys()) commands.append(key.k);
  commands.removeIf([&](qint32 k) { return ownTablesOnly.contains(k); });
  ASSERT_FALSE(commands.isEmpty());
  for (const char *name : {"default.Hkey", "simple_for_dictate.Hkey"}) {
    SCOPED_TRACE(name);
    THkeyGridRows table;
    ASSERT_TRUE(LoadHkeyTable(
        table, QStringLiteral(SONVERA_RESOURCES_DIR "/system/hotkey/") + QLatin1String(name)));
    QSet<qint32> rows;
    for (int r = 0; r < table.RowCount(); ++r)
      rows.insert(table.CellText(r, Hkey::col_HKeyId).toInt());
    for (const qint32 k : commands) EXPECT_TRUE(rows.contains(k)) << "no row for command " << k;
  }
}

}  // namespace
