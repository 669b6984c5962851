/*
 * Saves and loads the options kept for each media file and looks at both the result and the files
 * behind it. Records are grouped by extension into an ini file with its own index and save stamps,
 * and these groups share one table of folder codes; disc titles go to a file named after the disc.
 * The fixture's save and load each use a new manager, so a value that comes back has gone through
 * the disk, as after a restart. Tests of a manager's own state make one and keep it.
 */
#include "foundation/TFOptsIO_Mgr.h"

#include "foundation/FileUtils.h"
#include "foundation/TMediaFileOptions.h"
#include "foundation/UpwardServices.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Makes the parent folder and an empty file; the content doesn't matter, only that the file
// exists.
void touchFile(const QString &path) {
  QDir().mkpath(path.section('/', 0, -2));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Collects the caption texts for as long as it lives. It puts the earlier receiver back when
// destroyed, so several of them must end in the reverse order of their making.
class RecordingCaption : public IMainWindowCaption {
 public:
  RecordingCaption() { previous_ = SetMainWindowCaption(this); }
  ~RecordingCaption() override { SetMainWindowCaption(previous_); }
  void ShowCaptionText(const QString &text) override { texts.append(text); }
  QStringList texts;

 private:
  IMainWindowCaption *previous_;
};

class OptionsManagerTest : public ::testing::Test {
 protected:
  QString p(const QString &name) const { return dir.path() + '/' + name; }
  QString dataFile() const { return p("user/fileOpts/fileOpts.ini"); }

  // The manager is gone when this returns, so nothing it held in memory can help a later load.
  bool save(const TMediaFileOptions &o) {
    TFOptsIO_Mgr mgr;
    mgr.SetDataDir(dataFile());
    return mgr.Save(o);
  }
  TMediaFileOptions load(const QString &media, const QString &discId = {}) {
    TFOptsIO_Mgr mgr;
    mgr.SetDataDir(dataFile());
    TMediaFileOptions o;
    mgr.Load(o, media, discId);
    return o;
  }
  // Sets only the key and one value; the position serves as the label by which tests tell records
  // apart.
  TMediaFileOptions record(const QString &media, int position) {
    TMediaFileOptions o;
    o.MediaFile = media;
    o.LastPositionMs = position;
    return o;
  }

  QTemporaryDir dir;
};

TEST_F(OptionsManagerTest, OptionsFollowTheMediaAcrossRestarts) {
  const QString media = p("m/film.avi");
  touchFile(media);
  touchFile(p("m/film.en.srt"));
  touchFile(p("m/other.avi"));
  TMediaFileOptions o = record(media, 42000);
  o.MainSubFile = p("m/film.en.srt");
  o.AuxSub1File = p("m/film.chs.srt");  // never created: reported missing
  ASSERT_TRUE(save(o));

  // Changes the folder's content beside the film, which must not affect the film's own record.
  ASSERT_TRUE(QFile::rename(p("m/other.avi"), p("m/renamed.avi")));
  const TMediaFileOptions back = load(media);
  EXPECT_TRUE(back.Found);
  EXPECT_EQ(back.LastPositionMs, 42000);
  EXPECT_EQ(back.MainSubFile, p("m/film.en.srt"));
  // The two flags don't exclude each other: one subtitle file exists and the other is missing.
  EXPECT_TRUE(back.HasSubFiles);
  EXPECT_TRUE(back.SubFileMissing);

  EXPECT_TRUE(QFile::exists(p("user/fileOpts/fileOpts.avi.ini")));
  EXPECT_TRUE(QFile::exists(p("user/fileOpts/fileOpts.avi.idx")));
  EXPECT_TRUE(QFile::exists(p("user/fileOpts/fileOpts.dir")));
}

TEST_F(OptionsManagerTest, RecordsAreKeptApartByFolderAndExtension) {
  ASSERT_TRUE(save(record(p("a/film.avi"), 1)));
  ASSERT_TRUE(save(record(p("b/film.avi"), 2)));
  ASSERT_TRUE(save(record(p("a/film.mkv"), 3)));
  ASSERT_TRUE(save(record(p("a/clip.MP3"), 4)));
  // Folder, name and extension all take part in the key, and none of them by case: clip.MP3 is
  // found as A/CLIP.Mp3. The last row gives -1, the position of a media without a record. None of
  // these media exist on disk, so the lookup goes by path alone.
  struct Row {
    const char *media;
    bool found;
    int position;
  } rows[] = {
      {"a/film.avi", true, 1}, {"b/film.avi", true, 2}, {"a/film.mkv", true, 3},
      {"a/clip.mp3", true, 4}, {"A/CLIP.Mp3", true, 4}, {"c/film.avi", false, -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.media);
    const TMediaFileOptions o = load(p(row.media));
    EXPECT_EQ(o.Found, row.found);
    EXPECT_EQ(o.LastPositionMs, row.position);
  }
  EXPECT_TRUE(QFile::exists(p("user/fileOpts/fileOpts.mp3.ini")));
  // The extension is lowered for the file name, otherwise a case-sensitive disk would get two
  // databases for one kind of media.
  EXPECT_FALSE(QFile::exists(p("user/fileOpts/fileOpts.MP3.ini")));
}

TEST_F(OptionsManagerTest, OneManagerSavesTheOldMediaAndLoadsTheNew) {
  ASSERT_TRUE(save(record(p("a/next.mkv"), 7)));
  struct Row {
    const char *name;
    const char *saved;
    const char *loaded;
    int position;
  } rows[] = {
      {"same media", "a/old.avi", "a/old.avi", 11},
      {"same extension", "a/old2.avi", "a/old.avi", 11},
      {"other extension shares the folder table", "b/old3.avi", "a/next.mkv", 7},
  };
  // The rows build on each other: the second loads the a/old.avi that the first one saved with 11,
  // and the third loads the record made before the loop.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // One manager does both steps, so the load works with whatever index and folder table the save
    // left in memory.
    TFOptsIO_Mgr mgr;
    mgr.SetDataDir(dataFile());
    ASSERT_TRUE(mgr.Save(record(p(row.saved), 11)));
    TMediaFileOptions o;
    mgr.Load(o, p(row.loaded), {});
    EXPECT_TRUE(o.Found);
    EXPECT_EQ(o.LastPositionMs, row.position);
  }
  // Read by a new manager, this shows that the new folder's code and the record reached the disk
  // before the switch to the other extension.
  EXPECT_EQ(load(p("b/old3.avi")).LastPositionMs, 11);
}

TEST_F(OptionsManagerTest, UnknownMediaGivesDefaultsButKeepsNoteAndLayout) {
  TFOptsIO_Mgr mgr;
  mgr.SetDataDir(dataFile());
  TMediaFileOptions o = record(p("a/old.avi"), 500);
  o.NoteFile = p("a/old.note.rtf");
  o.LayoutAction = "actLayout3";
  // The object still carries the previous media's values. All but the note and the layout have to
  // give way to defaults, or the old position would be applied to the new media.
  mgr.Load(o, p("a/new.avi"), {});
  EXPECT_FALSE(o.Found);
  EXPECT_EQ(o.MediaFile, p("a/new.avi"));
  EXPECT_EQ(o.LastPositionMs, -1);
  EXPECT_EQ(o.NoteFile, p("a/old.note.rtf"));
  EXPECT_EQ(o.LayoutAction, "actLayout3");
}

// A damaged index or folder table no longer leads to a lesson's record: the
// index is rebuilt from the records, so the options are found again and a
// later save goes into the same record.
TEST_F(OptionsManagerTest, DamagedIndexIsRebuiltFromTheRecords) {
  const auto cutIndex = [this] {
    QFile index(p("user/fileOpts/fileOpts.mp3.idx"));
    ASSERT_TRUE(index.open(QIODevice::ReadWrite));
    // Half the size plus one often falls inside a two-byte character as well: 100 bytes leave 51.
    ASSERT_TRUE(index.resize(index.size() / 2 + 1));  // the later lines lost mid-way
  };
  const auto garbleFolders = [this] {
    QFile table(p("user/fileOpts/fileOpts.dir"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A fixed formula instead of real random numbers, so each run meets the same garbage: the
    // first bytes are 13 and 151.
    for (int i = 0; i < 300; ++i) table.putChar(char((i * 7919 + 13) % 251));
  };
  const struct {
    const char *name;
    std::function<void()> damage;
  } rows[] = {{"index cut short", cutIndex}, {"folder table of random bytes", garbleFolders}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // Each damage starts from an empty store, so the record count below isn't raised by the row
    // before.
    ASSERT_TRUE(QDir(p("user")).removeRecursively() || !QDir(p("user")).exists());
    const QStringList lessons{"/m/one/first.mp3", "/m/two/second.mp3", "/m/three/third.mp3"};
    for (int i = 0; i < lessons.size(); ++i) ASSERT_TRUE(save(record(lessons[i], 1000 * (i + 1))));
    row.damage();
    // The first load meets the damage; the others check that no lesson was lost or given another
    // one's position.
    for (int i = 0; i < lessons.size(); ++i) {
      SCOPED_TRACE(lessons[i].toStdString());
      const TMediaFileOptions found = load(lessons[i]);
      EXPECT_TRUE(found.Found);
      EXPECT_EQ(found.LastPositionMs, 1000 * (i + 1));
    }
    ASSERT_TRUE(save(record(lessons[1], 4321)));
    EXPECT_EQ(load(lessons[1]).LastPositionMs, 4321);
    const QString records = LoadWideTextFile(p("user/fileOpts/fileOpts.mp3.ini"));
    // The option lets the pattern match at the start of each line, so it counts section headings.
    // Three means that the save updated the old record; a fourth would leave the lesson with two.
    EXPECT_EQ(records.count(QRegularExpression("^\\[", QRegularExpression::MultilineOption)), 3)
        << "a second record was made";
    ASSERT_TRUE(save(record("/m/four/fourth.mp3", 5)));  // a new record takes a new id
    // The third lesson was saved last before the damage, so a new record numbered too low could
    // have overwritten its 3000.
    EXPECT_EQ(load(lessons[2]).LastPositionMs, 3000);
  }
}

TEST_F(OptionsManagerTest, DvdTitlesLiveInTheDiscsOwnFile) {
  TMediaFileOptions o = record(p("dvd/VTS_01_1.VOB"), 9);
  o.DiscId = "-12345";
  ASSERT_TRUE(save(o));
  const QString discFile = p("user/fileOpts/dvd/-12345.ini");
  ASSERT_TRUE(QFile::exists(discFile));
  EXPECT_FALSE(QFile::exists(p("user/fileOpts/fileOpts.vob.ini")));
  // The folder differs from the one saved: with a disc id the title is found through the disc,
  // wherever it is mounted.
  TMediaFileOptions back = load(p("elsewhere/VTS_01_1.VOB"), "-12345");
  EXPECT_TRUE(back.Found);
  EXPECT_EQ(back.DiscId, "-12345");
  EXPECT_EQ(back.LastPositionMs, 9);

  // The id becomes a file name, and this one would lead out of the dvd folder. Both saving and
  // loading have to refuse it.
  o.DiscId = "../../escape";
  EXPECT_FALSE(save(o));
  EXPECT_FALSE(load(o.MediaFile, o.DiscId).Found);
}

TEST_F(OptionsManagerTest, UnwritableStoreFailsTheSaveAndLoadsDefaults) {
  // A plain file in the place of a folder, so the store can't be created whatever rights the test
  // runs with.
  touchFile(p("blocker"));
  TFOptsIO_Mgr mgr;
  mgr.SetDataDir(p("blocker/fileOpts/fileOpts.ini"));
  QString error;
  EXPECT_FALSE(mgr.Save(record(p("a/film.avi"), 3), &error));
  EXPECT_FALSE(error.isEmpty());
  TMediaFileOptions o;
  // The same manager must still answer after its failed save, with defaults and not with the 3
  // that it couldn't store.
  mgr.Load(o, p("a/film.avi"), {});
  EXPECT_FALSE(o.Found);
  EXPECT_EQ(o.LastPositionMs, -1);
}

// Writes the four database files by hand, since saving thousands of records one by one would be
// slow, and so fixes their format: a change of format has to be made here too.
TEST_F(OptionsManagerTest, OversizedDatabaseIsTrimmedByAge) {
  // 6001 records; record i was saved i-th, so records 1..1000 are the oldest.
  const int count = TFOptsIO_Mgr::kTrimLimit + 1;
  QStringList index, ini;
  // Slot 0 holds the save counter and slot i the stamp of record i, 4 bytes each, hence one slot
  // more than there are records.
  QByteArray stamps(4 * (count + 1), '\0');
  qToLittleEndian<qint32>(count, stamps.data());
  for (int i = 1; i <= count; ++i) {
    // An index line is the folder's code, the name without extension, a comma and the record's id:
    // "0000m7,7" leads to section [7].
    index.append(QString("0000m%1,%1").arg(i));
    ini << QString("[%1]").arg(i) << QString("Mpp=%1,0,0,0,0").arg(i);
    qToLittleEndian<qint32>(i, stamps.data() + 4 * i);
  }
  const QString base = p("user/fileOpts/fileOpts");
  ASSERT_TRUE(QDir().mkpath(p("user/fileOpts")));
  ASSERT_TRUE(SaveWideTextLines(base + ".avi.idx", index));
  ASSERT_TRUE(SaveWideTextLines(base + ".avi.ini", ini));
  // The folder stands in lower case and without a trailing separator, followed by the code that
  // the index lines begin with.
  ASSERT_TRUE(SaveWideTextLines(base + ".dir", {p("m").toLower() + "0000"}));
  QFile stampFile(base + ".avi.vOrd");
  ASSERT_TRUE(stampFile.open(QIODevice::WriteOnly));
  stampFile.write(stamps);
  stampFile.close();

  RecordingCaption caption;
  TFOptsIO_Mgr mgr;
  mgr.SetDataDir(dataFile());
  // The record exists already, so the count stays at 6001, one above the limit.
  ASSERT_TRUE(mgr.Save(record(p("m/m6001.avi"), 99)));  // touches the newest again
  TMediaFileOptions o;
  mgr.Load(o, p("m/m1000.avi"), {});
  EXPECT_TRUE(o.Found) << "read before the trim";
  EXPECT_TRUE(caption.texts.contains(" trim database over !"));

  struct Row {
    const char *media;
    bool found;
  } rows[] = {{"m/m1000.avi", false},
              {"m/m1001.avi", true},
              {"m/m5999.avi", true},
              {"m/m6001.avi", true},
              {"m/m1.avi", false}};
  // Trimming drops the 1000 oldest: m1000 is the last to go and m1001 the first to stay, which
  // leaves 5001 records.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.media);
    EXPECT_EQ(load(p(row.media)).Found, row.found);
  }
  const QStringList lines = LoadWideTextFile(base + ".avi.ini").split("\r\n");
  // Counts the headings left in the records file itself, so records that are merely gone from the
  // index would still show up here.
  EXPECT_EQ(lines.filter(QRegularExpression("^\\[")).size(), TFOptsIO_Mgr::kTrimKeep + 1);
}

}  // namespace
