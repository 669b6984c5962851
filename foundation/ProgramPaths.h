#pragma once

#include <QString>

// Process-wide paths, set once by InitProgramPaths and read everywhere.
// Folders end with '/'.
extern QString ProgramFile;
extern QString ProgramDir;
extern QString UserDir;  // the per-machine settings folder
extern QString SetsIniFile;
extern QString SetsFmOptsIniFile;
extern QString SetsUniIniFile;
extern QString SetsUniFmOptsIniFile;
extern QString FileOptsDataFile;
extern QString SetsAddictIniFile;
extern QString SugLearnFile;
extern QString UserTmpDir;
extern QString FollowReadPlanDir;

// Sets every path from the running executable and the command line, makes
// ProgramDir the working folder and creates the settings folders (the
// per-machine one and those made here private to the user). False (after
// "can not write to the path:" and the folder) when UserDir can't be written.
// The settings base is the "userpath:" folder; without one, the learner's
// config folder, or "user settings/" beside the program where an earlier start
// made it and it is the learner's own (so no settings are left behind).
bool InitProgramPaths();
// The same from a given program file, for tests and tools.
bool InitProgramPathsFor(const QString &programFile, const QString &userPathSwitch);

// The settings file names below `userDir`; creates UserDir and UserTmpDir, or makes them,
// private to the user (0700: no other user lists or reads the settings).
void InitUserFileNames(const QString &userDir);
// Only the names InitProgramPaths sets, from the running executable and the
// command line, for a start that hands its file over: nothing is probed or
// written, except that the per-machine folder is picked. False when the
// settings base folder doesn't exist (then no instance can be running on it).
bool SetProgramPathNames();

// What ships in ProgramDir is only read: a run writes nothing below it. What
// a run makes goes to the learner's folders instead: choices to the settings
// folder (UserDir), tables and pages made at run time (which can be made again)
// to the cache folder. Both are the learner's own.
// "$XDG_CACHE_HOME/Sonvera/" (~/.cache/Sonvera/); empty when the system names
// no cache folder.
QString LearnerCacheDir();
// "$XDG_CONFIG_HOME/Sonvera/" (~/.config/Sonvera/): the settings base when no
// "userpath:" is given.
QString LearnerConfigDir();
// The learner's own copy when it is a file, else the shipped one: what a run
// made replaces what ships, for this learner alone.
QString LearnersOrShipped(const QString &learnersFile, const QString &shippedFile);

// A fingerprint of this machine: 32 upper-case hex digits, the same at every start.
QString MachineFingerprint();
// base + "289_" + index + '/'.
QString MachineFolderName(const QString &base, int index);
// The sub-folder of `base` whose "Ufd.dat" holds this machine's fingerprint,
// else a new numbered one marked for it.
QString SelectMachineFolder(const QString &base);
QString SelectMachineFolder(const QString &base, const QString &fingerprint);

// write: puts CmdLineMediaFile as the only line of UserTmpDir + "mSh.tmp"
// (UTF-16LE, mark, CR LF); read: gives that file's first line, or empty.
bool TransferCmdFile(bool write, QString &path);

// Upkeep of the built-in filter's settings file "ffgreen.dat" and of the proxy
// tool's ini. Each skips quietly when its files are missing or can't be written.
void SyncFfdshowSettings(bool saving);
void SetFfdshowPath();
// uiLangId: 0 English, 1 Simplified Chinese, 2 Traditional Chinese.
void SetFfdshowLanguage(int uiLangId);
void UpdateProxyToolIni();
bool WriteProxyRealExeName(const QString &proxyFolder, const QString &programPath);
