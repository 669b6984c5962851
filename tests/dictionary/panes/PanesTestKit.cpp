/*
 * Gives a test a program folder of its own by pointing the process-wide folder variables at a
 * temporary directory, and writes the files that the dictionary code looks for there. The
 * constructor saves the old values and the destructor puts them back, so kits that overlap must
 * end in reverse order. Files have to be written before the object under test reads them.
 */
#include "PanesTestKit.h"

#include "dictionary/engine/TirregularTb.h"
#include "dictionary/panes/DictListScan.h"
#include "foundation/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

// Members are initialised in the order of their declaration: m_root is ready when the cache path
// is built from it, and the old globals are saved before the body overwrites them.
ProgramFolderKit::ProgramFolderKit()
    : m_root(m_dir.path() + '/'),
      m_cacheHome("XDG_CACHE_HOME", (m_root + "cache").toUtf8()),
      m_savedProgramDir(ProgramDir),
      m_savedUserDir(UserDir),
      m_savedSystemFolder(SystemStarDictFolder) {
  ProgramDir = m_root;
  UserDir = m_root + "user/";
  SystemStarDictFolder.clear();  // the machine's own dictionaries stay out
  QDir(m_root).mkpath("dict/system");
  QDir(m_root).mkpath("dict filter/system");
  QDir(m_root).mkpath("user");
  // The kit writes no such file. A test that needs irregular forms calls UseIrregularForms
  // afterwards.
  TirregularTb::ReloadShared(m_root + "none.txt");
}

ProgramFolderKit::~ProgramFolderKit() {
  ProgramDir = m_savedProgramDir;
  UserDir = m_savedUserDir;
  SystemStarDictFolder = m_savedSystemFolder;
}

QString ProgramFolderKit::Write(const QString &relative, const QByteArray &bytes) const {
  const QString path = m_root + relative;
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Opening with WriteOnly empties an existing file, so a second Write to the same path replaces
  // its content.
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return path;
}

// Words and values belong together by position: word i has its value in the four bytes from 4 * i,
// so both lists need the same length. Two words give 8 bytes, the second value starting at byte 4.
void ProgramFolderKit::WriteLevels(const QStringList &words, const QList<qint32> &values) const {
  QByteArray bin(values.size() * 4, '\0');
  for (int i = 0; i < values.size(); ++i) qToLittleEndian(values[i], bin.data() + 4 * i);
  Write("dict/system/wdFreqTb.txt", words.join("\r\n").toLatin1() + "\r\n");
  Write("dict/system/wdFreqTb_ord.bin", bin);
}

QString ProgramFolderKit::Dictionary(const QString &base, const QStringList &words,
                                     const QString &folder) const {
  QDir().mkpath(m_root + folder);
  // Tests compare this path with the ones the manager lists, so it is brought to its plain form
  // first.
  return QDir::cleanPath(DictionaryTestKit::WriteWords(m_root + folder, base, words));
}

void ProgramFolderKit::UseIrregularForms() const {
  TirregularTb::ReloadShared(Write("irregular_Tb.txt", "go -> went, gone\r\n"));
}

QByteArray WideText(const QString &text) {
  QString t = text;
  // Folding CR LF to LF first keeps text that already has CR LF from ending up with CR CR LF.
  t.replace("\r\n", "\n").replace("\n", "\r\n");
  QByteArray out("\xFF\xFE", 2);
  out.append(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
  return out;
}

// Call this after the last Dictionary(): it stores the rows that the scan finds at this moment.
void ProgramFolderKit::TickAllDictionaries() const {
  TDictGridRows rows = NewDictGridRows();
  ScanDictionaries(rows, DictFolder());
  for (int r = 0; r < rows.RowCount(); ++r) rows.SetChecked(r, "select", true);
  SaveDictRows(rows, nullptr);
}
