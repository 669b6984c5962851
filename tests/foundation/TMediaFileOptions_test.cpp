/*
 * Checks how the options of one media file become a section of an ini file and return from it.
 * Names of companion files are shortened against the media file and the project folder on the way
 * out and expanded against the same two on the way in, so a record is only readable with its media
 * file known. The other tests feed in short or unreadable number lists and check which fields a
 * reset or a copy leaves alone.
 */
#include "foundation/TMediaFileOptions.h"

#include "foundation/TUnicIniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The media path without its extension, here /a/film, is cut from the front of a companion name,
// so /a/film.en.srt leaves .en.srt. The same base name in the project folder becomes $. The rest
// must begin with a dot: /a/filmclip.srt also starts with /a/film but is stored whole.
TEST(MediaFileOptionsTest, CompanionNamesAreStoredRelativeToTheMedia) {
  struct Row {
    const char *name;
    const char *projectDir;
    const char *file;
    const char *stored;
  } rows[] = {
      {"beside the media", "", "/a/film.en.srt", ".en.srt"},
      {"in the project folder", "/proj/", "/proj/film.srt", "$.srt"},
      {"beside wins over project", "/proj/", "/a/film.srt", ".srt"},
      {"unrelated folder", "/proj/", "/x/film.srt", "/x/film.srt"},
      {"other media name", "", "/a/filmclip.srt", "/a/filmclip.srt"},
      {"other case is a different file", "", "/a/Film.en.srt", "/a/Film.en.srt"},
      {"empty", "", "", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TMediaFileOptions o;
    o.MediaFile = "/a/film.avi";
    o.ProjectDir = row.projectDir;
    EXPECT_EQ(StoredFileName(o, row.file), row.stored);
    EXPECT_EQ(ExpandStoredFileName(o, row.stored), row.file);
  }
  // The same stored name follows the media to another folder, because expansion uses the current
  // MediaFile.
  TMediaFileOptions moved;
  moved.MediaFile = "/b/film.avi";
  EXPECT_EQ(ExpandStoredFileName(moved, ".en.srt"), "/b/film.en.srt");
}

class RecordIniTest : public ::testing::Test {
 protected:
  // Must stay above ini, whose initializer needs the folder's path; in reverse order the ini
  // object is also destroyed before the folder goes.
  QTemporaryDir dir;
  TUnicIniFile ini{dir.path() + "/rec.ini"};
};

TEST_F(RecordIniTest, WritesTheKeysInOrderAndReadsThemBack) {
  TMediaFileOptions o;
  o.MediaFile = "/a/film.avi";
  o.ProjectDir = "/proj/";
  o.MainSubFile = "/a/film.en.srt";
  o.AuxSub1File = "/proj/film.chs.srt";
  o.NoteFile = "/n/notes.rtf";
  o.LayoutAction = "actLayout2";
  o.PaneSizes = {1, 2, 3, 4, 5, 6};
  o.SubBarUnderFilm = true;
  o.ShowCaptions = false;
  o.BottomPanelHeight = 90;
  o.LastPositionMs = 61000;
  o.WaveAmplitude = 3;
  o.CompareSourceKind = 1;
  o.AudioStream = 2;
  o.AudioChannel = 1;
  o.CpfFile = "/a/film.cpf";
  WriteMediaFileOptions(ini, "7", o);
  QStringList lines;
  ini.ReadSectionValues("7", lines);
  // The first LO item is the opposite of SubBarUnderFilm: true is written as 0. Mpp begins with
  // the position, and its fourth item is the audio stream, 2.
  EXPECT_EQ(lines, QStringList({"stMF=.en.srt", "stX1F=$.chs.srt", "stX2F=", "NoteF=/n/notes.rtf",
                                "LOActNm=actLayout2", "AB=1,2,3,4,5,6", "LO=0,1,1,90",
                                "COF=", "CPF=.cpf", "pjpath=/proj/", "Mpp=61000,3,1,2,1"}));

  // Only the media file is set here. The project folder has to come from pjpath before $.chs.srt
  // can be expanded to /proj/film.chs.srt.
  TMediaFileOptions back;
  back.MediaFile = o.MediaFile;
  ReadMediaFileOptions(ini, "7", back);
  EXPECT_TRUE(back.Found);
  EXPECT_EQ(back.MainSubFile, o.MainSubFile);
  EXPECT_EQ(back.AuxSub1File, o.AuxSub1File);
  EXPECT_EQ(back.NoteFile, o.NoteFile);
  EXPECT_EQ(back.CpfFile, o.CpfFile);
  EXPECT_EQ(back.PaneSizes, o.PaneSizes);
  EXPECT_EQ(back.ShowCaptions, false);
  EXPECT_EQ(back.SubBarUnderFilm, true);
  EXPECT_EQ(back.BottomPanelHeight, 90);
  EXPECT_EQ(back.LastPositionMs, 61000);
  EXPECT_EQ(back.AudioChannel, 1);

  // The section still holds pjpath=/proj/ from the first write, so writing must get rid of the old
  // value instead of skipping an empty folder.
  o.ProjectDir.clear();
  WriteMediaFileOptions(ini, "7", o);
  EXPECT_EQ(ini.ReadString("7", "pjpath", "-"), "-") << "a cleared project folder stays cleared";
}

TEST_F(RecordIniTest, ShortAndDamagedItemsNeverFail) {
  // Missing items and unreadable ones end differently: with LO "0,1" the height is 0, while "abc"
  // in its place gives 110. Likewise an empty Mpp gives position 0, but "x" gives -1.
  struct Row {
    const char *name;
    const char *lo;
    const char *mpp;
    bool underFilm;
    int height;
    int position;
    int stream;
  } rows[] = {
      {"two LO items", "0,1", "", true, 0, 0, 0},
      {"damaged numbers take defaults", "1,1,0,abc", "x,5,1,zz,0", false, 110, -1, -1},
      {"all given", "1,1,0,77", "100,5,1,3,0", false, 77, 100, 3},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ini.EraseSection("r");
    ini.WriteString("r", "LO", row.lo);
    ini.WriteString("r", "Mpp", row.mpp);
    TMediaFileOptions o;
    o.MediaFile = "/a/film.avi";
    ReadMediaFileOptions(ini, "r", o);
    EXPECT_TRUE(o.Found);
    EXPECT_EQ(o.SubBarUnderFilm, row.underFilm);
    EXPECT_EQ(o.BottomPanelHeight, row.height);
    EXPECT_EQ(o.LastPositionMs, row.position);
    EXPECT_EQ(o.AudioStream, row.stream);
  }
}

TEST(MediaFileOptionsTest, ResetAndCopyKeepTheirFields) {
  TMediaFileOptions o;
  o.DiscId = "d";
  o.MediaFile = "/a/m.avi";
  o.ProjectDir = "/p/";
  o.NoteFile = "/n.rtf";
  o.LayoutAction = "act";
  o.MainSubFile = "/s.srt";
  o.LastPositionMs = 5;
  o.Found = true;

  TMediaFileOptions copy;
  // Set beforehand so that a note file left alone can be told from one that was cleared or
  // overwritten.
  copy.NoteFile = "/mine.rtf";
  CopyMediaFileOptions(o, copy);
  EXPECT_EQ(copy.MainSubFile, "/s.srt");
  EXPECT_EQ(copy.LastPositionMs, 5);
  EXPECT_EQ(copy.NoteFile, "/mine.rtf");
  EXPECT_TRUE(copy.DiscId.isEmpty() && copy.MediaFile.isEmpty() && copy.ProjectDir.isEmpty());
  EXPECT_TRUE(copy.LayoutAction.isEmpty());

  ResetMediaFileOptions(o);
  EXPECT_EQ(o.NoteFile, "/n.rtf");
  EXPECT_EQ(o.LayoutAction, "act");
  EXPECT_TRUE(o.DiscId.isEmpty() && o.MediaFile.isEmpty() && o.MainSubFile.isEmpty());
  // A reset position is -1, which differs from 0, the start of the film.
  EXPECT_EQ(o.LastPositionMs, -1);
  EXPECT_FALSE(o.Found);
}

}  // namespace
