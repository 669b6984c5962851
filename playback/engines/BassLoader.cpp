#include "playback/engines/BassLoader.h"

#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "platform/bass/Bass.h"

QString BassDllPath;
QString BassFxDllPath;
bool BassStarted = false;
bool BassInitialised = false;

namespace {

bool libraryPresent = true;
bool bassLoaded = false;
bool bassFxLoaded = false;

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
  if (BassStarted) return;
  if (BassDllPath.isEmpty()) BassDllPath = ProgramDir + "system/directx/bass.dll";
  if (BassFxDllPath.isEmpty()) BassFxDllPath = ProgramDir + "system/directx/bass_Fx.dll";
  if (!LoadBassLibrary(BassDllPath) || !LoadBassFxLibrary(BassFxDllPath)) return;
  // Long MP3 files open fast the second time: their frame index is kept beside
  // the per-media options.
  if (!UserDir.isEmpty()) BASS_SetIndexFolder(UserDir + "fileOpts/frameIndex/");
  BassInitialised = BASS_Init(kDefaultDevice, kOutputRate, 0);
  if (!BassInitialised) QzMessageBox("bass.dll Can't initialize device");
  BassStarted = true;
}

void BassShutdown() {
  if (BassInitialised) BASS_Free();
  BassInitialised = false;
  BassStarted = false;
  UnloadBassLibrary();
  UnloadBassFxLibrary();
}
