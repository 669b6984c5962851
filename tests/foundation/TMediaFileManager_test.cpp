/*
 * Lays out small file trees in a temporary folder and checks which subtitle, note, index and
 * waveform files are found for a media file, and how discs and file kinds are told apart. p()
 * makes a short path whole for a lookup and rel() cuts the answer back for comparison. Tables that
 * create files run many rows in one fixture, so they clear the folders between rows. State shared
 * beyond a test, the suffix lists and the current media, is put back after use.
 */
#include "foundation/TMediaFileManager.h"

#include "foundation/MediaFileKinds.h"
#include "foundation/TSubtitleSuffixLists.h"
#include "foundation/UpwardServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Makes the folder from the part before the last slash and truncates a file that already exists. A
// failed ASSERT leaves this function alone, not the calling test.
void touchMediaFile(const QString &path, const QByteArray &bytes = {}) {
  QDir().mkpath(path.section('/', 0, -2));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Registers itself as the current media while it lives and puts the earlier one back at its end.
// Two of them have to end in the reverse order of their making, or one already gone would be
// registered again.
class FakeCurrentMedia : public ICurrentMedia {
 public:
  FakeCurrentMedia(QString media, QString project) : media_(media), project_(project) {
    previous_ = SetCurrentMedia(this);
  }
  ~FakeCurrentMedia() override { SetCurrentMedia(previous_); }
  QString CurrentMediaFile() override { return media_; }
  QString CurrentProjectDir() override { return project_; }
  bool MediaHasVideo() override { return false; }

 private:
  QString media_, project_;
  ICurrentMedia *previous_;
};

class CompanionFilesTest : public ::testing::Test {
 protected:
  QString p(const QString &name) const { return dir.path() + '/' + name; }
  void files(const QStringList &names) {
    for (const QString &name : names) touchMediaFile(p(name));
  }
  // Drops the folder and its slash: with "/tmp/ab", 7 long, mid(8) turns "/tmp/ab/m/film.srt" into
  // "m/film.srt".
  QString rel(const QString &path) const {
    return path.isEmpty() ? QString() : path.mid(dir.path().size() + 1);
  }

  QTemporaryDir dir;
  TMediaFileManager manager{QList<TMediaFileManager::CdDrive>{}};
};

TEST_F(CompanionFilesTest, SubtitlesAreChosenByTheSuffixLists) {
  // A suffix right after the media's name wins over one with more in between, so film.en.srt comes
  // first and film.x.en.srt fills the second place. film.avi itself is never created here: its
  // name is enough for the search.
  struct Row {
    const char *name;
    QStringList files;
    const char *primary;
    const char *secondary;
  } rows[] = {
      {"english and chinese",
       {"m/film.en.srt", "m/film.chs.srt"},
       "m/film.en.srt",
       "m/film.chs.srt"},
      {"only srt", {"m/film.srt"}, "m/film.srt", ""},
      {"srt and another srt", {"m/film.srt", "m/film.x.srt"}, "m/film.srt", "m/film.x.srt"},
      {"two lrc", {"m/film.lrc", "m/film.b.lrc"}, "m/film.lrc", "m/film.b.lrc"},
      {"exact beats loose",
       {"m/film.x.en.srt", "m/film.en.srt"},
       "m/film.en.srt",
       "m/film.x.en.srt"},
      {"loose match",
       {"m/film.part1.eng.srt", "m/film.big5.srt"},
       "m/film.part1.eng.srt",
       "m/film.big5.srt"},
      {"not related without the dot", {"m/filmclip.srt"}, "", ""},
      {"other case found", {"m/Film.EN.srt", "m/FILM.chs.SRT"}, "m/Film.EN.srt", "m/FILM.chs.SRT"},
      {"exact spelling wins", {"m/FILM.EN.SRT", "m/film.en.srt"}, "m/film.en.srt", "m/FILM.EN.SRT"},
      {"srt found, lrc not used", {"m/film.en.srt", "m/film.lrc"}, "m/film.en.srt", ""},
      {"hidden and folders ignored", {"m/.film.en.srt", "m/film.en.srt/x"}, "", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QDir(p("m")).removeRecursively();
    files(row.files);
    const auto [primary, secondary] = manager.FindSubtitleFiles(p("m/film.avi"), {});
    EXPECT_EQ(rel(primary), row.primary);
    EXPECT_EQ(rel(secondary), row.secondary);
  }
}

TEST_F(CompanionFilesTest, ProjectFolderIsSearchedFirst) {
  files({"m/film.en.srt", "m/film.note.rtf", "m/film.idx", "m/film.sub", "proj/film.chs.srt"});
  auto found = manager.FindSubtitleFiles(p("m/film.avi"), p("proj/"));
  // The English file beside the media isn't used although the project folder has none: a subtitle
  // found there ends the search. Note and index are looked up on their own and still come from m.
  EXPECT_EQ(rel(found.first), "");
  EXPECT_EQ(rel(found.second), "proj/film.chs.srt");
  EXPECT_EQ(rel(manager.FindNoteFile(p("m/film.avi"), p("proj/"))), "m/film.note.rtf");
  EXPECT_EQ(rel(manager.FindIdxFile(p("m/film.avi"), p("proj/"))), "m/film.idx");

  found = manager.FindSubtitleFiles(p("m/film.avi"), p("empty/"));
  EXPECT_EQ(rel(found.first), "m/film.en.srt");
}

TEST_F(CompanionFilesTest, NotesIndexAndWaveformFiles) {
  // An idx counts when a sub of the same name, upper or lower case alike, lies beside it: film.idx
  // takes film.SUB, but next to film.en.sub it loses to film.en.idx. A note with a listed suffix,
  // even a loose one, goes before plain film.rtf.
  struct Row {
    const char *name;
    QStringList files;
    const char *note;
    const char *idx;
    const char *wave;
  } rows[] = {
      {"note list order", {"m/film.outline.rtf", "m/film.note.rtf"}, "m/film.note.rtf", "", ""},
      {"loose note", {"m/film.my.outline.rtf", "m/film.rtf"}, "m/film.my.outline.rtf", "", ""},
      {"plain rtf", {"m/film.rtf"}, "m/film.rtf", "", ""},
      {"idx needs its sub", {"m/film.idx"}, "", "", ""},
      {"idx with sub", {"m/film.idx", "m/film.SUB"}, "", "m/film.idx", ""},
      {"other idx with sub",
       {"m/film.en.idx", "m/film.en.sub", "m/film.idx"},
       "",
       "m/film.en.idx",
       ""},
      {"waveform beside", {"m/film.wform"}, "", "", "m/film.wform"},
      {"waveform in project", {"m/film.wForm", "proj/film.wForm"}, "", "", "proj/film.wForm"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QDir(p("m")).removeRecursively();
    QDir(p("proj")).removeRecursively();
    files(row.files);
    EXPECT_EQ(rel(manager.FindNoteFile(p("m/film.avi"), {})), row.note);
    EXPECT_EQ(rel(manager.FindIdxFile(p("m/film.avi"), {})), row.idx);
    EXPECT_EQ(rel(FindWaveformCacheFile(p("m/film.avi"), p("proj/"))), row.wave);
  }
}

TEST_F(CompanionFilesTest, EditedSuffixListsChangeTheSearchAtOnce) {
  files({"m/film.de.srt", "m/film.en.srt"});
  TSubtitleSuffixLists &lists = TSubtitleSuffixLists::Shared();
  // A copy, while lists refers to the shared object itself. It is written back right after the
  // search, so later tests see the usual lists. Prepending puts .de.srt ahead of .en.srt.
  const TSubtitleSuffixLists saved = lists;
  lists.lbSrtEng.prepend(".de.srt");
  const auto found = manager.FindSubtitleFiles(p("m/film.avi"), {});
  lists = saved;
  EXPECT_EQ(rel(found.first), "m/film.de.srt");
}

// A waveform written before its media last changed was made from the
// recording the lesson had before it was replaced: it is passed over, as none,
// so that a new one is made. A media whose time is unknown keeps it.
TEST_F(CompanionFilesTest, AWaveformOlderThanItsMediaIsPassedOver) {
  const QDateTime mediaTime(QDate(2026, 3, 1), QTime(12, 0));
  // Marks a waveform that isn't made. Zero and negative ages are real values in the table, so
  // neither could serve; place() is never called with this one, which can't be negated.
  constexpr int kNone = std::numeric_limits<int>::min();
  struct Row {
    const char *name;
    bool media;
    int projectAgeS;  // the project folder's waveform, seconds before the media
    int besideAgeS;   // the one beside the media
    const char *wave;
  } rows[] = {
      {"made after the media", true, kNone, -60, "m/film.wForm"},
      {"made in the media's second", true, kNone, 0, "m/film.wForm"},
      {"made before the media", true, kNone, 1, ""},
      {"stale in the project, made beside", true, 3600, -1, "m/film.wForm"},
      {"made in the project, stale beside", true, -1, 3600, "proj/film.wForm"},
      {"both stale", true, 60, 60, ""},
      {"no media to compare", false, kNone, 60, "m/film.wForm"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QDir(p("m")).removeRecursively();
    QDir(p("proj")).removeRecursively();
    QDir().mkpath(p("proj"));
    // A positive age puts the file before the media's noon, a negative one after it: 60 gives
    // 11:59:00, -1 gives 12:00:01. setFileTime needs an open file, hence the second open after
    // files() has made it.
    const auto place = [&](const QString &name, int ageS) {
      files({name});
      QFile file(p(name));
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(mediaTime.addSecs(-ageS), QFileDevice::FileModificationTime));
    };
    if (row.media) place("m/film.avi", 0);
    if (row.projectAgeS != kNone) place("proj/film.wForm", row.projectAgeS);
    if (row.besideAgeS != kNone) place("m/film.wForm", row.besideAgeS);
    EXPECT_EQ(rel(FindWaveformCacheFile(p("m/film.avi"), p("proj/"))), row.wave);
  }
}

TEST_F(CompanionFilesTest, StoredNamesExpandBack) {
  // The media's path without its extension, /b/film, is cut off, so /b/film.en.srt is stored as
  // .en.srt; the marker text makes expansion start from the project folder instead. Film.en.srt
  // stays whole because .en.srt would expand to film.en.srt.
  struct Row {
    const char *name;
    const char *file;
    const char *stored;
  } rows[] = {
      {"beside the media", "/b/film.en.srt", ".en.srt"},
      {"in the project folder", "/proj/film.srt", ".srt    ( in Project path )"},
      {"elsewhere", "/c/x/y.srt", "/c/x/y.srt"},
      {"other case stays whole", "/b/Film.en.srt", "/b/Film.en.srt"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GetRelatedSuffix("/b/film.avi", "/proj/", row.file), row.stored);
    EXPECT_EQ(ExpandRelatedPath("/b/film.avi", "/proj/", row.stored), row.file);
  }
}

TEST_F(CompanionFilesTest, RelatedListsAreSortedWithoutDuplicates) {
  files({"m/film.b.srt", "m/film.A.lrc", "m/film.note.rtf", "m/film.x.txt", "proj/film.c.srt"});
  QStringList list{"kept"};
  // film.b.srt is both passed in and found on disk, yet listed once; the entry already in the list
  // stays first. The true here goes with short stored names, the false below with whole paths.
  manager.ListRelatedSubtitleFiles(p("m/film.avi"), p("proj/"), true, list, p("m/film.b.srt"),
                                   "/other/z.srt", {});
  EXPECT_EQ(list, QStringList({"kept", "/other/z.srt", ".A.lrc", ".b.srt",
                               ".c.srt    ( in Project path )"}));
  QStringList notes;
  manager.ListRelatedNoteFiles(p("m/film.avi"), {}, false, notes, {});
  EXPECT_EQ(notes, QStringList({p("m/film.note.rtf")}));
  EXPECT_TRUE(manager.HasFilesOfKind(TMediaFileManager::RelatedKind::Note, p("m/film.avi"), {}));
  EXPECT_FALSE(manager.HasFilesOfKind(TMediaFileManager::RelatedKind::Note, p("m/clip.avi"), {}));
}

TEST_F(CompanionFilesTest, OpenMediaLookups) {
  files({"m/film.auto.lrc", "m/film.lrc.srt", "proj/film.en.srt"});
  {
    // The lookups in this test take no path: they ask the registered media. The block ends this
    // one before the next registers.
    FakeCurrentMedia current(p("m/film.avi"), p("proj/"));
    EXPECT_EQ(rel(manager.FindFirstPrioritySubtitle()), "m/film.auto.lrc");
    EXPECT_TRUE(manager.HasRelatedSrtFiles());
  }
  FakeCurrentMedia other(p("m/other.avi"), {});
  EXPECT_EQ(manager.FindFirstPrioritySubtitle(), "");
  EXPECT_FALSE(manager.HasRelatedSrtFiles());
}

TEST_F(CompanionFilesTest, DiscsAndTheirIds) {
  files({"cd/VIDEO_TS/VIDEO_TS.IFO", "cd/VIDEO_TS/VTS_01_1.VOB"});
  TMediaFileManager withDrive({{p("cd/"), true}});
  EXPECT_TRUE(withDrive.IsOnCdDrive(p("cd/VIDEO_TS/VTS_01_1.VOB")));
  // Shares the letters cd with the drive's path but not its slash, so it isn't on it.
  EXPECT_FALSE(withDrive.IsOnCdDrive(p("cdx/a.vob")));
  const QString id = withDrive.DiscTitleId(p("cd/VIDEO_TS/VTS_01_1.VOB"));
  EXPECT_FALSE(id.isEmpty());
  EXPECT_EQ(withDrive.LastDiscId(), id);
  EXPECT_EQ(DvdDiscId(p("cd/")), id) << "the same disc gives the same id";
  // A file that is no DVD title gives an empty id, and that replaces the remembered one too.
  EXPECT_EQ(withDrive.DiscTitleId(p("cd/track01.cda")), "");
  EXPECT_EQ(withDrive.LastDiscId(), "");
  EXPECT_EQ(DvdDiscId(p("m/")), "");
  touchMediaFile(p("cd/VIDEO_TS/VTS_02_1.VOB"), "x");
  EXPECT_NE(DvdDiscId(p("cd/")), id) << "another disc gives another id";
}

TEST(MediaKindsTest, KindsByExtension) {
  EXPECT_TRUE(IsMp3File("/a/b.MP3"));
  EXPECT_FALSE(IsMp3File("/a.mp3/b"));
  EXPECT_TRUE(IsRealMediaFile("x.RPM"));
  EXPECT_TRUE(IsDvdFileName("x.Ifo") && IsDvdFileName("x.vob"));
  EXPECT_TRUE(IsDvdtFile("x.dvdt") && !IsDvdtFile("x.dvd"));
  EXPECT_TRUE(IsRmFile("x.rm") && !IsRmFile("x.rmvb") && IsRmvbFile("x.rmvb"));
}

TEST(MediaKindsTest, NumberPlaceholders) {
  // The form is No., a blank and digits, in either case and with outer blanks allowed; a minus
  // sign, a missing blank, trailing letters or no number at all fail.
  struct Row {
    const char *text;
    bool placeholder;
  } rows[] = {{"No. 12", true}, {"  no. 3 ", true}, {"No. -99", false},
              {"No.12", false}, {"No. 1x", false},  {"No. ", false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(IsNumberPlaceholder(row.text), row.placeholder);
  }
}

}  // namespace
