/*
 * Loads and saves the dictionary choice, the upper-case option and the learned words. Load() must
 * come first, as it sets the two paths the save methods write to and notes whether the learned
 * words could be read. The save methods write what the public fields hold at that moment, so a
 * caller changes the fields and then saves.
 */
#include "platform/spell/TSpellSettings.h"

#include "platform/win/ProfileStore.h"
#include "platform/win/TSafeSaveFile.h"
#include "platform/win/WholeWrite.h"

#include <QFile>

namespace {

const QString kSpellSection = QStringLiteral("Spelling");
constexpr auto kSpellFlavor = ProfileStore::Flavor::Ansi;

QString readSpellKey(const QString &file, const char *key, const QString &fallback) {
  return ProfileStore::readString(file, kSpellFlavor, kSpellSection, QString::fromLatin1(key),
                                  fallback);
}

}  // namespace

void TSpellSettings::Load(const QString &settingsFile, const QString &learnFile) {
  m_settingsFile = settingsFile;
  m_learnFile = learnFile;
  // Reset first, so that a second Load() falls back to the default dictionary and not to the one
  // set before.
  Options = TSpellOptions();
  const QString name = readSpellKey(settingsFile, "Dictionary", Options.Dictionary).trimmed();
  // A name is a file stem in the dictionary folders, never a path.
  if (!name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u".." &&
      name != u".")
    Options.Dictionary = name;
  Options.IgnoreUpperCase = readSpellKey(settingsFile, "IgnoreUpperCase", "0").trimmed() == u"1";

  LearnedWords.clear();
  m_learnUnreadable = false;
  QFile file(learnFile);
  // A missing file does not count as unreadable: the list stays empty and may be saved later.
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) {
    m_learnUnreadable = true;
    return;
  }
  for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    // Trimming also drops the carriage return of a CRLF line. The lines "cat", an empty one and
    // "cat" again give a single "cat".
    const QString word = line.trimmed();
    if (!word.isEmpty() && !LearnedWords.contains(word)) LearnedWords << word;
  }
}

bool TSpellSettings::SaveOptions(QString *reason) {
  // The second key is not tried once the first has failed.
  const bool written =
      ProfileStore::writeString(m_settingsFile, kSpellFlavor, kSpellSection, "Dictionary",
                                Options.Dictionary) &&
      ProfileStore::writeString(m_settingsFile, kSpellFlavor, kSpellSection, "IgnoreUpperCase",
                                Options.IgnoreUpperCase ? "1" : "0");
  if (!written) {
    if (reason) *reason = QStringLiteral("can't write ") + m_settingsFile;
    return false;
  }
  return ProfileStore::flush(m_settingsFile, reason);
}

bool TSpellSettings::SaveLearnedWords(QString *reason) {
  if (m_learnUnreadable) {
    if (reason) *reason = QStringLiteral("can't read ") + m_learnFile;
    return false;
  }
  TSafeSaveFile file(m_learnFile);
  QByteArray bytes;
  for (const QString &word : std::as_const(LearnedWords)) bytes += word.toUtf8() + '\n';
  if (file.Open() && WriteWhole(file.File(), bytes) && file.Commit()) return true;
  if (reason) *reason = file.File().isOpen() ? file.File().errorString() : file.ErrorString();
  return false;
}
