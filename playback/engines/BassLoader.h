#pragma once

#include <QString>
#include <QtGlobal>

// Start and end of the audio-stream library for the whole program. The
// library is linked in, so "loading" it cannot fail on its own; tests switch
// it off with SetBassLibraryPresent to check what callers do without it.

bool LoadBassLibrary(const QString &path);
void UnloadBassLibrary();
bool LoadBassFxLibrary(const QString &path);
void UnloadBassFxLibrary();
// Whether both libraries are loaded, so their functions may be called.
bool BassLibrariesLoaded();

// Loads both libraries and starts the output once (the sound device itself is
// held only while a stream plays); a sound system that cannot start shows
// "bass.dll Can't initialize device". While a library is missing nothing is
// reported and the next call tries again.
void BassStartup();
// Closes the device and unloads both libraries (the main window's close).
void BassShutdown();
// Since the last start-up: both libraries loaded and the output tried; the output started.
bool BassStartedUp();
bool BassDeviceOpen();

// Plays the stream (BASS_ChannelPlay). When the sound device can't be opened
// for it, says so with the start-up's own words, "bass.dll Can't initialize
// device", once until a play gets the device again.
bool BassPlay(quint32 stream, bool restart);

void SetBassLibraryPresent(bool present);
