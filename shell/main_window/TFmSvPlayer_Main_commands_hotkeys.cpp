/*
 * Joins the main window to its hot-key dispatcher and its table of keys. Presses and lookups pass
 * straight through to m_hotkeys, so CreateHotkeyDispatcher must have run before they are called;
 * the table itself lives in HotkeysInfo, which is built, registered again and released from here.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/hotkeys/HotkeyFiles.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/main_window/THotkeyDispatcher.h"
#include "shell/main_window/TMainPlaybackHosts.h"
#include "shell/study/TStudyWindowRegistry.h"

#include <QKeyEvent>

qint32 TFmSvPlayer_Main::IdOfShortcut(QKeyCombination key, quint32 nativeScanCode) const {
  return m_hotkeys->IdOfShortcut(key, nativeScanCode);
}

qint32 TFmSvPlayer_Main::HotKeyPress(qint32 id) { return m_hotkeys->HotKeyPress(id); }

bool TFmSvPlayer_Main::TakesKeyPress(qint32 id) { return m_hotkeys->TakesKeyPress(id); }

void TFmSvPlayer_Main::CreateHotkeyDispatcher() {
  // The callbacks read the window's members when they run, so the subtitle bar, the player and the
  // full-screen window may come or go after this call. m_study is dereferenced at once and must
  // already exist.
  m_hotkeys = std::make_unique<THotkeyDispatcher>(THotkeyTargets{
      this, *m_study, [this] { return static_cast<const THotkeysInfo *>(HotkeysInfo.get()); },
      [this](const QString &name) { return Action(name); },
      [this](const QString &name) { return Menu(name); },
      [this] { return FmSrtBar ? FmSrtBar->ActShowAutoGenSubT : nullptr; },
      [this] { return FmSrtBar.get(); }, [this] { return Player.get(); }, btnRewd, btnford, btnPlay,
      [this] { return FmMPlayer_Dx != nullptr; },
      [this] {
        if (FmMPlayer_Dx) FmMPlayer_Dx->ToggleFullScreenKey();
      },
      [this](quint8 mode) {
        m_playbackHosts->enterRepMode(mode, false);
        m_playbackHosts->CheckModeAction(mode);
      }});
}

void TFmSvPlayer_Main::BuildHotkeyTable() { BuildHotkeyTableSilently(*HotkeysInfo); }

void TFmSvPlayer_Main::ReregisterHotkeys() { HotkeysInfo->ReregisterHotkeys(); }

// Ctrl+Alt+End lets go of every hot key; the study windows hear of the Ctrl
// key's release.
void TFmSvPlayer_Main::keyReleaseEvent(QKeyEvent *event) {
  QMainWindow::keyReleaseEvent(event);
  if (FormNotReady) return;
  // Both modifier bits must be set, but others are ignored: Ctrl+Alt+Shift+End matches too,
  // Ctrl+End does not.
  if (event->key() == Qt::Key_End &&
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ==
          (Qt::ControlModifier | Qt::AltModifier))
    HotkeysInfo->ReleaseHotkeys();
  if (event->key() == Qt::Key_Control) m_study->Send(&IStudyWindow::ControlKeyUp);
}
