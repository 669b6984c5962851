/*
 * Connects the repeat menus to TRepHandle and brings back the repeat count and mode.
 * RestoreRepeatCount applies the count but only remembers the mode in m_modeToRestore, since the
 * sentence modes need a subtitle; RestoreRepeatModeAfterOpen uses it while nothing has played yet.
 * ConnectRepeatHandlers must run first, because the count is applied by triggering its menu
 * action.
 */
#include "shell/main_window/TRepeatCommands.h"

#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/subtitle_manager/TSubManager.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace {

// The order here carries no meaning: the mode number comes from each action's "tag" property.
const char *const kRepeatModeActionNames[] = {"ActRepMdNone", "ActRepMdAB1", "ActRepMdAB2",
                                              "ActRepMdSent", "actRepMdAutoPause"};

// A count action's caption as a number; 2 when it is none.
qint32 RepeatCountOfCaption(const QString &caption) {
  bool ok = false;
  const int count = caption.toInt(&ok);
  return ok ? count : 2;
}

}  // namespace

TRepeatCommands::TRepeatCommands(TParts parts) : m_parts(std::move(parts)) {}

QAction *TRepeatCommands::Action(const char *name) const {
  return m_parts.action(QLatin1String(name));
}

void TRepeatCommands::ConnectRepeatHandlers() {
  TRepHandle *repeat = &m_parts.repeat;
  for (const char *name : kRepeatModeActionNames) {
    QAction *action = Action(name);
    action->setEnabled(true);
    connect(action, &QAction::triggered, this,
            [repeat, action] { repeat->SelectMode(quint8(action->property("tag").toUInt())); });
  }
  // The label heads the count list; it keeps the count, it runs nothing.
  Action("MuActRepSent_Lb")->setEnabled(false);
  for (QAction *action : m_parts.countMenu->actions()) {
    if (action->objectName() == QLatin1String("MuActRepSent_Lb") || action->isSeparator()) continue;
    action->setEnabled(true);
    // The endless entry is told by its name, as its caption need not be a number. The caption
    // itself is read at the press, so a changed text counts.
    const bool endless = action->objectName() == QLatin1String("ActRepSentEver");
    connect(action, &QAction::triggered, this,
            [repeat, action, endless] { repeat->SetRepeatCount(endless, action->text()); });
  }
  QAction *ignore = Action("ActRepIgnoreNoDlg");
  ignore->setEnabled(true);
  connect(ignore, &QAction::triggered, this,
          [repeat](bool checked) { repeat->SetSkipNoDialog(checked); });
  QAction *loopPause = Action("actRepSentAutoPause");
  loopPause->setEnabled(true);
  connect(loopPause, &QAction::triggered, this, [repeat] { repeat->SetPauseAtLoopEnd(); });
  connect(m_parts.pauseBox, &QComboBox::currentIndexChanged, this,
          [repeat] { repeat->CalcPauseMs(); });
}

void TRepeatCommands::enterRepMode(quint8 mode, bool reset) {
  m_parts.repeat.ApplyRepeatMode(mode, reset);
}

// The stored count is checked and applied, normal play is entered; the
// sentence modes wait for a subtitle.
void TRepeatCommands::RestoreRepeatCount(quint8 storedMode) {
  m_modeToRestore = storedMode;
  QAction *label = Action("MuActRepSent_Lb");
  // Without a stored count the player's own count stands.
  const qint32 stored = label->property("tag").toInt();
  const qint32 count = stored > 0 ? stored : m_parts.player.Repeat().RepeatCount;
  const QList<QAction *> entries = m_parts.countMenu->actions();
  QAction *chosen = nullptr;
  bool afterLabel = false;
  // Entries above the label are no counts. The first match wins, and the last entry serves when
  // none fits: with captions 2, 3 and 5 and a count of 4, the entry 5 is chosen.
  for (QAction *action : entries) {
    if (action == label) {
      afterLabel = true;
      continue;
    }
    if (!afterLabel || action->isSeparator()) continue;
    const bool endless = action->objectName() == QLatin1String("ActRepSentEver");
    if (!chosen &&
        (endless ? count == kEndlessRepeats : RepeatCountOfCaption(action->text()) == count))
      chosen = action;
    if (!chosen && action == entries.last()) chosen = action;
  }
  if (chosen) {
    // Triggering flips a checkable action that is in no exclusive group, so the mark is set again
    // afterwards.
    chosen->setChecked(true);
    chosen->trigger();
    chosen->setChecked(true);
  }
  Action("ActRepMdNone")->setChecked(true);
  m_parts.repeat.SelectMode(0);
  Action("ActRepMdSent")->setEnabled(false);
  Action("actRepMdAutoPause")->setEnabled(false);
  m_parts.pauseBox->setVisible(false);
  m_parts.pauseBox->setCurrentIndex(0);
}

// Checking emits no triggered signal, so SelectMode is called here rather than left to the
// connected handler.
void TRepeatCommands::RunModeAction(const char *name) {
  QAction *action = Action(name);
  action->setChecked(true);
  m_parts.repeat.SelectMode(quint8(action->property("tag").toUInt()));
}

void TRepeatCommands::RestoreRepeatModeAfterOpen() {
  Tmp_base &player = m_parts.player;
  const quint8 mode = player.Repeat().RepeatMode;
  if (player.Open().NothingPlayedYet) {
    const quint8 progType = m_parts.progType();
    // Modes 1 to 4 of the program pause at sentence ends, which overrides the stored repeat mode.
    if (progType >= 1 && progType <= 4) m_modeToRestore = kRepeatPauseAtEnd;
    if (m_parts.subtitles.MainLoaded() && m_modeToRestore == kRepeatSentence) {
      RunModeAction("ActRepMdSent");
    } else if (m_parts.subtitles.MainLoaded() && m_modeToRestore == kRepeatPauseAtEnd) {
      RunModeAction("actRepMdAutoPause");
    } else {
      // A sentence mode that finds no main subtitle is dropped here, not kept for a later open.
      m_modeToRestore = kRepeatNormal;
      player.SetRepeatMode(kRepeatNormal);
      RunModeAction("ActRepMdNone");
    }
    return;
  }
  // On later opens the current mode carries over and is entered afresh for the new media, unless
  // it needs a subtitle that is absent.
  if (!m_parts.subtitles.MainLoaded() && (mode == kRepeatSentence || mode == kRepeatPauseAtEnd))
    RunModeAction("ActRepMdNone");
  else
    enterRepMode(mode, true);
}
