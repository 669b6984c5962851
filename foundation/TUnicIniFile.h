#pragma once

#include "platform/win/ProfileStore.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <stdexcept>

class QIODevice;

// Raised when a write can't reach the file: "Unable to write to <file>", then ": " and the
// reason when one is known.
class EIniFileException : public std::runtime_error {
 public:
  explicit EIniFileException(const QString &fileName, const QString &reason = {});
  QString message() const { return QString::fromUtf8(what()); }
  // The system's reason, or why the file is not written; empty when unknown.
  const QString &reason() const { return m_reason; }

 private:
  QString m_reason;
};

// Settings in an ini file, every name and value a UTF-16 string. Typed values
// are built on ReadString/WriteString. Reads never fail: an absent section or
// key gives the default. Destroying the object writes pending changes.
class TUnicCustomIniFile {
 public:
  explicit TUnicCustomIniFile(QString fileName) : FileName(std::move(fileName)) {}
  virtual ~TUnicCustomIniFile() = default;
  TUnicCustomIniFile(const TUnicCustomIniFile &) = delete;
  TUnicCustomIniFile &operator=(const TUnicCustomIniFile &) = delete;

  const QString &fileName() const { return FileName; }

  virtual QString ReadString(const QString &Section, const QString &Ident,
                             const QString &Default) = 0;
  virtual void WriteString(const QString &Section, const QString &Ident, const QString &Value) = 0;
  virtual int ReadInteger(const QString &Section, const QString &Ident, int Default);
  virtual void WriteInteger(const QString &Section, const QString &Ident, int Value);
  virtual bool ReadBool(const QString &Section, const QString &Ident, bool Default);
  virtual void WriteBool(const QString &Section, const QString &Ident, bool Value);
  // Hex digits, two per byte, written into Stream at its position; the position
  // is restored. Returns the number of bytes.
  virtual int ReadBinaryStream(const QString &Section, const QString &Ident, QIODevice &Stream);
  virtual QDate ReadDate(const QString &Section, const QString &Ident, const QDate &Default);
  virtual QDateTime ReadDateTime(const QString &Section, const QString &Ident,
                                 const QDateTime &Default);
  virtual double ReadFloat(const QString &Section, const QString &Ident, double Default);
  virtual QTime ReadTime(const QString &Section, const QString &Ident, const QTime &Default);
  virtual void WriteBinaryStream(const QString &Section, const QString &Ident, QIODevice &Stream);
  virtual void WriteDate(const QString &Section, const QString &Ident, const QDate &Value);
  virtual void WriteDateTime(const QString &Section, const QString &Ident, const QDateTime &Value);
  virtual void WriteFloat(const QString &Section, const QString &Ident, double Value);
  virtual void WriteTime(const QString &Section, const QString &Ident, const QTime &Value);
  virtual void ReadSection(const QString &Section, QStringList &Strings) = 0;
  virtual void ReadSections(QStringList &Strings) = 0;
  virtual void ReadSectionValues(const QString &Section, QStringList &Strings) = 0;
  virtual void EraseSection(const QString &Section) = 0;
  virtual void DeleteKey(const QString &Section, const QString &Ident) = 0;
  virtual void UpdateFile() = 0;

  bool SectionExists(const QString &Section);

 protected:
  const QString FileName;
};

// The ini store shared by TUnicIniFile and the 8-bit TIniFile.
class TProfileIniFile : public TUnicCustomIniFile {
 public:
  ~TProfileIniFile() override;

  QString ReadString(const QString &Section, const QString &Ident, const QString &Default) override;
  void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
  void ReadSection(const QString &Section, QStringList &Strings) override;
  void ReadSections(QStringList &Strings) override;
  void ReadSectionValues(const QString &Section, QStringList &Strings) override;
  void EraseSection(const QString &Section) override;
  void DeleteKey(const QString &Section, const QString &Ident) override;
  void UpdateFile() override;

 protected:
  TProfileIniFile(QString fileName, ProfileStore::Flavor flavor)
      : TUnicCustomIniFile(std::move(fileName)), flavor_(flavor) {}
  // An existing file that could not be used as it stands (unreadable, damaged,
  // or a Unicode file in another form) is named with the reason, once a run.
  void TellReadProblem();

 private:
  ProfileStore::Flavor flavor_;
};

// UTF-16LE ini file with the mark FF FE. A missing file is created (with its
// folders) as just the mark; an existing file without the mark is used after
// the warning "this ini file may not be an unicode file. " with its name and
// what is done about it; one that can't be read (a folder in its place
// included) or holds damaged text is named with the reason and reads as empty.
// Each file is told once a run. Failing to create the file raises
// EIniFileException.
class TUnicIniFile : public TProfileIniFile {
 public:
  explicit TUnicIniFile(const QString &fileName);
};

// Writes the pending changes of one settings file, or of all of them (the
// program's close and end: a change an ini object's own flush failed to write
// is still pending then). A failure is told to the learner once (naming the
// file and the system's reason) until a save of that file succeeds again.
// False on a failure.
bool SaveIniFile(const QString &fileName);
bool SaveAllIniFiles();

// 8-bit ini file in the system ANSI code page ("sets.ini", "sets_FmOpts.ini").
// One that exists but can't be read or holds damaged text is named with the
// reason once a run, as a Unicode one is.
class TIniFile : public TProfileIniFile {
 public:
  explicit TIniFile(const QString &fileName);
};
