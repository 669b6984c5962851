/*
 * Carries the main window's state between its live widgets and TMainStateStore. A table fixes
 * which item sits at which place of the stored list; ComItemValues() walks it to collect the
 * values and SetComItemValues() walks it to apply them. SaveLoadMainFormState() runs either
 * direction and adds the rectangle, the maximised flag and the volume. A load only remembers the
 * maximised flag, so RestoreMaximized() has to follow it. Values whose action does not exist yet
 * wait in m_storedComValues, from where the next save writes them back.
 */
#include "shell/main_window/TMainWindowState.h"

#include "foundation/ProgType.h"
#include "platform/win/WaveOutMixer.h"
#include "playback/study_bar/ScreenState.h"
#include "shell/main_window/MainFormRect.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/main_window/TRecentFileStore.h"

#include <QAction>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

namespace {

// What one item of the stored "Player_main_Com" list holds.
enum class TStateItemKind {
  Check,
  // Both tag kinds keep their number in the dynamic property "tag", one on an action and the other
  // on the repeat-mode button.
  ActionTag,
  ButtonTag,
  // The pending kinds have no widget: they read and write flags of the global
  // ProgTypeDefaultsPending.
  PendingEditor,
  PendingCompare,
  PendingDict
};

// A row's place in the table is its place in the stored list, so moving or inserting a row would
// give saved values to the wrong items. The name is looked up as an action's object name; the
// button and pending kinds do not use it.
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
  for (QAction *action : actions)
    if (action->objectName().compare(name, Qt::CaseInsensitive) == 0) return action;
  // Null tells the callers to use the value kept in m_storedComValues instead.
  return nullptr;
}

}  // namespace

// The recent-file store is built from m_parts.store, so m_parts must stay declared before
// m_recentFiles in the class.
TMainWindowState::TMainWindowState(TParts parts)
    : m_parts(std::move(parts)), m_recentFiles(std::make_unique<TRecentFileStore>(m_parts.store)) {}

// Defined here because the unique_ptr needs the complete TRecentFileStore to delete it, and the
// header only declares that class.
TMainWindowState::~TMainWindowState() = default;

// Appends one value for every row, with or without a widget, since a skipped row would shift the
// items after it.
QList<int> TMainWindowState::ComItemValues() const {
  const QList<QAction *> actions = m_parts.window.findChildren<QAction *>();
  QList<int> values;
  for (const TStateItemRow &row : kStateItemRows) {
    const QString name = QLatin1String(row.name);
    QAction *action = StateItemAction(actions, name);
    switch (row.kind) {
      case TStateItemKind::Check:
        // A name that was never loaded gives 0 here, the default of QHash::value().
        values.append(action ? action->isChecked() : m_storedComValues.value(name));
        break;
      case TStateItemKind::ActionTag:
        values.append(action ? action->property("tag").toInt() : m_storedComValues.value(name));
        break;
      case TStateItemKind::ButtonTag:
        values.append(m_parts.repeatModeButton.property("tag").toInt());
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

// Needs at least kComItemCount values, as they are indexed without a check. The load path meets
// this by starting from ComItemValues().
void TMainWindowState::SetComItemValues(const QList<int> &values) {
  const QList<QAction *> actions = m_parts.window.findChildren<QAction *>();
  for (int i = 0; i < TMainStateStore::kComItemCount; ++i) {
    const TStateItemRow &row = kStateItemRows[i];
    const QString name = QLatin1String(row.name);
    QAction *action = StateItemAction(actions, name);
    const int value = values[i];
    switch (row.kind) {
      case TStateItemKind::Check:
        // setChecked() emits toggled when the state changes, so slots connected to the action run
        // during the load.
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
        m_parts.repeatModeButton.setProperty("tag", value);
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

QRect TMainWindowState::StoredNormalBounds() const {
  // The maximised frame keeps the bounds from before it.
  const QRect normal = m_parts.frameNormalBounds();
  if (MainScreenState == kScreenMaximized && normal.isValid()) return normal;
  const QWidget &window = m_parts.window;
  // Both geometries leave out the window frame, as does the setGeometry() in PlaceStoredRect(), so
  // saving and loading again does not shift the window.
  return window.isMaximized() || window.isFullScreen() ? window.normalGeometry()
                                                       : window.geometry();
}

// Full screen entered from a normal window does not count, so that window comes back normal.
bool TMainWindowState::Maximized() {
  return MainScreenState == kScreenMaximized ||
         (MainScreenState == kScreenFull && ScreenStateBeforeFull == kScreenMaximized);
}

void TMainWindowState::SaveLoadMainFormState(bool save) {
  if (save) {
    // The chain stops at the first failed write and skips the later ones in it.
    bool written = m_parts.store.SaveComItems(ComItemValues()) &&
                   m_parts.store.SaveMainFormRect(StoredNormalBounds()) &&
                   m_parts.store.SaveMainFormMaximized(Maximized()) &&
                   m_parts.store.SaveUILanguageChoice(
                       {m_parts.action(QStringLiteral("ActUILang_Chs"))->isChecked(),
                        m_parts.action(QStringLiteral("ActUILang_Cht"))->isChecked(),
                        m_parts.action(QStringLiteral("ActUILang_Eng"))->isChecked()});
    // The call stands left of && so that it runs even when an earlier write failed; the volume
    // line below does the same.
    written = m_parts.store.SaveLoadInstallInfo(true) && written;
    written = m_parts.store.SaveWaveVolume(m_parts.volumeBar.property("tag").toInt()) && written;
    if (!written)
      qWarning().noquote() << "main window state not written:" << m_parts.store.IniFile();
    return;
  }
  // Starting from the present state gives the list its twenty entries, which LoadComItems() needs,
  // and keeps the values when nothing is stored. The language checks and start data are saved
  // above but not loaded here.
  QList<int> values = ComItemValues();
  m_parts.store.LoadComItems(values);
  SetComItemValues(values);
  PlaceStoredRect(m_parts.store.LoadMainFormRect());
  // Only remembered at this point: the normal rectangle is already placed when RestoreMaximized()
  // maximises the frame.
  m_storedMaximized = m_parts.store.LoadMainFormMaximized();
  // With no stored volume the present one is simply set again.
  WaveOutMixer::SetVolume(m_parts.store.LoadWaveVolume(WaveOutMixer::Volume()));
}

void TMainWindowState::RestoreMaximized() {
  // The flag is not cleared, so a second call would maximise the frame again.
  if (m_storedMaximized) m_parts.maximizeFrame();
}

// A stored rectangle becomes the window's normal one; without one the window
// is centred on the screen.
void TMainWindowState::PlaceStoredRect(const QRect &stored) {
  QScreen *primary = QGuiApplication::primaryScreen();
  // With no screen to place it on, the window stays where it is.
  if (!primary) return;
  QList<QRect> screens;
  for (QScreen *screen : QGuiApplication::screens()) screens.append(screen->geometry());
  const QRect rect = MendOffScreenRect(stored, screens, primary->availableGeometry());
  if (!rect.isNull()) {
    m_parts.window.setGeometry(rect);
    return;
  }
  // The size is kept and only the position changes: an 800 by 600 window on a free area of 1920 by
  // 1040 starting at 0, 0 moves to 560, 220.
  QRect centred = m_parts.window.geometry();
  centred.moveCenter(primary->availableGeometry().center());
  m_parts.window.move(centred.topLeft());
}

void TMainWindowState::SaveLoadRecentFiles(bool save) {
  if (save)
    m_recentFiles->Save();
  else
    m_recentFiles->Load();
}
