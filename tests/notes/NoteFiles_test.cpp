/*
 * Saves, loads and exports notes against real files in a temporary folder, with scripted answers
 * in place of the save-name dialog. The fixture creates a media file called movie.avi, from which
 * default note and export names are built, and a note manager beside it. Tests then fill the pane,
 * call the manager, and look at the file bytes, the file name it holds, the project record and the
 * messages shown. Failing operations are checked for what they leave untouched as much as for
 * their result.
 */
#include "NotePaneRig.h"
#include "foundation/RichEditFiles.h"
#include "notes/NoteTexts.h"
#include "notes/TNotePlayer.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "playback/player/Tmp_base.h"
#include "support/FileSizeLimit.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so this alone does not tell a missing file from an
// empty one.
QByteArray readBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper, not from the test that called it: the failure is recorded
// but the test goes on.
void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Reads UTF-16 little endian text and insists on its byte order mark FF FE; without it the result
// is empty and the caller's comparison fails. The mark's 2 bytes are skipped and the rest halved
// to a count of characters, so 10 bytes give 4.
QString readWide(const QString &path) {
  const QByteArray bytes = readBytes(path);
  if (!bytes.startsWith("\xFF\xFE")) return {};
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                            (bytes.size() - 2) / 2);
}

// The options' learner name as the save-name dialog gives it.
struct LearnerName : ScriptedSaveName {
  QString UserName() override { return name; }
  QString name;
};

class NoteFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The base name "movie" is what the expected file names in the tests below begin with.
    world.media.media = world.dir.filePath("movie.avi");
    writeBytes(world.media.media, "media");
    note = world.Make<TRhNotSubMgr_Note>();
  }
  QString path(const char *name) const { return world.dir.path() + "/" + name; }

  NoteWorld world;
  LearnerName names;
  std::unique_ptr<TRhNotSubMgr_Note> note;
};

TEST_F(NoteFiles, DefaultFileName) {
  // The row with folders shows that slashes are dropped but dots stay: "../up/x" becomes "..upx",
  // and joined behind "movie." that gives three dots in a row.
  struct Row {
    const char *name;
    QString fileName, user, extension, expected;
  } rows[] = {
      {"no learner name", "", "", ".note.rtf", "movie.note.rtf"},
      {"a learner name", "", "learner1", ".note.rtf", "movie.learner1.note.rtf"},
      {"the dictation", "", "learner1", ".lrc-rtf", "movie.learner1.lrc-rtf"},
      {"a name with folders stays in the folder", "", "../up/x", ".note.rtf",
       "movie...upx.note.rtf"},
      {"a note with a file keeps it", "/n/old.note.rtf", "learner1", ".srt", "/n/old.note.rtf"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    note->FileName = row.fileName;
    names.name = row.user;
    // path("") ends in a slash, so a bare name can be appended to it; a row that starts with a
    // slash is already a full path.
    const QString expected = row.expected.startsWith('/') ? row.expected : path("") + row.expected;
    EXPECT_EQ(note->DefaultFileName(row.extension), expected);
  }
}

TEST_F(NoteFiles, SavingWhileThePlayerIsLockedForClosing) {
  Tmp_base facade;
  TNotePlayer player(facade);
  // The player is a local object, so the previous one is put back before this test ends. The check
  // in between is an EXPECT, which does not return early and skip that step.
  INotePlayer *previous = SetNotePlayer(&player);
  facade.SetLocked(true);
  NoteWorld::Fill(*note, "[0:01.00] my words");
  note->Editor()->setModified(true);
  EXPECT_TRUE(note->SaveFile());
  SetNotePlayer(previous);
  EXPECT_EQ(note->FileName, path("movie.note.rtf"));
  EXPECT_FALSE(note->Editor()->isModified());
  EXPECT_EQ(world.host.project.Record.NoteFile, note->FileName);
  TTntRichEdit_Rx back;
  // Read back through a second edit, which proves that the file holds the words and not merely
  // that the pane does.
  ASSERT_TRUE(RichEditLoadFromFile(back, note->FileName));
  EXPECT_EQ(NoteText(back), "[0:01.00] my words");
}

TEST_F(NoteFiles, AFailedWriteKeepsTheOldNoteAndThePane) {
  const QString file = path("movie.note.rtf");
  NoteWorld::Fill(*note, "old words");
  note->Editor()->setModified(true);
  ASSERT_TRUE(note->SaveFile());
  const QByteArray old = readBytes(file);
  // The new text is longer than the limit set below, so this save cannot complete, while the short
  // one before it could.
  NoteWorld::Fill(*note, "[0:01.00] " + QString(4000, u'w'));
  note->Editor()->setModified(true);
  // A marker value: the failed save must leave the project's record as it was, not point it at a
  // file again.
  world.host.project.Record.NoteFile = "kept";
  {
    // The limit holds until the end of this block, so the reads that follow are made without it.
    const FileSizeLimit limit(1000);
    EXPECT_FALSE(note->SaveFile());
    // Opening another note first saves this one: it stops, losing nothing.
    EXPECT_FALSE(note->LoadFile(path("other.note.rtf")));
  }
  EXPECT_EQ(readBytes(file), old);
  EXPECT_TRUE(note->Editor()->isModified());
  EXPECT_EQ(note->FileName, file);
  EXPECT_EQ(world.host.project.Record.NoteFile, "kept");
  EXPECT_TRUE(NoteText(*note->Editor()).endsWith("www"));
  ASSERT_FALSE(world.messages.shown().isEmpty());
  EXPECT_TRUE(world.messages.shown().last().text.startsWith("Can't save " + file));
}

TEST_F(NoteFiles, LoadingNotesFromOtherEditors) {
  writeBytes(path("plain.txt"), "[0:02.00] plain text note\r\n[0:01.00] earlier");
  ASSERT_TRUE(note->LoadFile(path("plain.txt")));
  // The table is ordered by time although the tag for 2 seconds comes first in the text.
  EXPECT_EQ(note->Engine()->Times, (QList<qint32>{1000, 2000}));
  EXPECT_FALSE(note->Editor()->isModified());
  EXPECT_TRUE(world.host.view.calls.contains("loading"));
  EXPECT_EQ(world.host.view.calls.last(), "loaded");
  EXPECT_FALSE(world.host.view.loading);
  EXPECT_EQ(world.host.project.Record.NoteFile, path("plain.txt"));
  // Damaged: a missing file leaves an empty pane that is not saved over it.
  QString error;
  // The pane still held plain.txt before this call; a failed load must clear both its name and its
  // links, or a later save could go to the wrong file.
  EXPECT_FALSE(note->LoadFile(path("missing.note.rtf"), &error));
  EXPECT_TRUE(note->FileName.isEmpty());
  EXPECT_EQ(note->Engine()->GetLinkCount(), 0);
}

// A binary or damaged file is no note: the pane stays empty and is not saved
// over it, and the load fails so that the window says the note may be broken.
TEST_F(NoteFiles, ABinaryOrDamagedNoteIsRefused) {
  // The length is given because the literal contains zero bytes; as a plain C string it would end
  // after the first 8.
  QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // Since 7 and 256 share no factor, 256 steps go through every byte value once, so 600 bytes
  // contain them all.
  for (int i = 0; i < 600; ++i) binary += char(i * 7 % 256);
  QByteArray zeroed("{\\rtf1\\ansi [0:01.00] first line\\par ");
  // The zeros stand between two readable links, so looking at the start or the end of the file
  // alone would not reveal the damage.
  zeroed += QByteArray(300, '\0');
  zeroed += "[0:02.00] second line\\par }";
  const struct Row {
    const char *name;
    QByteArray bytes;
  } rows[] = {{"a picture named as a note", binary}, {"a note with a run of zeros", zeroed}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(path("broken.note.rtf"), row.bytes);
    EXPECT_FALSE(note->LoadFile(path("broken.note.rtf")));
    EXPECT_TRUE(note->FileName.isEmpty());
    EXPECT_TRUE(NoteText(*note->Editor()).isEmpty());
    // A refused file must stay byte for byte as it was.
    EXPECT_EQ(readBytes(path("broken.note.rtf")), row.bytes);
  }
  // Text from another editor is a note all the same.
  writeBytes(path("plain.txt"), "caf\xc3\xa9 \t tab\r\nline");
  EXPECT_TRUE(note->LoadFile(path("plain.txt")));
}

// Saving a read-only note says so before the save dialog asks for another name.
TEST_F(NoteFiles, SavingAReadOnlyNoteSaysSoFirst) {
  writeBytes(path("movie.note.rtf"), "[0:01.00] kept");
  ASSERT_TRUE(note->LoadFile(path("movie.note.rtf")));
  QFile::setPermissions(path("movie.note.rtf"), QFileDevice::ReadOwner);
  // Typing after the permission change gives the note something to save while its own file cannot
  // be written.
  note->Editor()->replaceSelection("more ");
  names.answers << path("movie.other.note.rtf");
  EXPECT_TRUE(note->SaveFile());
  ASSERT_FALSE(world.messages.shown().isEmpty());
  // The first message is compared, not the last, because the notice has to come before the
  // dialog's question.
  EXPECT_EQ(world.messages.shown().first().text, " The file is readonly! \r\nmovie.note.rtf");
  EXPECT_EQ(names.requests.size(), 1);
  EXPECT_EQ(note->FileName, path("movie.other.note.rtf"));
  EXPECT_EQ(readBytes(path("movie.note.rtf")), "[0:01.00] kept");
}

TEST_F(NoteFiles, TheMediasNoteIsFoundAndQuillanNotesConverted) {
  writeBytes(path("movie.note.rtf"), "{\\rtf1 [0:03.00] found}");
  // An empty path asks for the note that belongs to the media, found here by its default name.
  ASSERT_TRUE(note->LoadFile(QString()));
  EXPECT_EQ(note->FileName, path("movie.note.rtf"));
  // A Quillan note without marks loads as it is, without a word.
  writeBytes(path("plain.rtf"), "{\\rtf1 no marks here}");
  ASSERT_TRUE(note->LoadFile(path("plain.rtf")));
  EXPECT_EQ(note->FileName, path("plain.rtf"));
  EXPECT_TRUE(world.messages.shown().isEmpty());
  // With marks it is converted under the next free name and that is loaded.
  writeBytes(path("q.rtf"), "{\\rtf1 a[\\v news:/s/00:05.0 ]b}");
  // The same file is loaded twice: the first conversion takes the plain name, so the second has to
  // move on to _2 and the name asked for after the loop is _3.
  for (const char *expected : {"movie.quillan.note.rtf", "movie.quillan_2.note.rtf"}) {
    SCOPED_TRACE(expected);
    ASSERT_TRUE(note->LoadFile(path("q.rtf")));
    EXPECT_EQ(note->FileName, path(expected));
    // The hidden mark's 00:05.0 becomes a tag at 5000 ms.
    EXPECT_EQ(note->Engine()->Times, QList<qint32>{5000});
    EXPECT_EQ(world.messages.shown().last().text,
              "The original .rtf file is quillan format and has been transformed  to a new "
              "file.\r\n original : " +
                  path("q.rtf") + "\r\n      new : " + path(expected));
  }
  EXPECT_EQ(BuildQuillanNoteName(path(""), "movie"), path("movie.quillan_3.note.rtf"));
}

TEST_F(NoteFiles, ExportOfTheLinksAsSrt) {
  // 1.50 links keep an end of their own; tags out of time order.
  TRhNoteMgr old(&world.host);
  old.Init();
  NoteWorld::Fill(old,
                  "[00:04][<00:00:04,000 --> 00:00:09,000>] second\n  two lines \n\n"
                  "[00:01][<00:00:01,000 --> 00:00:03,000>] \n first\n"
                  "[00:06][<00:00:06,000 --> 00:00:00,000>] third\n"
                  "[00:07][<damaged>] not a link");
  // Links are written in time order, not text order. The one at 4 s asks to end at 9 s but is cut
  // to 5,999, 1 ms before the next at 6 s; the one at 1 s keeps its end of 3 s. The third has an
  // end of zero and gets 10 seconds, 6 to 16. The damaged link is no link and stays as text of the
  // third.
  ASSERT_TRUE(old.ExportLinksAsSrt(path("links.srt")));
  EXPECT_EQ(readWide(path("links.srt")).toStdString(),
            "1\r\n00:00:01,000 --> 00:00:03,000\r\nfirst\r\n\r\n"
            "2\r\n00:00:04,000 --> 00:00:05,999\r\nsecond\r\ntwo lines\r\n\r\n"
            "3\r\n00:00:06,000 --> 00:00:16,000\r\nthird\r\n[00:07][<damaged>] not a link\r\n\r\n");
  // Tags end 1 ms before the next; a never-saved note goes beside the media.
  NoteWorld::Fill(*note, "[0:01.00] a\n[0:02.50] b");
  // The first tag ends at 2500 - 1 = 2499 ms; the last has no successor and runs 10 seconds, to
  // 12500.
  ASSERT_TRUE(note->ExportTimeMarks(QString()));
  EXPECT_EQ(readWide(path("movie.srt")).toStdString(),
            "1\r\n00:00:01,000 --> 00:00:02,499\r\na\r\n\r\n"
            "2\r\n00:00:02,500 --> 00:00:12,500\r\nb\r\n\r\n");
}

// The export's own name may be taken (the lesson's subtitle beside the media,
// an earlier export beside the note): that file is replaced only when the
// learner picks it again in the save dialog; cancelling writes nothing.
TEST_F(NoteFiles, ExportNeverReplacesAFileUnasked) {
  const QByteArray subtitle = "1\r\n00:00:01,000 --> 00:00:02,000\r\nthe lesson's own line\r\n";
  struct Row {
    const char *name;
    QString noteFile, taken;
  } rows[] = {
      {"a note never saved, the lesson's subtitle", "", path("movie.srt")},
      {"a saved note, its earlier export", path("mine.note.rtf"), path("mine.note.srt")},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(row.taken, subtitle);
    note->FileName = row.noteFile;
    NoteWorld::Fill(*note, "[0:01.00] a\n[0:02.50] b");
    // Requests pile up over the rows, so the count is taken before the export and compared as a
    // difference.
    const qsizetype asked = names.requests.size();
    // No answer is scripted yet, which the dialog treats as cancelled, so the export fails and the
    // taken file keeps its bytes.
    EXPECT_FALSE(note->ExportTimeMarks(QString())) << "cancelled";
    EXPECT_EQ(names.requests.size(), asked + 1);
    EXPECT_EQ(readBytes(row.taken), subtitle);
    names.answers = {path("marks.srt")};
    ASSERT_TRUE(note->ExportTimeMarks(QString()));
    EXPECT_EQ(readBytes(row.taken), subtitle);
    EXPECT_TRUE(readWide(path("marks.srt")).startsWith("1\r\n00:00:01,000 --> 00:00:02,499\r\na"));
    // Removed so that the next row can be given the same name without finding a file there.
    QFile::remove(path("marks.srt"));
  }
}

TEST_F(NoteFiles, ExportWithoutLinksWritesNothing) {
  NoteWorld::Fill(*note, "no tags at all");
  EXPECT_FALSE(note->ExportLinksAsSrt(path("none.srt")));
  EXPECT_FALSE(QFile::exists(path("none.srt")));
  // Exactly one message is expected, so the missing links are reported once and no further error
  // follows.
  ASSERT_EQ(world.messages.shown().size(), 1);
  EXPECT_EQ(world.messages.shown()[0].text,
            "No time Mark! You have to add  at least 1 time mark  for this function to work.");
}

}  // namespace
