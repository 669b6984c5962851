/*
 * Saves and restores the main window's lasting state: a list of option values, the window
 * rectangle, the interface language, the volume and the recent files. The option list is driven by
 * one table, which ComItemValues reads from and SetComItemValues writes to in the same order.
 * Values whose action doesn't exist wait in m_storedComValues, so that a load followed by a save
 * doesn't lose them. The stored rectangle is checked against the present screens before it is
 * used.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/ProgType.h"
#include "foundation/SharedUtils.h"
#include "platform/win/WaveOutMixer.h"
#include "playback/study_bar/ScreenState.h"
#include "shell/main_window/MainFormRect.h"
#include "shell/main_window/TMainFrame.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/main_window/TOpenFlow.h"
#include "shell/main_window/TProgTypeSwitch.h"
#include "shell/main_window/TRecentFileStore.h"
#include "shell/main_window/TUiLanguage.h"

#include <QAction>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

namespace {

// What one item of the stored "Player_main_Com" list holds.
enum class TStateItemKind {
  // Whether the named action is ticked, stored as 0 or 1.
  Check,
  // The number in the named action's "tag" property.
  ActionTag,
  // Also a tag number, but held by btnRepMode, whatever name the row has.
  ButtonTag,
  // This and the next two are flags in ProgTypeDefaultsPending. They have no action, so their rows
  // carry no name.
  PendingEditor,
  PendingCompare,
  PendingDict
};

// A row's place in the table is its place in the stored list. Moving or inserting a row would make
// values saved earlier land on the wrong options.
struct TStateItemRow {
  TStateItemKind kind;
  const char *name;
};

// The stored order of the twenty items.
const TStateItemRow kStateItemRows[TMainStateStore::kComItemCount] = {
    {TStateItemKind::Check, "ActNote_showCoolBar"},
    {TStateItemKind::Check, "ActShowWform"},
    {TStateItemKind::Check, "ActShowWform_auto"},
    {TStateItemKind::Check, "actPlayback_AutoRewind"},
    {TStateItemKind::Check, "ActUseAAText"},
    {TStateItemKind::Check, "ActShowSrtEditor"},
    {TStateItemKind::Check, "actSubTEdit_DeleteConfirm"},
    {TStateItemKind::Check, "actSubTEdit_MergeConfirm"},
    {TStateItemKind::Check, "ActShowWform_ctrl"},
    {TStateItemKind::Check, "Act_Show_ProgType_noMore"},
    {TStateItemKind::Check, "ActWform_AutoShow_GenFm"},
    {TStateItemKind::Check, "Act_UseRmEngine"},
    {TStateItemKind::ButtonTag, "btnRepMode"},
    {TStateItemKind::ActionTag, "ActShowFreqDir"},
    {TStateItemKind::Check, "ActRepIgnoreNoDlg"},
    {TStateItemKind::Check, "actRepSentAutoPause"},
    {TStateItemKind::ActionTag, "MuActRepSent_Lb"},
    {TStateItemKind::PendingEditor, ""},
    {TStateItemKind::PendingCompare, ""},
    {TStateItemKind::PendingDict, ""},
};

// The action of that name; names differ in case between the stored list
// and the action list for some of the editor's options.
QAction *StateItemAction(const QList<QAction *> &actions, const QString &name) {
  // The first match wins, so two actions whose names differ only in case can't be told apart here.
  for (QAction *action : actions)
    if (action->objectName().compare(name, Qt::CaseInsensitive) == 0) return action;
  return nullptr;
}

}  // namespace

QList<int> TFmSvPlayer_Main::ComItemValues() const {
  // The child actions are collected once for all rows, because the search goes through the whole
  // object tree.
  const QList<QAction *> actions = findChildren<QAction *>();
  QList<int> values;
  for (const TStateItemRow &row : kStateItemRows) {
    const QString name = QLatin1String(row.name);
    QAction *action = StateItemAction(actions, name);
    switch (row.kind) {
      case TStateItemKind::Check:
        // An option without an action gives back the value loaded for it, or 0 if none was.
        values.append(action ? action->isChecked() : m_storedComValues.value(name));
        break;
      case TStateItemKind::ActionTag:
        values.append(action ? action->property("tag").toInt() : m_storedComValues.value(name));
        break;
      case TStateItemKind::ButtonTag:
        values.append(btnRepMode->property("tag").toInt());
        break;
      case TStateItemKind::PendingEditor:
        values.append(ProgTypeDefaultsPending.SubtitleEditor);
        break;
      case TStateItemKind::PendingCompare:
        values.append(ProgTypeDefaultsPending.DocumentCompare);
        break;
      case TStateItemKind::PendingDict:
        values.append(ProgTypeDefaultsPending.Dictionary);
        break;
    }
  }
  return values;
}

// The reverse of ComItemValues. The list must hold at least kComItemCount values, since it is read
// by row number without a check.
void TFmSvPlayer_Main::SetComItemValues(const QList<int> &values) {
  const QList<QAction *> actions = findChildren<QAction *>();
  for (int i = 0; i < TMainStateStore::kComItemCount; ++i) {
    const TStateItemRow &row = kStateItemRows[i];
    const QString name = QLatin1String(row.name);
    QAction *action = StateItemAction(actions, name);
    const int value = values[i];
    switch (row.kind) {
      case TStateItemKind::Check:
        // Setting the tick emits toggled but not triggered, so handlers connected to triggered
        // don't run during a load.
        if (action)
          action->setChecked(value != 0);
        else
          m_storedComValues.insert(name, value != 0);
        break;
      case TStateItemKind::ActionTag:
        if (action)
          action->setProperty("tag", value);
        else
          m_storedComValues.insert(name, value);
        break;
      case TStateItemKind::ButtonTag:
        btnRepMode->setProperty("tag", value);
        break;
      case TStateItemKind::PendingEditor:
        ProgTypeDefaultsPending.SubtitleEditor = value != 0;
        break;
      case TStateItemKind::PendingCompare:
        ProgTypeDefaultsPending.DocumentCompare = value != 0;
        break;
      case TStateItemKind::PendingDict:
        ProgTypeDefaultsPending.Dictionary = value != 0;
        break;
    }
  }
}

QRect TFmSvPlayer_Main::StoredNormalBounds() const {
  // The maximised frame keeps the bounds from before it.
  const QRect normal = Frame().NormalBounds();
  if (MainScreenState == kScreenMaximized && normal.isValid()) return normal;
  // While the window is maximised or full screen, geometry() would give the screen-filling size,
  // so Qt's remembered normal rectangle is stored instead.
  return isMaximized() || isFullScreen() ? normalGeometry() : geometry();
}

void TFmSvPlayer_Main::SaveLoadMainFormState(bool save) {
  if (save) {
    bool written =
        m_state->SaveComItems(ComItemValues()) && m_state->SaveMainFormRect(StoredNormalBounds()) &&
        m_state->SaveUILanguageChoice({Action(QStringLiteral("ActUILang_Chs"))->isChecked(),
                                       Action(QStringLiteral("ActUILang_Cht"))->isChecked(),
                                       Action(QStringLiteral("ActUILang_Eng"))->isChecked()});
    // The call stands to the left of && so that it runs even when an earlier part failed; the
    // volume below is done the same way.
    written = m_state->SaveLoadInstallInfo(true) && written;
    written = m_state->SaveWaveVolume(tbarVolume->property("tag").toInt()) && written;
    // A failure is only logged, so that it doesn't hold up the caller.
    if (!written) qWarning().noquote() << "main window state not written:" << m_state->IniFile();
    return;
  }
  // The current values go in first, so an entry that the load leaves alone is set back to what it
  // already is.
  QList<int> values = ComItemValues();
  m_state->LoadComItems(values);
  SetComItemValues(values);
  PlaceStoredRect(m_state->LoadMainFormRect());
  WaveOutMixer::SetVolume(m_state->LoadWaveVolume(WaveOutMixer::Volume()));
}

// A stored rectangle becomes the window's normal one; without one the window
// is centred on the screen.
void TFmSvPlayer_Main::PlaceStoredRect(const QRect &stored) {
  QScreen *primary = QGuiApplication::primaryScreen();
  // Without a screen there is nothing to measure against, and the window stays where it is.
  if (!primary) return;
  QList<QRect> screens;
  for (QScreen *screen : QGuiApplication::screens()) screens.append(screen->geometry());
  // The rectangle is checked against whole screens, with the free area of the primary one passed
  // beside them. A null result means there is no place to restore.
  const QRect rect = MendOffScreenRect(stored, screens, primary->availableGeometry());
  if (!rect.isNull()) {
    setGeometry(rect);
    return;
  }
  // Only the position changes, not the size. An 800 by 600 window in a free area of 1920 by 1040
  // at 0,0 gets its corner at 560,220.
  QRect centred = geometry();
  centred.moveCenter(primary->availableGeometry().center());
  move(centred.topLeft());
}

void TFmSvPlayer_Main::SaveLoadRecentFiles(bool save) {
  if (save) {
    m_recentFileStore->Save();
    return;
  }
  // The load comes first, because the open flow reads the list as soon as it is given the store.
  // Only a plain pointer is handed over; m_recentFileStore stays the owner.
  m_recentFileStore->Load();
  m_openFlow->SetRecentListStore(m_recentFileStore.get());
}

// Call this once, since each call adds another set of connections. The language actions share one
// handler, which is told by its argument which of them was chosen.
void TFmSvPlayer_Main::ConnectStateHandlers() {
  for (const char *name : {"ActUILang_Eng", "ActUILang_Chs", "ActUILang_Cht"}) {
    QAction *action = Action(QLatin1String(name));
    action->setEnabled(true);
    connect(action, &QAction::triggered, this,
            [this, action] { m_language->ActUILang_EngExecute(action); });
  }
  QAction *chooser = Action(QStringLiteral("Act_Show_FmProgType"));
  chooser->setEnabled(true);
  connect(chooser, &QAction::triggered, this, [this] { m_progTypes->ShowChooser(); });
  btn_Show_FmProgType->setEnabled(true);
  connect(btn_Show_FmProgType, &QToolButton::clicked, this, [this] { m_progTypes->ShowChooser(); });
  // Needs no handler: its tick is one of the stored items, read when the state is saved.
  Action(QStringLiteral("Act_Show_ProgType_noMore"))->setEnabled(true);
}
