/*
 * Runs the spell checker on real files in a temporary folder: a settings file, a learned-words
 * file and the system's en_US Hunspell dictionary. The first tests check what survives a new start
 * and what damaged or unreadable files do. The later ones drive a check through a document, first
 * with TSpellCheckRun and then through the two dialogs, whose handlers are called directly without
 * an event loop. Where a test changes or rereads the settings file behind the checker's back,
 * ProfileStore has to forget that path first, so that the file itself is read.
 */
#include "platform/richedit/RichEditView.h"
#include "platform/spell/TSpellCheckDlg.h"
#include "platform/spell/TSpellCheckRun.h"
#include "platform/spell/TSpellSettings.h"
#include "platform/spell/TSpellSetupDlg.h"
#include "platform/spell/TchiAddictSpell.h"
#include "platform/win/ProfileStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Takes runs of ASCII letters as words. The search begins at *pos, which then moves just behind
// the word: in "a bc" from 1 it gives start 2, length 2 and a new position of 4. Without a further
// word it returns false and leaves all three values alone.
struct AsciiWords : ISpellParser {
  bool NextWord(const QString &text, int *pos, int *start, int *length) const override {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    const QRegularExpressionMatch m = word.match(text, *pos);
    if (!m.hasMatch()) return false;
    *start = int(m.capturedStart());
    *length = int(m.capturedLength());
    *pos = *start + *length;
    return true;
  }
};

// A missing file and an empty one look the same to the caller.
QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the test that called it.
void writeAll(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Each test gets its own folder and checker. The folder is declared first, so it is removed only
// after the checker is gone.
class SpellUserFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Only the names are set here. Neither file exists until a test or the checker writes it.
    settingsFile = dir.filePath("sets_addict.ini");
    learnFile = dir.filePath("sets_addict_sugLearn.adl");
    checker.SetParser(std::make_unique<AsciiWords>());
    if (!QFile::exists("/usr/share/hunspell/en_US.dic"))
      GTEST_SKIP() << "no en_US Hunspell dictionary";
  }
  // The folder goes away with the test, so nothing should be kept under its path.
  void TearDown() override { ProfileStore::forget(settingsFile); }
  // The first folder doesn't exist, so the dictionary must be found by going on to the second.
  bool configure() {
    return checker.Configure({dir.path() + "/none/", QStringLiteral("/usr/share/hunspell/")},
                             settingsFile, learnFile);
  }

  QTemporaryDir dir;
  QString settingsFile, learnFile;
  TchiAddictSpell checker;
};

TEST_F(SpellUserFiles, SettingsAndLearnedWordsComeBack) {
  ASSERT_TRUE(configure());
  EXPECT_TRUE(checker.IsMisspelt("Sonvera"));
  QString reason;
  ASSERT_TRUE(checker.AddWord("Sonvera", &reason)) << qPrintable(reason);
  ASSERT_TRUE(checker.AddWord("Quillan", &reason)) << qPrintable(reason);
  TSpellOptions options;
  options.IgnoreUpperCase = true;
  ASSERT_TRUE(checker.ApplyOptions(options, &reason)) << qPrintable(reason);
  // One word per line, in the order they were learned.
  EXPECT_EQ(readAll(learnFile), "Sonvera\nQuillan\n");

  // Stands for the next start of the program: it shares nothing with the first checker but the two
  // files.
  TchiAddictSpell again;
  again.SetParser(std::make_unique<AsciiWords>());
  ProfileStore::forget(settingsFile);
  ASSERT_TRUE(again.Configure({"/usr/share/hunspell/"}, settingsFile, learnFile));
  EXPECT_EQ(again.Settings().Options, options);
  // NASAQ passes because it is all capitals, and the learned names pass too. That leaves zzxq,
  // which begins at 31 and has 4 letters.
  EXPECT_EQ(again.Misspelt("Sonvera and Quillan, NASAQ but zzxq"),
            (QList<QPair<int, int>>{{31, 4}}));
  // Removal has to reach both the dictionary in use and the file.
  ASSERT_TRUE(again.RemoveLearnedWords({"Quillan"}, &reason));
  EXPECT_TRUE(again.IsMisspelt("Quillan"));
  EXPECT_EQ(readAll(learnFile), "Sonvera\n");
}

TEST_F(SpellUserFiles, DamagedSettingsGiveTheDefaults) {
  struct Case {
    const char *settings;
    TSpellOptions expected;
  };
  // A value that isn't a number and a dictionary name that is a path both fall back to the
  // defaults. The last row shows that a good file isn't simply replaced by them.
  const Case cases[] = {
      {"[Spelling]\nDictionary=\nIgnoreUpperCase=yes\n", {}},
      {"[Spelling]\nDictionary=../../etc/passwd\n", {}},
      {"garbage without sections", {}},
      {"[Spelling]\nDictionary=en_US\nIgnoreUpperCase=1\n", {"en_US", true}},
  };
  for (const Case &c : cases) {
    ProfileStore::forget(settingsFile);
    writeAll(settingsFile, c.settings);
    TSpellSettings settings;
    settings.Load(settingsFile, learnFile);
    EXPECT_EQ(settings.Options, c.expected) << c.settings;
  }
  // A dictionary that isn't there leaves spelling off.
  ProfileStore::forget(settingsFile);
  // The name itself is well formed, and en_US lies in the folder searched, yet it isn't taken
  // instead.
  writeAll(settingsFile, "[Spelling]\nDictionary=xx_NONE\n");
  EXPECT_FALSE(configure());
  EXPECT_FALSE(checker.Ready());
}

TEST_F(SpellUserFiles, UnreadableLearnedWordsAreNeverWrittenOver) {
  writeAll(learnFile, "Sonvera\nQuillan\n");
  // The file can still be written but not read. A checker that took it for empty could save its
  // one new word over the two old ones.
  QFile::setPermissions(learnFile, QFileDevice::WriteOwner);
  // Root can read the file whatever its permissions, and then there is nothing to test.
  if (QFile(learnFile).open(QIODevice::ReadOnly))
    GTEST_SKIP() << "runs with rights to read anything";
  ProfileStore::forget(settingsFile);
  writeAll(settingsFile, "[Spelling]\nDictionary=en_US\n");
  // Learned words that can't be read don't keep the dictionary from loading. Only adding to them
  // is refused, with a reason.
  ASSERT_TRUE(configure());
  QString reason;
  EXPECT_FALSE(checker.AddWord("Tarnlink", &reason));
  EXPECT_FALSE(reason.isEmpty());
  // Without the right to read, the check below would see no bytes at all.
  QFile::setPermissions(learnFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(readAll(learnFile), "Sonvera\nQuillan\n");
}

// One answer to one stop of the check.
struct Answer {
  enum Kind { Ignore, IgnoreAll, Change, ChangeAll, Add } kind;
  // Used by Change and ChangeAll. The default lets the other answers leave it out.
  const char *to = "";
};

TEST_F(SpellUserFiles, CheckRunsFromTheCaretRoundToWhereItBegan) {
  ASSERT_TRUE(configure());
  const QString text = QStringLiteral("Teh stasion is nxt to teh clok.\rTeh end");
  // The word nxt begins at 15, so the caret is at 16. The check must still take the whole word as
  // its first stop.
  const int caret = int(text.indexOf("nxt")) + 1;  // inside the word
  struct Case {
    const char *name;
    QList<Answer> answers;
    QStringList stops;
    QString result;
  };
  // The stops run to the end of the text, then from its beginning up to nxt, which isn't asked
  // about twice. ChangeAll on teh leaves Teh alone, so Teh is still a stop, while IgnoreAll on Teh
  // also covers the one in the first line. Thesaurus is 6 letters longer than Teh and moves nxt
  // from 15 to 21. The end of the check must move along, or stasion, now at 10 to 17, would reach
  // past it.
  const QList<Case> cases = {
      {"ignore every stop",
       {{Answer::Ignore},
        {Answer::Ignore},
        {Answer::Ignore},
        {Answer::Ignore},
        {Answer::Ignore},
        {Answer::Ignore}},
       {"nxt", "teh", "clok", "Teh", "Teh", "stasion"},
       text},
      {"change, change all, ignore all",
       {{Answer::Change, "next"},
        {Answer::ChangeAll, "the"},
        {Answer::Change, "clock"},
        {Answer::IgnoreAll},
        {Answer::Change, "station"}},
       {"nxt", "teh", "clok", "Teh", "stasion"},
       QStringLiteral("Teh station is next to the clock.\rTeh end")},
      {"a longer word before the start keeps the end in place",
       {{Answer::Ignore},
        {Answer::Ignore},
        {Answer::Ignore},
        {Answer::Ignore},
        {Answer::Change, "Thesaurus"},
        {Answer::Ignore}},
       {"nxt", "teh", "clok", "Teh", "Teh", "stasion"},
       QStringLiteral("Thesaurus stasion is nxt to teh clok.\rTeh end")},
  };
  for (const Case &c : cases) {
    // A checker for each case, so that words ignored or changed throughout in one can't affect the
    // next.
    TchiAddictSpell fresh;
    fresh.SetParser(std::make_unique<AsciiWords>());
    ASSERT_TRUE(fresh.Configure({"/usr/share/hunspell/"}, settingsFile, learnFile));
    RichDocument document;
    document.replaceSelection(text);
    document.setSelection(caret, caret);
    TSpellCheckRun run(fresh, document);
    QStringList stops;
    for (const Answer &a : c.answers) {
      ASSERT_TRUE(run.Next()) << c.name;
      stops << run.Word();
      // The word asked about is also the selection in the document.
      EXPECT_EQ(document.selectedText(), run.Word()) << c.name;
      switch (a.kind) {
        // Nothing to call: the following Next goes on behind the word.
        case Answer::Ignore:
          break;
        case Answer::IgnoreAll:
          run.IgnoreAll();
          break;
        case Answer::Change:
          run.Change(a.to);
          break;
        case Answer::ChangeAll:
          run.ChangeAll(a.to);
          break;
        case Answer::Add:
          run.Add(nullptr);
          break;
      }
    }
    // All answers are used up, so one more stop means that the check ran past its start.
    EXPECT_FALSE(run.Next()) << c.name << " stopped at " << qPrintable(run.Word());
    EXPECT_EQ(stops, c.stops) << c.name;
    EXPECT_EQ(document.text(), c.result) << c.name;
  }
}

TEST_F(SpellUserFiles, CheckDialogAnswersEachWordAndSaysWhenDone) {
  ASSERT_TRUE(configure());
  RichDocument document;
  document.replaceSelection(QStringLiteral("Sonvera plays the stasion clip."));
  document.setSelection(0, 0);
  RichEditView view(&document);
  TSpellCheckDlg dialog(checker, view);
  dialog.Start();
  EXPECT_EQ(dialog.edWord->text(), "Sonvera");
  // Adding also moves on to the next misspelt word, as changing does below.
  dialog.btnAddClick();
  EXPECT_EQ(dialog.edWord->text(), "stasion");
  EXPECT_EQ(dialog.edChangeTo->text(), dialog.lbxSuggestions->item(0)->text());
  // Typed in, because the first suggestion need not be this word.
  dialog.edChangeTo->setText("station");
  dialog.btnChangeClick();
  EXPECT_TRUE(dialog.Done());
  // The dialog is never shown, so isVisible would be false either way. isHidden tells whether the
  // label itself was hidden.
  EXPECT_FALSE(dialog.lbComplete->isHidden());
  EXPECT_FALSE(dialog.btnChange->isEnabled());
  EXPECT_EQ(document.text(), "Sonvera plays the station clip.");
  EXPECT_EQ(readAll(learnFile), "Sonvera\n");
}

TEST_F(SpellUserFiles, SettingsDialogKeepsTheChoices) {
  // A second dictionary beside the system's: a copy under another name. The system's folder is a
  // copy of its own, whatever other dictionaries the machine has.
  ASSERT_TRUE(QDir(dir.path()).mkpath("system"));
  for (const char *file : {"en_US.aff", "en_US.dic"})
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/hunspell/") + file,
                            dir.filePath(QStringLiteral("system/") + file)));
  ASSERT_TRUE(QFile::copy("/usr/share/hunspell/en_US.aff", dir.filePath("en_XX.aff")));
  ASSERT_TRUE(QFile::copy("/usr/share/hunspell/en_US.dic", dir.filePath("en_XX.dic")));
  ASSERT_TRUE(
      checker.Configure({dir.path() + "/", dir.path() + "/system/"}, settingsFile, learnFile));
  QString reason;
  ASSERT_TRUE(checker.AddWord("Sonvera", &reason));
  ASSERT_TRUE(checker.AddWord("Quillan", &reason));
  TSpellSetupDlg dialog(checker);
  QStringList names;
  for (int i = 0; i < dialog.cbxDictionary->count(); ++i)
    names << dialog.cbxDictionary->itemText(i);
  // Both, besides whatever other dictionaries the system has.
  EXPECT_TRUE(names.contains("en_US") && names.contains("en_XX")) << names.join(", ").toStdString();
  // en_XX comes from the folder that is searched first and still stands behind en_US, so the list
  // doesn't follow the order of the folders.
  EXPECT_EQ(names.indexOf("en_XX"), names.indexOf("en_US") + 1);
  EXPECT_EQ(dialog.cbxDictionary->currentText(), "en_US");
  EXPECT_EQ(dialog.lbxLearned->count(), 2);

  dialog.cbxDictionary->setCurrentText("en_XX");
  dialog.ckbIgnoreUpper->setChecked(true);
  // The list keeps the order of learning, so item 1 is Quillan.
  dialog.lbxLearned->item(1)->setSelected(true);
  dialog.btnRemoveWordClick();
  ASSERT_TRUE(dialog.Apply(&reason)) << qPrintable(reason);
  // After Apply the options, the loaded dictionary, the learned words and both files have to
  // agree.
  EXPECT_EQ(checker.Settings().Options, (TSpellOptions{"en_XX", true}));
  EXPECT_TRUE(checker.Ready());
  EXPECT_FALSE(checker.IsMisspelt("Sonvera"));  // learned words follow to the new dictionary
  EXPECT_TRUE(checker.IsMisspelt("Quillan"));
  EXPECT_EQ(readAll(learnFile), "Sonvera\n");
  ProfileStore::forget(settingsFile);
  EXPECT_EQ(ProfileStore::readString(settingsFile, ProfileStore::Flavor::Ansi, "Spelling",
                                     "Dictionary", ""),
            "en_XX");
}

}  // namespace
