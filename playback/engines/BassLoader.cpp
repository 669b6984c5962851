#include "playback/engines/BassLoader.h"

#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "platform/bass/Bass.h"

namespace {

bool libraryPresent = true;
bool bassLoaded = false;
bool bassFxLoaded = false;
bool startedUp = false;   // both libraries loaded and the device tried
bool deviceOpen = false;  // the output started

constexpr int kDefaultDevice = -1;
constexpr quint32 kOutputRate = 44100;

}  // namespace

void SetBassLibraryPresent(bool present) { libraryPresent = present; }

bool LoadBassLibrary(const QString &) {
  if (!bassLoaded) bassLoaded = libraryPresent;
  return bassLoaded;
}

void UnloadBassLibrary() {
  if (!bassLoaded) return;
  BASS_Free();
  bassLoaded = false;
}

bool LoadBassFxLibrary(const QString &) {
  if (!bassFxLoaded) bassFxLoaded = libraryPresent;
  return bassFxLoaded;
}

void UnloadBassFxLibrary() { bassFxLoaded = false; }

bool BassLibrariesLoaded() { return bassLoaded && bassFxLoaded; }

void BassStartup() {
  if (startedUp) return;
  if (!LoadBassLibrary(ProgramDir + "system/directx/bass.dll") ||
      !LoadBassFxLibrary(ProgramDir + "system/directx/bass_Fx.dll"))
    return;
  // Long MP3 files open fast the second time: their frame index is kept beside
  // the per-media options.
  if (!UserDir.isEmpty()) BASS_SetIndexFolder(UserDir + "fileOpts/frameIndex/");
  deviceOpen = BASS_Init(kDefaultDevice, kOutputRate, 0);
  if (!deviceOpen) QzMessageBox("bass.dll Can't initialize device");
  startedUp = true;
}

bool BassPlay(quint32 stream, bool restart) {
  static bool told = false;  // the learner hears of a lost device once, not at each play
  const bool played = BASS_ChannelPlay(stream, restart);
  if (played) {
    told = false;
  } else if (BASS_ErrorGetCode() == BASS_ERROR_START && !told) {
    told = true;
    QzMessageBox("bass.dll Can't initialize device");
  }
  return played;
}

void BassShutdown() {
  if (deviceOpen) BASS_Free();
  deviceOpen = false;
  startedUp = false;
  UnloadBassLibrary();
  UnloadBassFxLibrary();
}

bool BassStartedUp() { return startedUp; }

bool BassDeviceOpen() { return deviceOpen; }
