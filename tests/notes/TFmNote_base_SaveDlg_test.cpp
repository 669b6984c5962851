/*
 * Exercises the note save dialog: how it builds a file name, which files it lists and what it asks
 * before accepting. The fixture fills a temporary folder and scripts the message box, so a test
 * calls setup, clicks and then reads the name, the result or the messages shown. The last test
 * goes through AskNoteSaveName instead, which runs a shared dialog, so its clicks have to be
 * queued before the call.
 */
#include "notes/TFmNote_base_SaveDlg.h"

#include "support/EventPump.h"
#include "support/ScriptedMessageBox.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SaveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names differ in letter case, so a filter that respected case would lose some of them.
    for (const char *name : {"Movie.NOTE.rtf", "movie.x.note.rtf", "other.txt", "MOVIE.srt"}) {
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("x");
    }
    QDir(dir.path()).mkdir("sub");
  }
  // The names the list shows, sorted.
  QStringList listed() {
    QAbstractItemModel *model = dialog.LvShell->model();
    const QModelIndex root = dialog.LvShell->rootIndex();
    // The model fills while events run. The first row may take up to 20 s, and the further 100 ms
    // let the other rows and a changed filter settle.
    PumpUntil([&] { return model->rowCount(root) > 0; }, 20000);
    PumpFor(100);
    QStringList names;
    for (int r = 0; r < model->rowCount(root); ++r)
      names << model->index(r, 0, root).data().toString();
    // Makes the expected lists independent of the order in which the model delivers its rows.
    names.sort(Qt::CaseInsensitive);
    return names;
  }
  void setup(const QString &suffix, const QString &name) {
    // Each line is one filter, a kind and a text joined by an underscore: 1 matches the start of a
    // name, 0 its end. The extra blanks and empty lines must vanish, leaving two filters.
    dialog.Setup(dir.path() + "/", "1_movie.\n 0_.note.rtf \n\n", false, true, suffix, name,
                 "movie.");
  }

  QTemporaryDir dir;
  ScriptedMessageBox messages;
  // Declared last so that it closes before the message script and the folder it lists are gone.
  TFmNote_base_SaveDlg dialog;
};

TEST_F(SaveDialog, FileNameFromItsParts) {
  struct Row {
    const char *name;
    QString suffix, user, expected;
  } rows[] = {
      {"no name: the suffix loses its dot", ".note.rtf", "", "movie.note.rtf"},
      {"a name", ".note.rtf", "learner1", "movie.learner1.note.rtf"},
      {"blanks around the name go", ".note.rtf", "  learner1 ", "movie.learner1.note.rtf"},
      {"no name, a dictation", ".lrc-rtf", "", "movie.lrc-rtf"},
      {"folders in the name stay out of the path", ".note.rtf", "../../etc/x",
       "movie.....etcx.note.rtf"},
  };
  // The name is prefix, user part and suffix: "movie." and "learner1" and ".note.rtf". Without a
  // user part the suffix drops its dot, or two would meet. For "../../etc/x" only the slashes go,
  // so four dots and "etcx" follow the prefix.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    setup(row.suffix, row.user);
    EXPECT_EQ(dialog.FileName(), row.expected);
    EXPECT_EQ(dialog.GetFileName(), dir.path() + "/" + row.expected);
    EXPECT_EQ(dialog.edFname->text(), row.expected);
  }
  setup(".note.rtf", "learner1");
  // The prefix "movie." is 6 characters long, so exactly the user part is selected and typing
  // replaces it.
  EXPECT_EQ(dialog.edFname->selectionStart(), 6);
  EXPECT_EQ(dialog.edFname->selectedText(), "learner1");
  EXPECT_TRUE(dialog.cbshell->isHidden());
}

TEST_F(SaveDialog, FiltersIgnoreCase) {
  setup(".note.rtf", "");
  ASSERT_EQ(dialog.Filters().size(), 2);
  EXPECT_EQ(dialog.Filters()[0].Kind, 1);
  EXPECT_EQ(dialog.Filters()[1].Text, ".note.rtf");
  // The folder "sub" stays listed although it matches neither filter; "other.txt" does not.
  EXPECT_EQ(listed(), (QStringList{"Movie.NOTE.rtf", "MOVIE.srt", "movie.x.note.rtf", "sub"}));
  // Index 1 is the suffix filter, which drops MOVIE.srt.
  dialog.cboShowFilter->setCurrentIndex(1);
  EXPECT_EQ(listed(), (QStringList{"Movie.NOTE.rtf", "movie.x.note.rtf", "sub"}));
  struct Row {
    const char *file;
    TFmNote_base_SaveDlg::Filter filter;
    bool matches;
  } rows[] = {
      {"MOVIE.Note.RTF", {".note.rtf", 0}, true},
      {"movie.note.rtf.bak", {".note.rtf", 0}, false},
      {"Movie.x", {"movie.", 1}, true},
      {"a movie.x", {"movie.", 1}, false},
  };
  for (const Row &row : rows)
    EXPECT_EQ(TFmNote_base_SaveDlg::Matches(row.file, row.filter), row.matches) << row.file;
}

TEST_F(SaveDialog, SavingOverExistingFiles) {
  const QString existing = dir.filePath("movie.x.note.rtf");
  setup(".note.rtf", "x");
  // Cancel keeps the dialog open.
  messages.answer(kIdCancel);
  dialog.btnSaveClick();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // A read-only file is refused at once, without asking whether to overwrite it.
  QFile::setPermissions(existing, QFileDevice::ReadOwner);
  dialog.btnSaveClick();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // One message per click: the refusal came without a second overwrite question, which is also why
  // no answer was scripted for it.
  ASSERT_EQ(messages.shown().size(), 2);
  EXPECT_EQ(messages.shown()[0].text, " overwrite the file? \r\nmovie.x.note.rtf");
  EXPECT_EQ(messages.shown()[0].buttons, kMbYes | kMbCancel);
  EXPECT_EQ(messages.shown()[0].defaultButton, kDefCancel);
  EXPECT_EQ(messages.shown()[1].text, " The file is readonly! \r\nmovie.x.note.rtf");
  // A writable one is taken, and the file is left as it was.
  QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  messages.answer(kIdYes);
  dialog.btnSaveClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "x");
}

TEST_F(SaveDialog, AFolderThatCantBeWritten) {
  // The folder does not exist, so the dialog must report it instead of accepting the name.
  dialog.Setup(dir.filePath("missing/"), "0_.srt", false, true, ".srt", "", "movie.");
  dialog.btnSaveClick();
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(
      messages.shown()[0].text,
      " This folder can not be written! change a folder to save. \r\n" + dir.filePath("missing/"));
}

TEST_F(SaveDialog, AsTheProgramsSaveNameQuestion) {
  ISaveNameDialog::Request request{
      dir.path() + "/", {"1_movie.", "0_.note.rtf"}, ".note.rtf", "me", "movie."};
  // The timer fires only once an event loop runs, which happens inside AskNoteSaveName while its
  // dialog waits.
  QTimer::singleShot(0, [] { CreateNoteSaveDlg()->btnSave->click(); });
  EXPECT_EQ(AskNoteSaveName(request), dir.filePath("movie.me.note.rtf"));
  // The same dialog comes back each time, so the queued click reaches the one that is on screen.
  EXPECT_EQ(CreateNoteSaveDlg(), CreateNoteSaveDlg());
  QTimer::singleShot(0, [] { CreateNoteSaveDlg()->btnCancel->click(); });
  // Cancelling is reported as an empty name.
  EXPECT_EQ(AskNoteSaveName(request), QString());
}

}  // namespace
