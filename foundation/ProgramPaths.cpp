#include "foundation/ProgramPaths.h"

#include "foundation/CommandLine.h"
#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/MachineId.h"
#include "platform/win/TFolderLock.h"
#include "platform/win/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QStandardPaths>

#include <unistd.h>

QString ProgramFile;
QString ProgramDir;
QString UserDir;
QString SetsIniFile;
QString SetsFmOptsIniFile;
QString SetsUniIniFile;
QString SetsUniFmOptsIniFile;
QString FileOptsDataFile;
QString SetsAddictIniFile;
QString SugLearnFile;
QString UserTmpDir;
QString FollowReadPlanDir;

namespace {

QString shippedFfdshowFile() { return ProgramDir + "system/buildin filters/data/ffgreen.dat"; }
// The working copy lies in the settings base, the folder of the per-machine ones.
QString workingFfdshowFile() {
  return UserDir.isEmpty() ? QString() : FolderOf(UserDir.chopped(1)) + "ffgreen.dat";
}
QString savedFfdshowFile() { return UserDir + "ffgreen.dat"; }
// Where a later start leaves its media path for the running program.
QString cmdTransferFile() { return UserTmpDir + "mSh.tmp"; }

bool copyOver(const QString &from, const QString &to) {
  QDir().mkpath(QFileInfo(to).absolutePath());
  QFile::remove(to);
  return QFile::copy(from, to);
}

void setUserFileNames(const QString &userDir) {
  UserDir = WithSlash(userDir);
  SetsIniFile = UserDir + "sets.ini";
  SetsFmOptsIniFile = UserDir + "sets_FmOpts.ini";
  SetsUniIniFile = UserDir + "sets_uni.ini";
  SetsUniFmOptsIniFile = UserDir + "sets_uni_FmOpts.ini";
  FileOptsDataFile = UserDir + "fileOpts/" + "fileOpts.ini";
  SetsAddictIniFile = UserDir + "sets_addict.ini";
  SugLearnFile = UserDir + "sets_addict_sugLearn.adl";
  UserTmpDir = UserDir + "tmp/";
  FollowReadPlanDir = UserDir + "Following reading plan/";
}

void setProgramFile(const QString &programFile) {
  ProgramFile = programFile;
  ProgramDir = WithSlash(QFileInfo(programFile).absolutePath());
}

// A folder this learner owns (not reached through a link).
bool learnersOwnFolder(const QString &folder) {
  const QFileInfo info(QDir::cleanPath(folder));  // no trailing '/': a link is not followed
  return info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid();
}

QString userBase(const QString &userPathSwitch) {
  if (!userPathSwitch.isEmpty()) return WithSlash(userPathSwitch);
  const QString beside = ProgramDir + "user settings/";
  return learnersOwnFolder(beside) ? beside : LearnerConfigDir();
}

QString standardFolder(QStandardPaths::StandardLocation location) {
  const QString folder = QStandardPaths::writableLocation(location);
  return folder.isEmpty() ? QString() : WithSlash(folder) + "Sonvera/";
}

// The settings are the learner's alone: other users of the machine may not list or read them
// (the recent files are among them).
void makePrivateFolder(const QString &folder) {
  QDir().mkpath(folder);
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool canWriteFile(const QString &path) { return QFileInfo(path).isFile() && FileWritable(path); }

QStringList loadLines(const QString &path) {
  return TextEncoding::splitLines(LoadWideTextFile(path));
}

}  // namespace

QString LearnerCacheDir() { return standardFolder(QStandardPaths::GenericCacheLocation); }

QString LearnerConfigDir() { return standardFolder(QStandardPaths::GenericConfigLocation); }

QString LearnersOrShipped(const QString &learnersFile, const QString &shippedFile) {
  return !learnersFile.isEmpty() && QFileInfo(learnersFile).isFile() ? learnersFile : shippedFile;
}

QString MachineFingerprint() {
  // Keyed so the raw machine identity never lands in a settings folder.
  const QByteArray mac = QMessageAuthenticationCode::hash(
      "Sonvera settings folder", MachineIdentity(), QCryptographicHash::Sha256);
  return QString::fromLatin1(mac.toHex().toUpper().left(32));
}

QString MachineFolderName(const QString &base, int index) {
  return WithSlash(base) + "289_" + QString::number(index) + '/';
}

QString SelectMachineFolder(const QString &base) {
  return SelectMachineFolder(base, MachineFingerprint());
}

QString SelectMachineFolder(const QString &base, const QString &fingerprint) {
  // Starts at the same moment in a new base folder must all find the one
  // folder the first of them makes, not a second one beside it.
  const TFolderLock choosing(base);
  QStringList subFolders;
  ListSubFolders(WithSlash(base), subFolders, false);
  for (const QString &sub : subFolders) {
    QFile marker(sub + "Ufd.dat");
    if (!marker.open(QIODevice::ReadOnly)) continue;
    const QByteArray head = marker.read(32);
    if (head.size() == 32 &&
        QString::fromLatin1(head).compare(fingerprint, Qt::CaseInsensitive) == 0)
      return sub;
  }
  QStringList takenNames;
  for (const QString &sub : subFolders) takenNames << QDir(sub).dirName();
  for (int index = 0; index <= 1000; ++index) {
    const QString candidate = MachineFolderName(base, index);
    if (takenNames.contains("289_" + QString::number(index), Qt::CaseInsensitive)) continue;
    makePrivateFolder(candidate);
    QFile marker(candidate + "Ufd.dat");
    if (marker.open(QIODevice::WriteOnly)) marker.write(fingerprint.toLatin1());
    return candidate;
  }
  return MachineFolderName(base, 0);
}

void InitUserFileNames(const QString &userDir) {
  setUserFileNames(userDir);
  makePrivateFolder(UserDir);
  makePrivateFolder(UserTmpDir);
  SyncFfdshowSettings(false);
  SetFfdshowPath();
}

bool SetProgramPathNames() {
  setProgramFile(ProgramFileName());
  const QString base = userBase(CmdLineUserPath());
  if (!QFileInfo(base).isDir()) return false;
  setUserFileNames(SelectMachineFolder(base));
  return true;
}

bool InitProgramPaths() { return InitProgramPathsFor(ProgramFileName(), CmdLineUserPath()); }

bool InitProgramPathsFor(const QString &programFile, const QString &userPathSwitch) {
  // The real executable decides the program folder: it also decides which
  // filter libraries get loaded, so no look-alike in a sub-folder may move it.
  setProgramFile(programFile);
  QDir::setCurrent(ProgramDir);

  // A base folder of the learner's own choosing keeps its permissions; one made here is private.
  const QString base = userBase(userPathSwitch);
  if (!QFileInfo::exists(base)) makePrivateFolder(base);
  const QString userDir = SelectMachineFolder(base);
  makePrivateFolder(userDir);
  if (!FolderWritable(userDir)) {
    QzMessageBox("can not write to the path:\n \n" + userDir);
    return false;
  }
  InitUserFileNames(userDir);
  UpdateProxyToolIni();
  return true;
}

bool TransferCmdFile(bool write, QString &path) {
  if (write) {
    path = CmdLineMediaFile();
    return SaveWideTextLines(cmdTransferFile(), {path});
  }
  const QStringList lines = loadLines(cmdTransferFile());
  path = lines.isEmpty() ? QString() : lines.first();
  return !lines.isEmpty();
}

void SyncFfdshowSettings(bool saving) {
  const QString saved = savedFfdshowFile();
  const QString working = workingFfdshowFile();
  if (QFileInfo::exists(saved) && QFileInfo::exists(working)) {
    if (saving) copyOver(working, saved);
    return;
  }
  const QString shipped = shippedFfdshowFile();
  if (!QFileInfo::exists(shipped)) return;
  copyOver(shipped, saved);
  copyOver(shipped, working);
}

void SetFfdshowPath() {
  const QString working = workingFfdshowFile();
  if (!canWriteFile(working)) return;
  ProfileStore::forget(working);  // rewritten as raw lines below
  QStringList lines = loadLines(working);
  for (QString &line : lines) {
    if (line.left(4).compare("pth=", Qt::CaseInsensitive) == 0) {
      line = "pth=" + ProgramDir + "system/buildin filters/ffdshow/";
      break;
    }
  }
  SaveWideTextLines(working, lines);
}

void SetFfdshowLanguage(int uiLangId) {
  const QString working = workingFfdshowFile();
  if (!canWriteFile(working)) return;
  const char *lang = uiLangId == 1 ? "SC" : uiLangId == 2 ? "TC" : "EN";
  try {
    TUnicIniFile ini(working);
    ini.WriteString("HKEY_CURRENT_USER\\Software\\GNU\\ffdshow", "lang", lang);
  } catch (const EIniFileException &) {
    // The filter's own file; a failure here must not stop the program.
  }
}

// The tool's file in the program folder is only kept up when it is the learner's own (a copy of
// the program the learner made): an installed program's folder is never written.
void UpdateProxyToolIni() {
  const QString folder = ProgramDir + "tools/sonvera proxy/";
  const QString file = folder + "SNV_Proxy.ini";
  if (canWriteFile(file) && QFileInfo(file).ownerId() == ::getuid())
    WriteProxyRealExeName(folder, ProgramFileName());
}

bool WriteProxyRealExeName(const QString &proxyFolder, const QString &programPath) {
  const QString file = WithSlash(proxyFolder) + "SNV_Proxy.ini";
  const QString key = "real_Snv_Fname=";
  QStringList lines = loadLines(file);
  for (QString &line : lines) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || !trimmed.startsWith(key, Qt::CaseInsensitive)) continue;
    if (trimmed.mid(key.size()).compare(programPath, Qt::CaseInsensitive) == 0) return true;
    line = key + programPath;
    return SaveWideTextLines(file, lines);
  }
  lines << key + programPath;
  return SaveWideTextLines(file, lines);
}
