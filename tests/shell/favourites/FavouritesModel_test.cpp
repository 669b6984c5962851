/*
 * Checks the data behind the favourites pane: shortened names, the marks for files that accompany
 * a media file, the choice of the next row to play, the listing of a folder and the saved list of
 * favourite folders. Most tests are tables run against plain functions; only the listing and the
 * settings touch the disk, in temporary folders. ListMediaFiles brings the parts together, as it
 * filters by extension and gives each file the marks that CountCompanions also yields.
 */
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "shell/favourites/FavouriteFiles.h"
#include "shell/favourites/TFavouriteFolders.h"
#include "shell/favourites/TLinkF.h"
#include "shell/favourites/TRemoveBEText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes an empty file and the folders above it. The path needs a slash: without one, left(-1)
// returns the whole name, and a folder of that name would be made instead.
void touch(const QString &path) {
  QDir().mkpath(path.left(path.lastIndexOf('/')));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
}

TEST(TRemoveBEText, ShortNames) {
  // What both names share at the beginning and at the end is replaced by dots. In the first row
  // "lesson0" and "_part.mp3" are shared; the 0 goes back to keep the number whole, and the
  // remaining 6 characters exceed the limit of 5, so "...02..." is left. For track124 the 1 and
  // the 2 both go back, which leaves the 5 of "track", and those stay.
  const struct {
    const char *previous, *current, *shown;
  } rows[] = {
      {"lesson01_part.mp3", "lesson02_part.mp3", "...02..."},
      {"", "Lesson01.MP3", "lesson01.mp3"},  // the first row: all of it, in lower case
      {"abc.mp3", "abd.mp3", "abd..."},      // a shared beginning of up to 5 stays
      {"unit 9.mp3", "unit 10.mp3", "unit 10..."},
      {"track123.mp3", "track124.mp3", "track124..."},  // digits go back to the name, twice
      {"film.avi", "film.avi.mp4", "...i.mp4"},         // never all of the shorter name
      {"other.ogg", "lesson.mp3", "lesson.mp3"},
      {"a.mp3", "b.mp3", "b..."},
  };
  TRemoveBEText shortener;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.current);
    EXPECT_EQ(shortener.Shorten(row.previous, row.current), row.shown);
  }
}

struct MarkRow {
  const char *name;
  QStringList files;  // sorted by the test; the first is the media file
  QString marks;      // English, Chinese, lyric or image, note, waveform: "+" or "-"
};

// Spells the marks in the order used by MarkRow, so a failed comparison shows which one differs:
// "-+---" is Chinese alone.
QString marksOf(const TLinkF &link) {
  QString out;
  for (TLinkF::Mark m :
       {TLinkF::English, TLinkF::Chinese, TLinkF::LyricOrImage, TLinkF::Note, TLinkF::Waveform}) {
    out += link.Has(m) ? '+' : '-';
  }
  return out;
}

TEST(CountCompanions, FiveMarks) {
  // Suffixes are compared without regard to case, as ".Big5.Lrc-rtf" must match
  // "movie.big5.lrc-rtf". That one is expected as a lyric mark and not as Chinese, although it
  // stands in the second list.
  const TCompanionRules rules = TCompanionRules::From({".eng.srt", ".srt", ".en.srt"},
                                                      {".chs.srt", ".cht.srt", ".Big5.Lrc-rtf"});
  const MarkRow rows[] = {
      {"all five",
       {"movie.avi", "movie.eng.srt", "movie.chs.srt", "movie.note.rtf", "movie.wform",
        "movie.lrc"},
       "+++++"},
      {"cased differently",
       {"Movie.AVI", "MOVIE.ENG.SRT", "movie.Chs.Srt", "Movie.Note.RTF", "MOVIE.wForm",
        "movie.IDX"},
       "+++++"},
      {"a subtitle without Chinese is English", {"movie.avi", "movie.srt"}, "+----"},
      {"Chinese only", {"movie.avi", "movie.cht.srt"}, "-+---"},
      {"image subtitles", {"movie.avi", "movie.sub"}, "--+--"},
      {"a dictation by suffix", {"movie.avi", "movie.big5.lrc-rtf"}, "--+--"},
      {"no extension and short extensions are nothing",
       {"movie.avi", "movie.s", "movie.", "movie"},
       "-----"},
      {"a note only by its whole double extension", {"movie.avi", "movie.mynote.rtf"}, "-----"},
      {"other media beside it count for nothing", {"movie.avi", "movie.mkv"}, "-----"},
      {"another film's files", {"movie.avi", "movie2.srt", "movies.eng.srt"}, "-----"},
  };
  for (const MarkRow &row : rows) {
    SCOPED_TRACE(row.name);
    QStringList paths;
    for (const QString &f : row.files) paths << "/m/" + f;
    // Taken before the sort, which may move the media file; its index is looked up again
    // afterwards.
    const QString media = paths.first();
    // CountCompanions stops at the first file with another base name, so files that differ only in
    // case have to lie side by side.
    std::sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(marksOf(CountCompanions(paths, int(paths.indexOf(media)), rules)), row.marks);
  }
}

TEST(CountCompanions, StopsAtTheFirstStrangerAndAtOtherFolders) {
  const TCompanionRules rules = TCompanionRules::From({".srt"}, {".chs.srt"});
  // From a.mp3 the count goes back to a.chs.srt and on to a.note.rtf, then b.mp3 ends it. a.srt in
  // the subfolder is therefore not reached, and the note is not counted in Subtitles.
  const QStringList paths{"/m/a.chs.srt", "/m/a.mp3", "/m/a.note.rtf", "/m/b.mp3", "/m/sub/a.srt"};
  const TLinkF link = CountCompanions(paths, 1, rules);
  EXPECT_EQ(marksOf(link), "-+-+-");
  EXPECT_EQ(link.Subtitles, 1);
  EXPECT_EQ(marksOf(CountCompanions({"/m/a.mp3", "/n/a.srt"}, 0, rules)), "-----");
}

TEST(CompanionExtensions, Rows) {
  // The earlier dot may lie at most 16 characters before the last one. Fifteen letters between
  // them still give a double extension; with sixteen, the result falls back to the plain one. Both
  // results are in lower case.
  const struct {
    const char *name, *ext, *doubleExt;
  } rows[] = {
      {"movie.Note.RTF", ".rtf", ".note.rtf"},
      {"movie.srt", ".srt", ".srt"},
      {"noext", "", ""},
      {"a.abcdefghijklmnop.srt", ".srt", ".srt"},  // the dot lies 17 characters back
      {"a.abcdefghijklmno.srt", ".srt", ".abcdefghijklmno.srt"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QString ext, doubleExt;
    CompanionExtensions(row.name, ext, doubleExt);
    EXPECT_EQ(ext, row.ext);
    EXPECT_EQ(doubleExt, row.doubleExt);
  }
}

TEST(IsMediaFile, WholeExtensionsOnly) {
  // Only the text after the last dot of the file name counts, whatever its case. A dot in a folder
  // name does not help, a name that is nothing but ".mp3" is refused, and ".mp" is no match for
  // ".mp3".
  const QStringList exts{".mp3", ".avi", ".lnk"};
  EXPECT_TRUE(IsMediaFile("/m/a.MP3", exts));
  EXPECT_FALSE(IsMediaFile("/m/a.mp", exts));
  EXPECT_FALSE(IsMediaFile("/m/a", exts));
  EXPECT_FALSE(IsMediaFile("/m/.mp3", exts));
  EXPECT_FALSE(IsMediaFile("/m.mp3/a", exts));
  EXPECT_FALSE(IsMediaFile("/m/a.mp3.srt", exts));
}

TEST(NextPlayableRow, WrapsOnceAndStopsWhenTheRestVanished) {
  const struct {
    const char *name;
    // -1 means that nothing was played yet, and as a result that nothing can be played. The search
    // starts again at the first row only when the last row was the one played: after row 0 with
    // rows 1 and 2 gone the answer is -1, although row 0 still exists.
    int lastPlayed;
    QList<bool> exists;
    int next;
  } rows[] = {
      {"the next row", 0, {true, true, true}, 1},
      {"after the last row, the first", 2, {true, true, true}, 0},
      {"nothing played yet", -1, {true, true}, 0},
      {"vanished rows are passed over", 0, {true, false, true}, 2},
      {"the rest vanished: no wrap", 0, {true, false, false}, -1},
      {"an empty list", 0, {}, -1},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // The callback indexes the list directly, so it may be asked only about rows from 0 to size -
    // 1; for an empty list it must not be called.
    EXPECT_EQ(NextPlayableRow(row.lastPlayed, int(row.exists.size()),
                              [&](int r) { return row.exists[r]; }),
              row.next);
  }
}

TEST(ListMediaFiles, SortsListsAndMarksWithoutFollowingLinkedFolders) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/";
  for (const char *f : {"b.mp3", "A.mp3", "a.eng.srt", "notes.txt", "sub/c.avi", "sub/c.srt",
                        "noext", ".hidden.mp3"}) {
    touch(root + f);
  }
  ASSERT_TRUE(QFile::link(root, root + "sub/loop"));  // a link back up: never entered
  const TCompanionRules rules = TCompanionRules::From({".eng.srt", ".srt"}, {".chs.srt"});
  const QStringList exts{".mp3", ".avi"};
  QStringList names;
  for (const TFavouriteFile &f : ListMediaFiles(root, true, exts, rules)) {
    names << f.Name + ':' + marksOf(f.Link);
  }
  // The order ignores case, and a.eng.srt gives its mark to A.mp3. Subtitles are not listed
  // themselves, nor are the text file, the name without an extension and the hidden file.
  EXPECT_EQ(names, QStringList({"A.mp3:+----", "b.mp3:-----", "c.avi:+----"}));
  EXPECT_EQ(ListMediaFiles(root, false, exts, rules).size(), 2);
  EXPECT_TRUE(ListMediaFiles(root + "vanished/", true, exts, rules).isEmpty());
}

class FavouriteSettings : public ::testing::Test {
 protected:
  FavouriteSettings() {
    savedProgramDir = ProgramDir;
    // The path of the samples folder is built from this global, so it points into the temporary
    // folder for the test and is restored afterwards.
    ProgramDir = dir.path() + "/prog/";
  }
  ~FavouriteSettings() override { ProgramDir = savedProgramDir; }
  QTemporaryDir dir;
  // Must stay below dir, since members are initialised in the order of their declaration and this
  // one uses it.
  QString ini = dir.filePath("sets_uni.ini");
  QString savedProgramDir;
};

TEST_F(FavouriteSettings, RoundTripWithTheSamplesRule) {
  TFavouriteFolders folders;
  folders.Items = {{"lessons", "/home/l/lessons/", true},
                   {"snv SAMPLES", "/elsewhere/", false},
                   {QString::fromUtf8("聽力"), "/home/l/聽力 2/", false}};
  folders.ItemIndex = 2;
  {
    TUnicIniFile file(ini);
    folders.Save(file);
  }
  TUnicIniFile file(ini);
  // The path is stored as it was given. Load is what replaces it by the samples folder under
  // ProgramDir, going by the caption and ignoring its case; the other two entries come back
  // unchanged.
  EXPECT_EQ(file.ReadString("FmFreq_LvFd", "subItem01", ""), "/elsewhere/");
  TFavouriteFolders read;
  read.Load(file);
  EXPECT_EQ(read.ItemIndex, 2);
  ASSERT_EQ(read.Items.size(), 3);
  EXPECT_EQ(read.Items[0], folders.Items[0]);
  EXPECT_EQ(read.Items[1].Path, ProgramDir + "media samples/");
  EXPECT_EQ(read.Items[2], folders.Items[2]);
}

TEST_F(FavouriteSettings, DefaultsAndDamagedSections) {
  {
    TUnicIniFile file(ini);
    TFavouriteFolders::WriteDefaultFolders(file);
  }
  TFavouriteFolders read;
  {
    TUnicIniFile file(ini);
    read.Load(file);
  }
  ASSERT_EQ(read.Items.size(), 1);
  EXPECT_EQ(read.Items[0], (TFavourite{"Snv Samples", ProgramDir + "media samples/", true}));
  EXPECT_EQ(read.ItemIndex, 0);

  // The first section has three keys, and three items come out of it, not 99999999. A count that
  // is no number gives an empty list with index -1, while an index of 7 in a list of one becomes
  // 0.
  const struct {
    const char *name;
    QList<std::pair<QString, QString>> keys;
    int items, index;
  } rows[] = {
      {"a huge count loads what is there",
       {{"itemcount", "99999999"}, {"caption0", "a"}, {"subItem00", "/a/"}},
       3,
       0},
      {"a count that is no number", {{"itemcount", "lots"}, {"caption0", "a"}}, 0, -1},
      {"an index past the end selects the first",
       {{"itemcount", "1"}, {"itemIndex", "7"}, {"caption0", "a"}},
       1,
       0},
  };
  int n = 0;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // A new file for each row, so that the keys of one do not show up in the next.
    TUnicIniFile file(dir.filePath(QString("damaged%1.ini").arg(++n)));
    for (const auto &[key, value] : row.keys) file.WriteString("FmFreq_LvFd", key, value);
    TFavouriteFolders damaged;
    damaged.Load(file);
    EXPECT_EQ(damaged.Items.size(), row.items);
    EXPECT_EQ(damaged.ItemIndex, row.index);
  }
}

}  // namespace
