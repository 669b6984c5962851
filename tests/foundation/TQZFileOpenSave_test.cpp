/*
 * Checks how a folder that can be written and a free file name are found for files that belong to
 * a media file. The fixture puts fakes in place of the project window and the save dialog, and
 * they record each request and return a prepared answer. The folder is settled first, from the
 * project folder if one is given and otherwise from the media's own; the proposed name is then
 * used in it, or the dialog is asked when that name is taken.
 */
#include "foundation/TQZFileOpenSave.h"

#include "foundation/UpwardServices.h"
#include "support/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Makes an empty file and the folders above it: for /t/m/film.avi the part up to the last slash is
// /t/m. A failed ASSERT leaves only this helper, and the calling test runs on.
void touchDialogFile(const QString &path) {
  QDir().mkpath(path.section('/', 0, -2));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class FakeProjectWindow : public IProjectFolderAsker {
 public:
  // The setter hands back the former asker, which the destructor puts back, so no pointer to this
  // object stays behind after the test.
  FakeProjectWindow() { previous_ = SetProjectFolderAsker(this); }
  ~FakeProjectWindow() override { SetProjectFolderAsker(previous_); }
  QString AskProjectFolder(const QString &mediaFile) override {
    askedFor.append(mediaFile);
    return answer;
  }
  QString answer;
  QStringList askedFor;

 private:
  IProjectFolderAsker *previous_;
};

class FakeSaveDialog : public ISaveNameDialog {
 public:
  FakeSaveDialog() { previous_ = SetSaveNameDialog(this); }
  ~FakeSaveDialog() override { SetSaveNameDialog(previous_); }
  QString AskFileName(const Request &r) override {
    // Recorded before answering, so a test can check what was proposed even when the answer is a
    // cancel.
    requests.append(r);
    return answer;
  }
  // Becomes the proposed middle part when the proposed file name has none.
  QString UserName() override { return "learner"; }
  QString answer;
  QList<Request> requests;

 private:
  ISaveNameDialog *previous_;
};

// Root may write anywhere, so folders that can't be written are folders
// below a plain file, and a file that can't be written is a folder.
class SaveNameTest : public ::testing::Test {
 protected:
  void SetUp() override { touchDialogFile(p("disc")); }
  QString p(const QString &name) const { return dir.path() + '/' + name; }

  QTemporaryDir dir;
  ScriptedMessageBox messages;
  FakeProjectWindow projectWindow;
  FakeSaveDialog saveDialog;
};

// Both ways to a folder, the plain one and the one for a proposed file: a
// folder that can't be written is named to the learner before the project
// window asks for another.
TEST_F(SaveNameTest, WritableFolderIsChosenOrTheLearnerIsAsked) {
  enum Warning { kNone, kMediaFolder, kProjectFolder };
  // A given project folder is not quietly replaced by the media's: in the read-only project row m/
  // could be written, yet the learner is asked. The cancelled row expects an empty folder, which
  // callers must take as nothing chosen.
  struct Row {
    const char *name;
    const char *media;
    const char *project;
    const char *answer;
    const char *folder;
    Warning warning;
    bool asked;
  } rows[] = {
      {"media folder", "m/film.avi", "", "", "m/", kNone, false},
      {"project folder", "m/film.avi", "proj/", "", "proj/", kNone, false},
      {"read-only media", "disc/film.avi", "", "chosen/", "chosen/", kMediaFolder, true},
      {"read-only project", "m/film.avi", "disc/proj/", "chosen/", "chosen/", kProjectFolder, true},
      {"cancelled", "disc/film.avi", "", "", "", kMediaFolder, true},
  };
  // The folder chosen/ is not made here, so the window's answer is taken although this test never
  // created it.
  QDir().mkpath(p("m"));
  QDir().mkpath(p("proj"));
  const std::pair<const char *, std::function<QString(const QString &, const QString &)>> ways[] = {
      {"writable folder", &TQZFileOpenSave::ResolveWritableFolder},
      {"save folder of a new note",
       [](const QString &media, const QString &project) {
         // Cutting the file name also drops the slash, so it is added again: /t/m/film.avi gives
         // /t/m/.
         const QString folder = project.isEmpty() ? media.section('/', 0, -2) + '/' : project;
         return TQZFileOpenSave::ResolveSaveFolder(media, project, folder + "film.note.rtf");
       }},
  };
  for (const auto &[way, resolve] : ways) {
    for (const Row &row : rows) {
      SCOPED_TRACE(std::string(way) + ": " + row.name);
      // A new box for each row, so the message count below starts from zero.
      ScriptedMessageBox shown;
      projectWindow.askedFor.clear();
      // An empty answer must stay an empty string. Through p() it would become the temporary
      // folder itself, which can be written, and the cancelled row would test nothing.
      projectWindow.answer = *row.answer ? p(row.answer) : QString();
      const QString project = *row.project ? p(row.project) : QString();
      EXPECT_EQ(resolve(p(row.media), project), *row.folder ? p(row.folder) : QString());
      // Exactly one question at most, so a cancel is not followed by a second one.
      EXPECT_EQ(projectWindow.askedFor.size(), row.asked ? 1 : 0);
      ASSERT_EQ(shown.shown().size(), row.warning == kNone ? 0 : 1);
      if (row.warning == kProjectFolder) {
        EXPECT_EQ(shown.shown()[0].text,
                  "You do not have the authority to write into this folder : \n \n" + project +
                      "\n \n Please select another folder as your project path.");
      }
      if (row.warning == kMediaFolder) {
        EXPECT_TRUE(shown.shown()[0].text.startsWith("The folder can not be written!\n\n" +
                                                     p(row.media).section('/', 0, -2) + "/\n\n"))
            << shown.shown()[0].text.toStdString();
      }
    }
  }
}

TEST_F(SaveNameTest, ProposedNameIsUsedWithoutDialogWhenFree) {
  touchDialogFile(p("m/film.avi"));
  EXPECT_EQ(TQZFileOpenSave::AskSaveFileName(false, p("m/film.avi"), "", "", "", "calc",
                                             p("m/film.auto.srt"), ""),
            p("m/film.auto.srt"));
  // Touching a file inside it is what creates proj/. The name proposed under disc/ is then moved
  // there with its file name unchanged.
  touchDialogFile(p("proj/x"));
  EXPECT_EQ(TQZFileOpenSave::AskSaveFileName(false, p("disc/film.avi"), "", "", "", "calc",
                                             p("disc/film.auto.srt"), p("proj/")),
            p("proj/film.auto.srt"));
  EXPECT_TRUE(saveDialog.requests.isEmpty());
}

TEST_F(SaveNameTest, DialogProposesTheMiddlePartAndCancelSavesNothing) {
  // The name is now taken in the very folder the proposal moves to, which is what brings up the
  // dialog.
  touchDialogFile(p("proj/film.auto.srt"));
  saveDialog.answer = QString();
  EXPECT_EQ(TQZFileOpenSave::AskSaveFileName(false, p("disc/film.avi"), ".srt", "", "", "calc",
                                             p("disc/film.auto.srt"), p("proj/")),
            "")
      << "cancel never gives the existing file";
  ASSERT_EQ(saveDialog.requests.size(), 1);
  // The request carries film.auto.srt in three parts: prefix "film.", middle "auto" and extension
  // ".srt". Only the middle is left for the learner to change.
  const ISaveNameDialog::Request &r = saveDialog.requests[0];
  EXPECT_EQ(r.folder, p("proj/"));
  EXPECT_EQ(r.middle, "auto");
  EXPECT_EQ(r.prefix, "film.");
  EXPECT_EQ(r.extension, ".srt");
  EXPECT_EQ(r.filterLines, QStringList({"1_film.", "0_.srt"}));

  QDir().mkpath(p("m/film.lrc-rtf"));  // exists and can't be written
  // Here film.lrc-rtf has nothing between the media name and the extension, and no extension is
  // passed in, so it is taken from the proposed file. The dialog's answer comes back as the full
  // path.
  saveDialog.answer = p("m/film.learner.lrc-rtf");
  EXPECT_EQ(TQZFileOpenSave::AskSaveFileName(false, p("m/film.avi"), "", "", "", "",
                                             p("m/film.lrc-rtf"), ""),
            p("m/film.learner.lrc-rtf"));
  EXPECT_EQ(saveDialog.requests.last().middle, "learner") << "empty middle: the learner's name";
  EXPECT_EQ(saveDialog.requests.last().extension, ".lrc-rtf");
}

TEST_F(SaveNameTest, IdxSubNamesStepPastLockedFiles) {
  touchDialogFile(p("m/film.idx"));
  EXPECT_EQ(TQZFileOpenSave::BuildIdxSubSrtName(p("m/film.avi"), "", p("m/film.idx")),
            p("m/film.idxsub.srt"));
  // A folder under the wanted name makes it unusable as a file. The next try adds a second part
  // with a number that starts at 02.
  QDir().mkpath(p("m/film.idxsub.srt"));
  EXPECT_EQ(TQZFileOpenSave::BuildIdxSubSrtName(p("m/film.avi"), "", p("m/film.idx")),
            p("m/film.idxsub.idxsub02.srt"));
  // Numbers are padded to two digits, 2 giving "02". With 02 to 99 blocked as well as the plain
  // name, the search ends with an empty name instead of going on to 100.
  for (int n = 2; n <= 99; ++n)
    QDir().mkpath(p(QString("m/film.idxsub.idxsub%1.srt").arg(n, 2, 10, QChar('0'))));
  EXPECT_EQ(TQZFileOpenSave::BuildIdxSubSrtName(p("m/film.avi"), "", p("m/film.idx")), "");
  EXPECT_EQ(TQZFileOpenSave::BuildIdxSubSrtName(p("disc/film.avi"), "", p("disc/film.idx")), "");
}

}  // namespace
