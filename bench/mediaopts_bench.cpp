// Finding and saving a media file's options in a database of 6,000 records.
#include "foundation/FileUtils.h"
#include "foundation/TFOptsIO_Mgr.h"
#include "foundation/TMediaFileOptions.h"
#include "foundation/TTntstringlist_diff.h"
#include "platform/win/ProfileStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRecords = 6000;

// A database as a long study life leaves it: 6,000 media in 60 folders.
class Database {
 public:
  // Writes the folder list, the index and the records so that they agree: media i lies in folder i
  // % 60, and its index line ends with i, the name of its section.
  Database() {
    const QString folder = dir.path() + "/fileOpts/";
    QDir().mkpath(folder);
    dataFile = folder + "fileOpts.ini";
    TTntstringlist_diff folders;
    QStringList index, ini;
    // A line is the lower-case folder path followed directly by the folder's four-digit number:
    // folder 7 ends in "/media/070007".
    for (int f = 0; f < 60; ++f)
      folders.Lines.append(
          QString("%1/media/%2").arg(dir.path().toLower()).arg(f, 2, 10, QChar('0')) +
          QString::number(f).rightJustified(4, '0'));
    // Record numbers start at 1. Media 125 gives the index line "0005episode 125,125": folder
    // number, name without extension, record number.
    for (int i = 1; i <= kRecords; ++i) {
      index.append(QString("%1episode %2,%3").arg(i % 60, 4, 10, QChar('0')).arg(i).arg(i));
      ini << QString("[%1]").arg(i) << "stMF=.en.srt"
          << "stX1F=.chs.srt"
          << "stX2F="
          << "NoteF=.note.rtf"
          << "LOActNm=actLayout2"
          << "AB=50,50,50,50,50,50"
          << "LO=1,1,0,110"
          << "COF="
          << "CPF=" << QString("Mpp=%1,-1,0,-1,0").arg(i * 1000) << "media=" + media(i);
    }
    folders.Transcode(false);
    SaveWideTextLines(folder + "fileOpts.dir", folders.Lines);
    SaveWideTextLines(folder + "fileOpts.mp4.idx", index);
    SaveWideTextLines(folder + "fileOpts.mp4.ini", ini);
  }
  // Must build the same folder and name as the constructor's lists, or the lookups miss: media 125
  // is "/media/05/episode 125.mp4" under the temporary folder.
  QString media(int i) const {
    return QString("%1/media/%2/episode %3.mp4")
        .arg(dir.path())
        .arg(i % 60, 2, 10, QChar('0'))
        .arg(i);
  }

  // Deletes the folder and its files when the database is destroyed, which for the shared one is
  // at program exit.
  QTemporaryDir dir;
  QString dataFile;
};

// Built on first use and shared by the benchmarks here, so records changed by BM_SaveRecord stay
// changed for those that run after it.
Database &database() {
  static Database db;
  return db;
}

void BM_ColdFirstLoad(benchmark::State &state) {
  Database &db = database();
  for (auto _ : state) {
    state.PauseTiming();
    // Forgotten outside the timing before each load, so that contents kept from the last iteration
    // do not serve this one.
    ProfileStore::forget(db.dir.path() + "/fileOpts/fileOpts.mp4.ini");
    state.ResumeTiming();
    TFOptsIO_Mgr mgr;
    mgr.SetDataDir(db.dataFile);
    TMediaFileOptions o;
    mgr.Load(o, db.media(17), {});
    if (!o.Found) state.SkipWithError("record not found");
  }
}
BENCHMARK(BM_ColdFirstLoad)->Unit(benchmark::kMillisecond);

// The manager is new in each iteration, but nothing is forgotten in ProfileStore, unlike in the
// cold load.
void BM_FindRecord(benchmark::State &state) {
  Database &db = database();
  int i = 1;
  for (auto _ : state) {
    TFOptsIO_Mgr mgr;
    mgr.SetDataDir(db.dataFile);
    TMediaFileOptions o;
    mgr.Load(o, db.media(i), {});
    if (!o.Found) state.SkipWithError("record not found");
    // Steps by 97 and stays within 1 to 6000: 1, 98, 195, and 5999 is followed by 96. As 97 shares
    // no factor with 6000, each record comes up once before any repeats.
    i = (i + 96) % kRecords + 1;
  }
}
BENCHMARK(BM_FindRecord)->Unit(benchmark::kMillisecond);

void BM_SaveRecord(benchmark::State &state) {
  Database &db = database();
  int i = 1;
  for (auto _ : state) {
    // Freeing the manager writes the database file out; that is excluded.
    auto mgr = std::make_unique<TFOptsIO_Mgr>();
    mgr->SetDataDir(db.dataFile);
    TMediaFileOptions o;
    o.MediaFile = db.media(i);
    o.LastPositionMs = i;
    if (!mgr->Save(o)) state.SkipWithError("not saved");
    state.PauseTiming();
    // Freed here by hand, because at the end of the scope it would fall into the timed part.
    mgr.reset();
    state.ResumeTiming();
    i = (i + 96) % kRecords + 1;
  }
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMillisecond);

}  // namespace

// A media never seen before: its miss checks the index against the records.
void BM_LoadNewMedia(benchmark::State &state) {
  Database &db = database();
  for (auto _ : state) {
    TFOptsIO_Mgr mgr;
    mgr.SetDataDir(db.dataFile);
    TMediaFileOptions o;
    // The folder "new" is not among the 60 numbered ones, so finding a record here is an error.
    mgr.Load(o, db.dir.path() + "/media/new/lesson.mp4", {});
    if (o.Found) state.SkipWithError("a record for a new media");
  }
}
BENCHMARK(BM_LoadNewMedia)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
