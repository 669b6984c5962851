#pragma once

class IDictionaryServices;
class IExportServices;
class IFollowReadServices;
class INoteWindowServices;
class IRegistrarServices;
class ISubtitleEditorServices;
class ISubtitleToolServices;
class ISubtitleViewerServices;
class IWaveformServices;

// The services of the study windows and tools that the main window calls,
// registered by their own work as each lands (not owned). A null one means the
// window doesn't exist yet: the main window skips what it would do there.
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
};
