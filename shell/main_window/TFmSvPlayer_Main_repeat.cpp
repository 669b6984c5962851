/*
 * Connects the repeat menu to RepHandle and restores the repeat settings at start-up and after an
 * open. The tag of a mode action holds its mode number, and the tag of the count list's label
 * holds the stored count, so the menu itself carries the state. RestoreRepeatCount enters normal
 * play, and RestoreRepeatModeAfterOpen later picks a mode that suits the loaded subtitle.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/main_window/TMainShellHosts.h"
#include "shell/subtitle_manager/TSubManager.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace {

const char *const kRepeatModeActionNames[] = {"ActRepMdNone", "ActRepMdAB1", "ActRepMdAB2",
                                              "ActRepMdSent", "actRepMdAutoPause"};

// A count action's caption as a number; 2 when it is none.
qint32 RepeatCountOfCaption(const QString &caption) {
  bool ok = false;
  const int count = caption.toInt(&ok);
  // "5" gives 5, while a caption with other text in it gives 2.
  return ok ? count : 2;
}

}  // namespace

// To be called once: a second call would connect each action again, and every click would then run
// its handler twice.
void TFmSvPlayer_Main::ConnectRepeatHandlers() {
  for (const char *name : kRepeatModeActionNames) {
    QAction *action = Action(QLatin1String(name));
    action->setEnabled(true);
    // The tag is read at the click, not here, so a tag set later is still honoured.
    connect(action, &QAction::triggered, this,
            [this, action] { RepHandle->SelectMode(quint8(action->property("tag").toUInt())); });
  }
  // The label heads the count list; it keeps the count, it runs nothing.
  Action(QStringLiteral("MuActRepSent_Lb"))->setEnabled(false);
  for (QAction *action : Menu(QStringLiteral("MuActRepSent_Base"))->actions()) {
    if (action->objectName() == QLatin1String("MuActRepSent_Lb") || action->isSeparator()) continue;
    action->setEnabled(true);
    // The endless entry is told by its object name because its caption can't be relied on as a
    // number. The caption is still passed along.
    const bool endless = action->objectName() == QLatin1String("ActRepSentEver");
    connect(action, &QAction::triggered, this,
            [this, action, endless] { RepHandle->SetRepeatCount(endless, action->text()); });
  }
  QAction *ignore = Action(QStringLiteral("ActRepIgnoreNoDlg"));
  ignore->setEnabled(true);
  connect(ignore, &QAction::triggered, this,
          [this](bool checked) { RepHandle->SetSkipNoDialog(checked); });
  QAction *loopPause = Action(QStringLiteral("actRepSentAutoPause"));
  loopPause->setEnabled(true);
  connect(loopPause, &QAction::triggered, this, [this] { RepHandle->SetPauseAtLoopEnd(); });
}

void TFmSvPlayer_Main::enterRepMode(quint8 mode, bool reset) {
  RepHandle->ApplyRepeatMode(mode, reset);
}

void TFmSvPlayer_Main::CheckCurrentModeAction() { RepHandle->CheckCurrentModeAction(); }

// Start-up: the stored count is checked and applied, normal play is entered;
// the sentence modes wait for a subtitle.
void TFmSvPlayer_Main::RestoreRepeatCount() {
  QAction *label = Action(QStringLiteral("MuActRepSent_Lb"));
  // Without a stored count the player's own count stands.
  const qint32 stored = label->property("tag").toInt();
  const qint32 count = stored > 0 ? stored : Player->Repeat().RepeatCount;
  QAction *chosen = nullptr;
  bool afterLabel = false;
  // Looks for the entry whose number equals the count, among those after the label; the first
  // match wins. With a count of 3 the entry "3" is taken, and with a count that no entry has, the
  // last one is.
  for (QAction *action : Menu(QStringLiteral("MuActRepSent_Base"))->actions()) {
    if (action == label) {
      afterLabel = true;
      continue;
    }
    if (!afterLabel || action->isSeparator()) continue;
    const bool endless = action->objectName() == QLatin1String("ActRepSentEver");
    if (!chosen &&
        (endless ? count == kEndlessRepeats : RepeatCountOfCaption(action->text()) == count))
      chosen = action;
    if (!chosen && action == Menu(QStringLiteral("MuActRepSent_Base"))->actions().last())
      chosen = action;
  }
  if (chosen) {
    // trigger() runs the handler that ConnectRepeatHandlers set, but it can also flip the tick of
    // a checkable action. The tick is therefore set again afterwards.
    chosen->setChecked(true);
    chosen->trigger();
    chosen->setChecked(true);
  }
  QAction *normal = Action(QStringLiteral("ActRepMdNone"));
  normal->setChecked(true);
  RepHandle->SelectMode(0);
  // PrepareStudy enables both again when the opened media has a main subtitle.
  Action(QStringLiteral("ActRepMdSent"))->setEnabled(false);
  Action(QStringLiteral("actRepMdAutoPause"))->setEnabled(false);
  cbRepPause->setVisible(false);
  cbRepPause->setCurrentIndex(0);
}

// After an open: the first file of the run enters the stored mode; later ones
// keep the mode unless it needs a subtitle they lack.
void TFmSvPlayer_Main::RestoreRepeatModeAfterOpen() {
  // setChecked doesn't emit triggered, so the mode has to be selected by a call of its own.
  auto run = [this](const char *name) {
    QAction *action = Action(QLatin1String(name));
    action->setChecked(true);
    RepHandle->SelectMode(quint8(action->property("tag").toUInt()));
  };
  const quint8 mode = Player->Repeat().RepeatMode;
  if (Player->Open().NothingPlayedYet) {
    const quint8 progType = m_shellHosts->CurrentProgType();
    // For these program types the stored mode is overridden: even a stored sentence mode becomes
    // pause at end, provided a subtitle is loaded.
    if (progType >= 1 && progType <= 4) RepeatModeToRestore = kRepeatPauseAtEnd;
    if (::MainSubtLoaded && RepeatModeToRestore == kRepeatSentence) {
      run("ActRepMdSent");
    } else if (::MainSubtLoaded && RepeatModeToRestore == kRepeatPauseAtEnd) {
      run("actRepMdAutoPause");
    } else {
      // Without a subtitle, or with another stored mode, the first media starts in normal play,
      // and the stored value is reset to match.
      RepeatModeToRestore = kRepeatNormal;
      Player->SetRepeatMode(kRepeatNormal);
      run("ActRepMdNone");
    }
    return;
  }
  if (!::MainSubtLoaded && (mode == kRepeatSentence || mode == kRepeatPauseAtEnd))
    run("ActRepMdNone");
  else
    enterRepMode(mode, true);
}
