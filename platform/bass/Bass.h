#pragma once

#include <QtGlobal>

class QString;

// The audio-stream library the BASS engine and the converters are written
// against: decoding streams (FFmpeg), tempo streams (SoundTouch) and sound
// output (SDL2). Handles are non-zero; 0 and unknown handles fail quietly.
//
// Byte positions and lengths count 16-bit interleaved PCM at the source's own
// rate and channel count. Streams are always indexed on creation, so lengths
// are exact and seeks land on the requested sample, also for VBR MP3.
//
// Threads: call from any one thread at a time (the program calls from the main
// thread). Sync procedures of playing channels run on the output's feeding
// thread, or on the caller's when a play, seek or stop hold pulls the first
// periods at once.

using HSTREAM = quint32;
using HSYNC = quint32;

// Stream creation flags.
constexpr quint32 BASS_STREAM_PRESCAN = 0x20000;
constexpr quint32 BASS_STREAM_DECODE = 0x200000;
constexpr quint32 BASS_UNICODE = 0x80000000;
constexpr quint32 BASS_SAMPLE_8BITS = 1;

// BASS_FX_TempoCreate: freeing the tempo stream frees its source too.
constexpr quint32 BASS_FX_FREESOURCE = 0x10000;

constexpr quint32 BASS_POS_BYTE = 0;

// BASS_StreamGetFilePosition modes.
constexpr quint32 BASS_FILEPOS_CURRENT = 0;
constexpr quint32 BASS_FILEPOS_START = 3;

// BASS_ChannelIsActive results.
constexpr quint32 BASS_ACTIVE_STOPPED = 0;
constexpr quint32 BASS_ACTIVE_PLAYING = 1;
constexpr quint32 BASS_ACTIVE_PAUSED = 3;

// Attributes.
constexpr quint32 BASS_ATTRIB_FREQ = 1;
constexpr quint32 BASS_ATTRIB_TEMPO = 0x10000;  // percent change, -95..+5000

// Syncs. Every sync runs at mix time (on the output's feeding thread for a playing
// channel, inside BASS_ChannelGetData for a decoding one).
constexpr quint32 BASS_SYNC_END = 2;
constexpr quint32 BASS_SYNC_MIXTIME = 0x40000000;

constexpr quint32 STREAMFILE_NOBUFFER = 0;

// Error codes (BASS_ErrorGetCode).
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_FILEOPEN = 2;   // can't open the file, or it is no regular file
constexpr int BASS_ERROR_INIT = 8;       // a playing stream without an output device
constexpr int BASS_ERROR_START = 9;      // a play the sound device can't be opened for
constexpr int BASS_ERROR_FILEFORM = 41;  // no decodable audio in the file
constexpr int BASS_ERROR_UNKNOWN = -1;

using SYNCPROC = void (*)(HSYNC sync, quint32 channel, quint32 data, void *user);

// Reading through the caller: the library never owns the file behind these.
struct BASS_FILEPROCS {
  void (*close)(void *user);
  quint64 (*length)(void *user);
  quint32 (*read)(void *buffer, quint32 length, void *user);  // bytes read
  bool (*seek)(quint64 offset, void *user);
};

struct BASS_CHANNELINFO {
  quint32 freq = 0;
  quint32 chans = 0;
  quint32 flags = 0;  // creation flags; BASS_SAMPLE_8BITS never set (output is 16-bit)
};

// Not in BASS: the folder where the packet indexes of long files are kept, so
// that opening one again does not scan it (BassIndexCache); empty keeps none.
void BASS_SetIndexFolder(const QString &folder);

// device -1 is the default output, 0 no output (decoding only). False when the
// sound system cannot start. The device opens when a stream first plays (a
// play fails when it cannot) and closes when the last playing stream is freed,
// so it never stays open beside another output of the program.
bool BASS_Init(int device, quint32 freq, quint32 flags);
// Stops the output and frees every stream.
bool BASS_Free();

// The error of the calling thread's last stream creation (BASS_OK after one
// that succeeded).
int BASS_ErrorGetCode();

// A stream of the file's first audio track; 0 when it cannot be decoded.
// offset and length are ignored (whole file). Only a regular file is opened: a
// FIFO or device would block the caller for ever (BASS_ERROR_FILEOPEN).
HSTREAM BASS_StreamCreateFile(const QString &file, quint64 offset, quint64 length, quint32 flags);
HSTREAM BASS_StreamCreateFileUser(quint32 system, quint32 flags, const BASS_FILEPROCS *procs,
                                  void *user);
bool BASS_StreamFree(HSTREAM handle);
// CURRENT: file offset, relative to the audio data start, of the frame that holds
// the next sample to be delivered. START: the file offset of the audio data.
// -1 on failure.
qint64 BASS_StreamGetFilePosition(HSTREAM handle, quint32 mode);

// A tempo stream over a decoding stream; positions and lengths stay in the
// source's timeline. flags: BASS_STREAM_DECODE, BASS_FX_FREESOURCE.
HSTREAM BASS_FX_TempoCreate(HSTREAM source, quint32 flags);

qint64 BASS_ChannelGetLength(quint32 handle, quint32 mode);        // -1 on failure
double BASS_ChannelBytes2Seconds(quint32 handle, qint64 pos);      // negative on failure
qint64 BASS_ChannelSeconds2Bytes(quint32 handle, double seconds);  // -1 on failure
// A playing channel's position is what is being heard: net of the tempo
// processor's and the output's buffers.
qint64 BASS_ChannelGetPosition(quint32 handle, quint32 mode);
bool BASS_ChannelSetPosition(quint32 handle, qint64 pos, quint32 mode);

// False with BASS_ERROR_START when the sound device can't be opened for it.
bool BASS_ChannelPlay(quint32 handle, bool restart);
bool BASS_ChannelPause(quint32 handle);
bool BASS_ChannelStop(quint32 handle);
quint32 BASS_ChannelIsActive(quint32 handle);

// Not in BASS: holds back the sound past pos (bytes; -1 clears) until the
// player has decided what follows a play range. When the channel's playback
// crosses pos from before it, the sound ends exactly there (its last
// BASS_STOPHOLD_FADE_MS play back, fading out), silence follows and the
// position stays at pos; the channel keeps playing and raises no end.
// BASS_ChannelPlay plays on from pos (the stop is then cleared); a seek drops
// what was held and keeps the stop. Tempo streams only.
constexpr int BASS_STOPHOLD_FADE_MS = 4;
bool BASS_ChannelSetStopHold(quint32 handle, qint64 pos);

HSYNC BASS_ChannelSetSync(quint32 handle, quint32 type, quint64 param, SYNCPROC proc, void *user);
bool BASS_ChannelSetAttribute(quint32 handle, quint32 attrib, float value);
bool BASS_ChannelGetAttribute(quint32 handle, quint32 attrib, float *value);
bool BASS_ChannelGetInfo(quint32 handle, BASS_CHANNELINFO *info);
// Decoding channels only: up to length bytes of PCM; 0 at the end, -1 on failure.
qint32 BASS_ChannelGetData(quint32 handle, void *buffer, quint32 length);
