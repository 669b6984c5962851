/*
 * Gives each options test its own user and program directories, a player and scripted dialogs. The
 * constructor sets program-wide paths and state, so it has to run before Create builds the form;
 * the destructor resets the code page and drops the two settings files from the profile store. The
 * remaining methods read and write files as raw bytes or as UTF-16 text.
 */
#include "OptionsTestKit.h"

#include "foundation/ProgramPaths.h"
#include "foundation/SharedUtils.h"
#include "platform/win/CodePages.h"
#include "platform/win/ProfileStore.h"
#include "playback/player/Tmp_base.h"

#include <QDir>
#include <QFile>

OptionsRig::OptionsRig() : player(std::make_unique<Tmp_base>()) {
  InitUserFileNames(userDir.path());
  // The trailing slash is needed because the paths below are formed by plain appending.
  ProgramDir = programDir.path() + '/';
  QDir().mkpath(ProgramDir + "system");
  for (const char *table : {"codepages_Info.txt", "Lcid_codepage.txt"})
    QFile::copy(QStringLiteral(SONVERA_RESOURCES_DIR "/system/") + table,
                ProgramDir + "system/" + table);
  CodePages::setChosenCodePage(0);
  MainScreenState = 0;
  dialogs.ChooseFont = [this](QWidget *, TFontSpec &font) {
    // An empty font name plays the part of a cancelled dialog and leaves font unchanged.
    if (nextFont.name.isEmpty()) return false;
    font = nextFont;
    return true;
  };
  dialogs.ChooseColor = [](QWidget *, quint32 &) { return false; };
  // Without a handler set by the test, every modal dialog returns 2 without being run.
  dialogs.RunModal = [this](QDialog &dialog) { return modal ? modal(dialog) : 2; };
}

OptionsRig::~OptionsRig() {
  CodePages::setChosenCodePage(0);
  ProfileStore::forget(SetsFmOptsIniFile);
  ProfileStore::forget(SetsUniFmOptsIniFile);
}

std::unique_ptr<TFmOptions> OptionsRig::Create() {
  TFmOptionsLinks links;
  // The form gets plain pointers to members of the rig, so the rig must outlive it.
  links.Host = &host;
  links.Player = player.get();
  links.NoteWindow = &note;
  links.Associations = &associations;
  links.SrtBar = srtBar;
  return std::make_unique<TFmOptions>(links, nullptr, dialogs);
}

QByteArray OptionsRig::Bytes(const QString &path) const {
  // Flushed first so that settings still held in memory are in the file. A file that cannot be
  // opened reads as empty.
  ProfileStore::flushAll();
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void OptionsRig::WriteUnicode(const QString &path, const QString &text) {
  // The UTF-16 little-endian byte order mark. On a little-endian machine the text "A" is written
  // as FF FE 41 00.
  QByteArray bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  WriteRaw(path, bytes);
}

QString OptionsRig::UnicodeText(const QString &path) const {
  // Drops the two mark bytes unchecked; the four bytes 41 00 42 00 after them give "AB".
  const QByteArray bytes = Bytes(path).mid(2);
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                            bytes.size() / 2);
}

void OptionsRig::UseShippedLanguageFiles() {
  QDir().mkpath(ProgramDir + "lang");
  // QFile::copy does not overwrite, so files already present stay as they are.
  for (const char *file : {"eng.lang", "chs.lang", "cht.lang"})
    QFile::copy(QStringLiteral(SONVERA_RESOURCES_DIR "/lang/") + file, ProgramDir + "lang/" + file);
}

void OptionsRig::WriteRaw(const QString &path, const QByteArray &bytes) {
  ProfileStore::forget(path);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  f.close();
  ProfileStore::forget(path);
}
