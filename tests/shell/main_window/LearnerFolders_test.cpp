// A learner's choices and what is made for them go to the learner's folders:
// the program folder is only read. Each start of the program below is a
// process of its own, as the learner (another account than the folder's
// owner) where the test runs as root, else with the folder made read-only.
#include "MainWindowRig.h"

#include "dictionary/engine/TextLanguage.h"
#include "dictionary/engine/TfilterWordS.h"
#include "dictionary/engine/TwdFreq.h"
#include "dictionary/panes/DictDialogRunner.h"
#include "dictionary/panes/FilterTables.h"
#include "dictionary/panes/TFmDict_FilterTb_set.h"
#include "dictionary/panes/TFmDict_Wb.h"
#include "dictionary/panes/TFmDict_dics_set.h"
#include "dictionary/panes/TFmDict_srtCenter.h"
#include "doccompare/QStringPrinter.h"
#include "foundation/CommandLine.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/study/TDictionaryLink.h"
#include "support/ChildWait.h"
#include "support/ScriptedMessageBox.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr uid_t kLearnerUid = 65534;  // nobody
const char kStepVariable[] = "SONVERA_LEARNER_STEP";
const char kProgramVariable[] = "SONVERA_LEARNER_PROGRAM";
const char kHomeVariable[] = "SONVERA_LEARNER_HOME";
const QString kEasyWord = QStringLiteral("the");

// Every entry below `root`: its kind, mode, size, time and content hash.
QStringList Listing(const QString &root) {
  QStringList lines;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info = it.nextFileInfo();
    const QString name = QDir(root).relativeFilePath(info.filePath());
    const QString mode = QString::number(int(info.permissions()), 16);
    if (info.isSymLink()) {
      lines << "link " + name + " -> " + info.symLinkTarget();
    } else if (info.isDir()) {
      lines << "folder " + name + ' ' + mode;
    } else {
      QFile file(info.filePath());
      QCryptographicHash hash(QCryptographicHash::Sha256);
      if (file.open(QIODevice::ReadOnly)) hash.addData(&file);
      lines << QStringLiteral("file %1 %2 %3 %4 %5")
                   .arg(name, mode)
                   .arg(info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch())
                   .arg(QString::fromLatin1(hash.result().toHex()));
    }
  }
  lines.sort();
  return lines;
}

// What changed between two listings, one "-" or "+" line each.
std::string Changes(const QStringList &before, const QStringList &after) {
  QStringList lines;
  for (const QString &line : before)
    if (!after.contains(line)) lines << "- " + line;
  for (const QString &line : after)
    if (!before.contains(line)) lines << "+ " + line;
  return lines.join('\n').toStdString();
}

// The build's program folder as it ships: without settings a start of an
// earlier version left beside it.
bool CopyProgramFolder(const QString &from, const QString &to) {
  QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info = it.nextFileInfo();
    const QString name = QDir(from).relativeFilePath(info.filePath());
    if (name == "user settings" || name.startsWith("user settings/")) continue;
    const QString target = to + '/' + name;
    const bool copied = QDir().mkpath(QFileInfo(target).absolutePath()) &&
                        (info.isSymLink() ? QFile::link(info.symLinkTarget(), target)
                         : info.isDir()   ? QDir().mkpath(target)
                                          : QFile::copy(info.filePath(), target));
    if (!copied) {
      ADD_FAILURE() << "could not copy " << name.toStdString();
      return false;
    }
  }
  return true;
}

// Folders 0555 and files 0444 (or back to 0755 and 0644).
void SetTreeWritable(const QString &root, bool writable) {
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  QStringList entries{root};
  while (it.hasNext()) {
    const QFileInfo info = it.nextFileInfo();
    if (!info.isSymLink()) entries << info.filePath();
  }
  for (const QString &entry : entries) {
    const bool folder = QFileInfo(entry).isDir();
    const mode_t mode = writable ? (folder ? 0755 : 0644) : (folder ? 0555 : 0444);
    ::chmod(QFile::encodeName(entry).constData(), mode);
  }
}

void SetLearnerHome(const QString &home) {
  qputenv("HOME", home.toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
}

bool FilterRejects(const QString &filterFile, bool studyOnly, const QString &word) {
  TfilterWordS filter;
  filter.LoadFromFile(filterFile, studyOnly);
  return filter.Rejects(word, true);
}

// The first step's choices: nothing ignored by the word filter, the level
// tables rebuilt, the dictionaries chosen, the hot-key page and the debug log.
void ChangeEveryChoice(TFmSvPlayer_Main &window, TFmDict_srtCenter &centre) {
  const DictDialogRunner previous = SetDictDialogRunner([](QDialog &dialog) {
    if (auto *filter = dynamic_cast<TFmDict_FilterTb_set *>(&dialog)) {
      for (int r = 0; r < filter->Rows().RowCount(); ++r)
        filter->Rows().SetChecked(r, "select_forbid", false);
      filter->btnOK->click();
    } else if (auto *manager = dynamic_cast<TFmDict_dics_set *>(&dialog)) {
      manager->btnOK->click();
    }
    return dialog.result();
  });
  centre.btnSetFilterTableClick();
  centre.btnSetDictsClick();
  SetDictDialogRunner(previous);
  EXPECT_TRUE(centre.FfilterTbFFname.startsWith(UserDir)) << centre.FfilterTbFFname.toStdString();
  EXPECT_FALSE(FilterRejects(centre.FfilterTbFFname, centre.FisStudyOnly, kEasyWord));

  ASSERT_NE(centre.Pane(), nullptr);
  centre.Pane()->menu_BuildwdClassFreqTbClick();
  EXPECT_EQ(TwdFreq().TableFileName(), LearnerCacheDir() + "dict/system/wdFreqTb.txt");
  EXPECT_NE(TwdFreq().JudgeText({kEasyWord}).Level(kEasyWord), TwdFreq::kUnknownLevel);

  QList<QUrl> opened;
  window.SetUrlOpener([&opened](const QUrl &url) {
    opened << url;
    return true;
  });
  window.Action(QStringLiteral("Act_fastKey_Table"))->trigger();
  ASSERT_EQ(opened.size(), 1);
  const QString page = opened[0].toLocalFile();
  EXPECT_EQ(page, LearnerCacheDir() + "help/FastKeyTable.htm");
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
  EXPECT_TRUE(file.readAll().contains("<td>Ctrl+P</td>"));

  window.DebugLog()->Button1Click();
  EXPECT_TRUE(QFileInfo::exists(LearnerCacheDir() + "__dbg.txt"));
}

// One start of the program as the learner whose home the parent named, as a
// new learner starts it (no "userpath:"); the step says what the learner does.
TEST(LearnerFolders, ChildStartsTheProgramAsTheLearner) {
  const QString step = qEnvironmentVariable(kStepVariable);
  if (step.isEmpty()) GTEST_SKIP() << "only run as the child of the test below";
  SetLearnerHome(qEnvironmentVariable(kHomeVariable));
  SetProcessCommandLine({});
  const QString program = qEnvironmentVariable(kProgramVariable) + "/sonvera";
  ASSERT_TRUE(InitProgramPathsFor(program, {}));
  ASSERT_TRUE(UserDir.startsWith(LearnerConfigDir())) << UserDir.toStdString();
  TProgTypeSwitch::SetDialogRunner([](TFmProgType &) { return int(QDialog::Rejected); });
  ScriptedMessageBox messages;
  std::unique_ptr<TFmSvPlayer_Main> window = CreateStartupForms(nullptr, new QWidget());
  auto *link = dynamic_cast<TDictionaryLink *>(window->StudyWindows().Find<IDictionaryServices>());
  ASSERT_NE(link, nullptr);
  link->ShowDictPane();
  TFmDict_srtCenter &centre = *link->Centre();
  const QString shipped = ProgramDir + "dict filter/system/forbidden.WdTb";

  if (step == "choose") {
    EXPECT_EQ(centre.FfilterTbFFname, shipped);  // a new learner: the easy words are left out
    EXPECT_TRUE(FilterRejects(centre.FfilterTbFFname, centre.FisStudyOnly, kEasyWord));
    ChangeEveryChoice(*window, centre);
    EXPECT_EQ(messages.texts(), QStringList({"over!"}));
  } else if (step == "again") {  // the choice kept
    EXPECT_TRUE(centre.FfilterTbFFname.startsWith(UserDir));
    EXPECT_FALSE(FilterRejects(centre.FfilterTbFFname, centre.FisStudyOnly, kEasyWord));
    EXPECT_EQ(messages.texts(), QStringList());
  } else {  // another learner: the first one's choice is not theirs
    EXPECT_EQ(centre.FfilterTbFFname, shipped);
    EXPECT_TRUE(FilterRejects(centre.FfilterTbFFname, centre.FisStudyOnly, kEasyWord));
    EXPECT_EQ(messages.texts(), QStringList());
  }
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(SaveAllIniFiles());
  TProgTypeSwitch::SetDialogRunner({});
}

// A copy of the build's program folder, read-only, and the learners' homes.
class LearnerRuns {
 public:
  LearnerRuns() {
    ::chmod(QFile::encodeName(m_root.path()).constData(), 0755);
    m_program = m_root.filePath("program");
    m_copied = CopyProgramFolder(QStringLiteral(SONVERA_PROGRAM_DIR), m_program);
    SetTreeWritable(m_program, false);
  }
  ~LearnerRuns() { SetTreeWritable(m_program, true); }

  bool Copied() const { return m_copied; }
  const QString &Program() const { return m_program; }

  QString Home(const QString &learner, uid_t owner) {
    const QString home = m_root.filePath(learner);
    QDir().mkpath(home);
    EXPECT_EQ(::chown(QFile::encodeName(home).constData(), owner, owner), 0);
    return home;
  }

  // Starts the program for the step as the account; the child's output when it failed.
  QString Start(const QString &step, const QString &home, uid_t account) const {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kStepVariable, step);
    env.insert(kProgramVariable, m_program);
    env.insert(kHomeVariable, home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(home);
    child.setProcessChannelMode(QProcess::MergedChannels);
    if (account != ::geteuid()) {
      child.setChildProcessModifier([account] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(account) != 0 || ::setuid(account) != 0)
          ::_exit(126);
      });
    }
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=LearnerFolders.ChildStartsTheProgramAsTheLearner"});
    const bool finished = WaitForChild(child);
    const QString said = QString::fromLocal8Bit(child.readAll());
    const bool passed = finished && child.exitStatus() == QProcess::NormalExit &&
                        child.exitCode() == 0 && said.contains("[  PASSED  ] 1 test");
    return passed ? QString() : step + ": " + said;
  }

 private:
  QTemporaryDir m_root;
  QString m_program;
  bool m_copied = false;
};

// A new learner changes the word filter and every other choice the dictionary
// has, rebuilds the level tables, opens the hot-key page and saves the debug
// log; another learner keeps the shipped filter; the first one's choice is
// kept at the next start. Nothing below the program folder changes: run by a
// learner who is not the folder's owner (where the test runs as root, which
// can act as another account), and by its owner, whom only the folder's
// read-only mode holds back (none for root: any write shows in the listing).
TEST(LearnerFolders, AReadOnlyProgramFolderKeepsEachLearnersChoicesApart) {
  LearnerRuns runs;
  ASSERT_TRUE(runs.Copied());
  if (!QFileInfo::exists(runs.Program() + "/dict filter/system/forbidden.WdTb"))
    GTEST_SKIP() << "this build has no word level data (SCOWL)";
  const QStringList before = Listing(runs.Program());
  QList<std::pair<const char *, uid_t>> accounts{{"owner", ::geteuid()}};
  if (::geteuid() == 0) accounts.prepend({"another account", kLearnerUid});
  for (const auto &[name, account] : accounts) {
    SCOPED_TRACE(name);
    const QString first = runs.Home(QString::fromLatin1(name) + " first", account);
    const QString second = runs.Home(QString::fromLatin1(name) + " second", account);
    for (const auto &[step, home] :
         {std::pair{"choose", first}, std::pair{"other", second}, std::pair{"again", first}}) {
      SCOPED_TRACE(step);
      const QString failed = runs.Start(step, home, account);
      EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    EXPECT_EQ(Changes(before, Listing(runs.Program())), "");
    EXPECT_TRUE(QFileInfo::exists(first + "/.cache/Sonvera/help/FastKeyTable.htm"));
    EXPECT_FALSE(QFileInfo::exists(second + "/.cache/Sonvera/help/FastKeyTable.htm"));
  }
}

}  // namespace
