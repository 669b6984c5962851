#pragma once

#include "platform/win/WholeWrite.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// File and folder helpers. Paths use '/'; folders passed with a trailing '/'.
// Folder listings are sorted by name without case, so results don't depend on
// the file system's order.

// The running executable; for the window program started by the launcher, the
// launcher (named in kLauncherFileVariable): the file shortcuts, associations
// and later starts run.
QString ProgramFileName();
inline constexpr char kLauncherFileVariable[] = "SONVERA_PROGRAM_FILE";

// Pieces of a path: its folder with the trailing '/', its file name, the path without the file
// name's extension; a folder with exactly one trailing '/'.
QString FolderOf(const QString &path);
QString FileNameOf(const QString &path);
QString WithoutExt(const QString &path);
QString WithSlash(const QString &folder);

// Replaces `path` with `bytes` through a temporary file of its own beside it (TSafeSaveFile),
// renamed over the old file only when written whole and flushed to disk, so the old file stays
// whole when any write fails, and nothing planted at a temporary name is written. An existing file
// keeps its permissions when it is the user's own, and one that isn't writable is refused; through
// the user's own link the linked file is saved. What saves of `path` killed before their rename
// left beside it is removed first. On failure *reason holds the system's reason.
bool SaveFileWhole(const QString &path, const QByteArray &bytes, QString *reason = nullptr);
// Removes the temporary files that saves of `path` killed before their rename left (the old
// file is whole beside them).
void RemoveSaveLeftover(const QString &path);

// A save dialog asked before replacing the name chosen in it; a tool that then
// adds its extension to that name asks here before a file of the longer name is
// replaced (cnts_overwrite_Confirm, No the default). True when the target may
// be written.
bool MayReplaceExtendedName(const QString &chosen, const QString &target);

// The message of a failed save: "Can't save <path>: <reason>", the reason being the system's;
// without a reason, "Can't save <path>".
QString SaveErrorText(const QString &path, const QString &reason);

qint64 WideFileSize(const QString &path);  // 0 when missing
QByteArray ReadFileBytes(const QString &path);
QStringList LoadListFromFileCP(const QString &path, int codePage);
bool IsFileReadOnly(const QString &path);
// An existing file is opened for writing (never truncated) and closed; a
// missing one is created and deleted again.
bool FileWritable(const QString &path);
// Probes the folder part of `path` by creating a file of a name no other
// probe uses at the same time (many starts may probe one folder at once); the
// probe file is removed again.
bool FolderWritable(const QString &path);
bool FileHasNoBom(const QString &path);
bool IsUtf16LeFile(const QString &path);
// The first 1024 bytes, zero bytes dropped, contain "video" or "Video".
bool FileMentionsVideo(const QString &path);
// The text by its byte-order mark (no mark: UTF-8, a detected or the system
// ANSI code page, as TextEncoding::decodeUnmarked reads it), every
// line ended with CR LF; empty when the file is missing.
QString LoadWideTextFile(const QString &path);
// The same for a file of the learner's settings (the options database, plans): read through
// the learner's own links only; a link another user owns reads as no file
// (TSafeSaveFile::ReadTarget).
QByteArray ReadSettingsFileBytes(const QString &path);
// Whether such a file is there to read: a regular file at the name, or behind the learner's
// own links; never behind another user's.
bool SettingsFileExists(const QString &path);
QString LoadWideSettingsFile(const QString &path);
// Opens a file of the learner's settings to be written where it stands (appended to, or
// updated in place), created when missing: its own links are followed, never another user's,
// which is removed first, as a save replaces it. False when it can't be opened.
bool OpenSettingsFileInPlace(QFile &file, const QString &path, QIODevice::OpenMode mode);
// Writes `lines` as UTF-16LE with the mark FF FE, each followed by CR LF,
// through a temporary file: on failure the old file stays whole and *reason holds the system's
// reason.
bool SaveWideTextLines(const QString &path, const QStringList &lines, QString *reason = nullptr);
// 8-bit lines, CR LF after each, no mark; written through a temporary file.
bool SaveListToFile(const QList<QByteArray> &lines, const QString &path, QString *reason = nullptr);
QList<QByteArray> LoadListFromFile(const QString &path);

// Folder walks. A callback may set *stop to end the walk.
using WalkCallback = std::function<void(const QString &path, bool *stop)>;

// Sub-folders of `folder` (each with a trailing '/'), recursively when asked.
void ListSubFolders(const QString &folder, QStringList &list, bool recursive);
// Files matching the mask of `maskPath` (folder + "*.srt", without case) first,
// then the sub-folders when recursive. Sub-folders of the starting folder whose
// path begins with one of `excludedFolders` (without case) are passed over.
void FindFilesRecursive(const QString &maskPath, QStringList &list, bool recursive,
                        const QStringList &excludedFolders = {}, const WalkCallback &onFolder = {},
                        const WalkCallback &onFile = {});
// Plain visible files matching the mask, with their full paths.
void ListFilesOfMask(const QString &maskPath, QStringList &list, const WalkCallback &onFile = {});

QString DesktopFolderPath();  // with a trailing '/', or empty
// The target of a symbolic link or of a ".desktop" link file; empty otherwise.
QString ShellLinkTarget(const QString &linkFile);
// A ".desktop" link file opening `target`; other names get a symbolic link.
bool CreateShortcut(const QString &target, const QString &linkFile, const QString &description);
bool CreateDesktopShortcut(const QString &target, const QString &linkName,
                           const QString &description);
