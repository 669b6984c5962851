#pragma once

#include <QtGlobal>

class IDictionaryServices;
class IExportServices;
class IFavouriteFoldersServices;
class IFollowReadServices;
class INoteWindowServices;
class IRegistrarServices;
class ISubtitleEditorServices;
class ISubtitleToolServices;
class ISubtitleViewerServices;
class IWaveformServices;

// The study windows and tools that join the main window, one services
// interface each.
enum class TStudyWindow : quint8 {
  Note,
  Waveform,
  FollowRead,
  Export,
  Dictionary,
  Tools,
  Registrar,
  Editor,
  Viewer,
  Favourites,
};
inline constexpr int kStudyWindowCount = 10;

// The services of the study windows and tools that the main window calls, as
// registered through TFmSvPlayer_Main::RegisterStudyWindow (not owned). A null
// one means the window is not there: the main window skips what it would do
// there and keeps its commands disabled.
struct TNeighbourServices {
  INoteWindowServices *Note = nullptr;
  IWaveformServices *Waveform = nullptr;
  IFollowReadServices *FollowRead = nullptr;
  IExportServices *Export = nullptr;
  IDictionaryServices *Dictionary = nullptr;
  ISubtitleToolServices *Tools = nullptr;
  IRegistrarServices *Registrar = nullptr;
  ISubtitleEditorServices *Editor = nullptr;
  ISubtitleViewerServices *Viewer = nullptr;
  IFavouriteFoldersServices *Favourites = nullptr;

  bool Registered(TStudyWindow window) const {
    switch (window) {
      case TStudyWindow::Note:
        return Note;
      case TStudyWindow::Waveform:
        return Waveform;
      case TStudyWindow::FollowRead:
        return FollowRead;
      case TStudyWindow::Export:
        return Export;
      case TStudyWindow::Dictionary:
        return Dictionary;
      case TStudyWindow::Tools:
        return Tools;
      case TStudyWindow::Registrar:
        return Registrar;
      case TStudyWindow::Editor:
        return Editor;
      case TStudyWindow::Viewer:
        return Viewer;
      case TStudyWindow::Favourites:
        return Favourites;
    }
    return false;
  }
};
