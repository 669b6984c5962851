/*
 * Converts typed settings to and from text and carries that text between callers and ProfileStore.
 * The typed readers and writers go through the virtual ReadString and WriteString, which
 * TProfileIniFile implements by handing ProfileStore its file name and flavor. Changes may wait
 * there until a flush, made by UpdateFile, the destructor, SaveIniFile or SaveAllIniFiles. A
 * refused WriteString or EraseSection throws EIniFileException, while read problems and failures
 * in the two save functions are shown as messages, with two program-wide sets of file names to
 * hold back repeats.
 */
#include "foundation/TUnicIniFile.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <limits>

// Both values go in through one arg call, so a file name that itself contains "%2" is left as it
// is; chained calls would put the reason into it. The text is held as UTF-8, which message() turns
// back.
EIniFileException::EIniFileException(const QString &fileName, const QString &reason)
    : std::runtime_error((reason.isEmpty()
                              ? QString("Unable to write to %1").arg(fileName)
                              : QString("Unable to write to %1: %2").arg(fileName, reason))
                             .toStdString()),
      m_reason(reason) {}

namespace {

// Decimal with an optional sign, "$" + hex, or "0x"/"0X" + hex when longer than
// two characters; anything else (empty included) is not a number.
bool parseIniInteger(const QString &text, int &out) {
  // Stays false when a sign follows the hex prefix, since toULongLong is then not called, so "$-1"
  // is refused.
  bool ok = false;
  QString hex;
  if (text.size() > 2 && (text.startsWith("0x") || text.startsWith("0X")))
    hex = text.mid(2);
  else if (text.size() > 1 && text.startsWith('$'))
    hex = text.mid(1);
  if (!hex.isEmpty()) {
    // Hex digits give the 32-bit pattern, so "$FFFFFFFF" reads -1.
    const qulonglong v = hex.startsWith('-') || hex.startsWith('+') ? 0 : hex.toULongLong(&ok, 16);
    // "$100000000" needs 33 bits and is refused rather than cut to 0.
    if (!ok || v > 0xFFFFFFFFull) return false;
    out = static_cast<int>(static_cast<quint32>(v));
    return true;
  }
  // A lone "$" or "0x" is too short for the hex branches and fails here. The 64-bit value lets the
  // range check refuse 2147483648.
  const qlonglong v = text.toLongLong(&ok, 10);
  if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(v);
  return true;
}

// Settings files are opened and saved many times a run: each failure is told
// once, not at every turn.
void tellOnce(QSet<QString> &told, const QString &file, const QString &text) {
  if (told.contains(file)) return;
  // Marked before the message is shown, so the same failure coming up while the box is open adds
  // no second one.
  told.insert(file);
  qWarning().noquote() << text;
  QzMessageBox(text);
}

// Kept apart from unsavedTold(), so a file already named as unreadable can still be named when a
// save fails.
QSet<QString> &unreadableTold() {
  static QSet<QString> files;
  return files;
}

// SaveIniFile takes a name out once its save succeeds, so a later failure is told again.
QSet<QString> &unsavedTold() {
  static QSet<QString> files;
  return files;
}

}  // namespace

bool SaveIniFile(const QString &fileName) {
  QString reason;
  if (ProfileStore::flush(fileName, &reason)) {
    unsavedTold().remove(fileName);
    return true;
  }
  tellOnce(unsavedTold(), fileName, SaveErrorText(fileName, reason));
  return false;
}

bool SaveAllIniFiles() {
  QList<std::pair<QString, QString>> failures;
  if (ProfileStore::flushAll(&failures)) return true;
  for (const auto &[file, reason] : failures)
    tellOnce(unsavedTold(), file, SaveErrorText(file, reason));
  return false;
}

// Asks for the text with an empty default, which doesn't parse, so an absent key, an empty value
// and malformed text all end in Default.
int TUnicCustomIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) {
  int value = 0;
  return parseIniInteger(ReadString(Section, Ident, QString()), value) ? value : Default;
}

void TUnicCustomIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value) {
  WriteString(Section, Ident, QString::number(Value));
}

// A number other than 0 is true, "2" included; a word such as "true" is not a number and gives
// Default.
bool TUnicCustomIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TUnicCustomIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

// fromHex skips characters that aren't hex digits. "0AFF" puts two bytes into the stream and
// returns 2; with nothing to decode the stream is not touched.
int TUnicCustomIniFile::ReadBinaryStream(const QString &Section, const QString &Ident,
                                         QIODevice &Stream) {
  const QByteArray bytes = QByteArray::fromHex(ReadString(Section, Ident, QString()).toLatin1());
  if (bytes.isEmpty()) return 0;
  // Writing moves the position on, so it is noted first for the seek back.
  const qint64 pos = Stream.pos();
  Stream.write(bytes);
  Stream.seek(pos);
  return static_cast<int>(bytes.size());
}

// Takes the bytes from the stream's current position to its end, so a caller that wants all of
// them must rewind first.
void TUnicCustomIniFile::WriteBinaryStream(const QString &Section, const QString &Ident,
                                           QIODevice &Stream) {
  WriteString(Section, Ident, QString::fromLatin1(Stream.readAll().toHex().toUpper()));
}

QDate TUnicCustomIniFile::ReadDate(const QString &Section, const QString &Ident,
                                   const QDate &Default) {
  const QString text = ReadString(Section, Ident, QString());
  if (text.isEmpty()) return Default;
  // The system locale's short form, as WriteDate stores it; text stored under another locale may
  // not parse and then gives Default.
  const QDate d = QLocale::system().toDate(text, QLocale::ShortFormat);
  return d.isValid() ? d : Default;
}

QDateTime TUnicCustomIniFile::ReadDateTime(const QString &Section, const QString &Ident,
                                           const QDateTime &Default) {
  const QString text = ReadString(Section, Ident, QString());
  if (text.isEmpty()) return Default;
  const QDateTime d = QLocale::system().toDateTime(text, QLocale::ShortFormat);
  return d.isValid() ? d : Default;
}

double TUnicCustomIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default) {
  const QString text = ReadString(Section, Ident, QString());
  if (text.isEmpty()) return Default;
  bool ok = false;
  // The decimal sign is the system locale's, as in WriteFloat: with a decimal comma, 0.5 is stored
  // as "0,5".
  const double v = QLocale::system().toDouble(text, &ok);
  return ok ? v : Default;
}

QTime TUnicCustomIniFile::ReadTime(const QString &Section, const QString &Ident,
                                   const QTime &Default) {
  const QString text = ReadString(Section, Ident, QString());
  if (text.isEmpty()) return Default;
  QTime t = QLocale::system().toTime(text, QLocale::LongFormat);
  if (!t.isValid()) t = QLocale::system().toTime(text, QLocale::ShortFormat);
  return t.isValid() ? t : Default;
}

void TUnicCustomIniFile::WriteDate(const QString &Section, const QString &Ident,
                                   const QDate &Value) {
  WriteString(Section, Ident, QLocale::system().toString(Value, QLocale::ShortFormat));
}

void TUnicCustomIniFile::WriteDateTime(const QString &Section, const QString &Ident,
                                       const QDateTime &Value) {
  WriteString(Section, Ident, QLocale::system().toString(Value, QLocale::ShortFormat));
}

void TUnicCustomIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value) {
  WriteString(Section, Ident, QLocale::system().toString(Value, 'g', 15));
}

void TUnicCustomIniFile::WriteTime(const QString &Section, const QString &Ident,
                                   const QTime &Value) {
  WriteString(Section, Ident, QLocale::system().toString(Value, QLocale::LongFormat));
}

// A section for which ReadSection gives no lines counts as absent, even if its header is in the
// file.
bool TUnicCustomIniFile::SectionExists(const QString &Section) {
  QStringList lines;
  ReadSection(Section, lines);
  return !lines.isEmpty();
}

// A destructor has no way to return a failure, so the result is dropped; the change stays pending
// for SaveIniFile or SaveAllIniFiles.
TProfileIniFile::~TProfileIniFile() { ProfileStore::flush(FileName); }

QString TProfileIniFile::ReadString(const QString &Section, const QString &Ident,
                                    const QString &Default) {
  return ProfileStore::readString(FileName, flavor_, Section, Ident, Default);
}

void TProfileIniFile::WriteString(const QString &Section, const QString &Ident,
                                  const QString &Value) {
  QString reason;
  if (!ProfileStore::writeString(FileName, flavor_, Section, Ident, Value, &reason))
    throw EIniFileException(FileName, reason);
}

void TProfileIniFile::ReadSection(const QString &Section, QStringList &Strings) {
  Strings = ProfileStore::readSection(FileName, flavor_, Section);
}

void TProfileIniFile::ReadSections(QStringList &Strings) {
  Strings = ProfileStore::readSectionNames(FileName, flavor_);
}

void TProfileIniFile::ReadSectionValues(const QString &Section, QStringList &Strings) {
  Strings.clear();
  for (const QString &line : ProfileStore::readSection(FileName, flavor_, Section)) {
    const int eq = line.indexOf('=');
    // Trims around the first "=" only: "a = b=c" becomes "a=b=c". A line without one is passed on
    // as it stands.
    Strings << (eq < 0 ? line : line.left(eq).trimmed() + '=' + line.mid(eq + 1).trimmed());
  }
}

void TProfileIniFile::EraseSection(const QString &Section) {
  QString reason;
  if (!ProfileStore::eraseSection(FileName, flavor_, Section, &reason))
    throw EIniFileException(FileName, reason);
}

void TProfileIniFile::DeleteKey(const QString &Section, const QString &Ident) {
  ProfileStore::deleteKey(FileName, flavor_, Section, Ident);
}

void TProfileIniFile::UpdateFile() { ProfileStore::flush(FileName); }

// A settings file that could not be used as it stands is named with the reason,
// once a run.
void TProfileIniFile::TellReadProblem() {
  QString problem;
  switch (ProfileStore::readState(FileName, flavor_, &problem)) {
    case ProfileStore::ReadState::Read:
      return;
    case ProfileStore::ReadState::NotUnicode:
      tellOnce(unreadableTold(), FileName,
               "this ini file may not be an unicode file. \r\n" + FileName + ":\r\n" + problem);
      return;
    case ProfileStore::ReadState::Damaged:
    case ProfileStore::ReadState::Unreadable:
      tellOnce(unreadableTold(), FileName, "Can't read " + FileName + ": " + problem);
      return;
  }
}

TIniFile::TIniFile(const QString &fileName)
    : TProfileIniFile(fileName, ProfileStore::Flavor::Ansi) {
  if (QFileInfo::exists(fileName)) TellReadProblem();
}

TUnicIniFile::TUnicIniFile(const QString &fileName)
    : TProfileIniFile(fileName, ProfileStore::Flavor::Unicode) {
  const QFileInfo info(fileName);
  if (info.exists()) {
    TellReadProblem();
    // Must leave here: opening with WriteOnly below would empty the existing file.
    return;
  }
  // QFile::open doesn't create folders. If this fails, the open below fails too and raises the
  // exception.
  QDir().mkpath(info.absolutePath());
  QFile f(fileName);
  if (!f.open(QIODevice::WriteOnly) || f.write("\xFF\xFE", 2) != 2)
    throw EIniFileException(fileName, f.errorString());
}
