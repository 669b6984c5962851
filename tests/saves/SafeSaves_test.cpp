// Every writer that saves through a temporary name, with another local user who may write the
// folder (a shared class folder) planting a link to one of the learner's other files (the canary)
// at the temporary name: as the save is about to create it, and in place of the file written as
// it is synced before its rename. The canary stays untouched, no link takes the saved file's
// name, and a save the link met before it began still saves.
#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "dictionary/engine/TStarDicLib.h"
#include "export/generator/TWaveformJob.h"
#include "export/sentences/TOneFileExportJob.h"
#include "export/sentences/TSentenceExportJob.h"
#include "foundation/FileUtils.h"
#include "foundation/RichEditFiles.h"
#include "foundation/TUnicIniFile.h"
#include "platform/bass/BassIndexCache.h"
#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/ClassTable.h"
#include "platform/dshow/MediaSample.h"
#include "platform/richedit/RichDocument.h"
#include "platform/spell/TSpellSettings.h"
#include "platform/win/TRegistry.h"
#include "platform/win/TSafeSaveFile.h"
#include "playback/engines/BassLoader.h"
#include "playback/study_bar/TFoloRd_Plan.h"
#include "shell/associations/TMimeAppsList.h"
#include "shell/associations/TXdgAssociations.h"
#include "shell/main_window/DesktopShortcut.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle.h"
#include "tools/codepage/TAnsiSubtitleFile.h"
#include "tools/lrctrim/TLrcTrimmerText.h"
#include "tools/ocrfix/TLI_issueFile.h"

#include "export/convert/ConvertTestKit.h"
#include "platform/dshow/GraphTestKit.h"
#include "support/EnvGuard.h"
#include "support/LinkPlanter.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"
#include "support/StarDictWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <unistd.h>

namespace {

using LinkPlanter::When;
using MediaFixtures::Media;

// Compared byte for byte after each save; no writer below produces this text itself.
const QByteArray kCanary = "the learner's other file, which no save may touch";

// Makes the parent folders first, which the canary of a writer with a slash in its name needs. The
// bytes are written out when f closes at the end.
void writeBytes(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A file that can't be opened reads as empty, which differs from kCanary, so a canary that has
// vanished fails the check too.
QByteArray bytesOf(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A source that sends PCM by hand, as a capture or a decoder would, into the WAV writer.
class PcmPusher final : public CBaseFilter {
 public:
  PcmPusher() : CBaseFilter(GUID_NULL, u"Pusher") { m_out = addPin(u"Out", PINDIR_OUTPUT); }
  HRESULT checkMediaType(CBasePin *, const CMediaType &mt) override {
    return mt.majortype == MEDIATYPE_Audio ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  }
  HRESULT getMediaType(CBasePin *, int index, CMediaType *mt) override {
    // Index 0 is the single format on offer; S_FALSE ends the list for whoever enumerates it.
    if (index != 0) return S_FALSE;
    WAVEFORMATEX wf{};
    wf.wFormatTag = WAVE_FORMAT_PCM;
    wf.nChannels = 1;
    wf.nSamplesPerSec = 8000;
    wf.wBitsPerSample = 16;
    // The sizes follow from the format: one channel of 16 bits is 2 bytes a frame, and 8000 frames
    // a second make 16000 bytes.
    wf.nBlockAlign = 2;
    wf.nAvgBytesPerSec = 16000;
    mt->majortype = MEDIATYPE_Audio;
    mt->subtype = MEDIASUBTYPE_PCM;
    mt->setFormat(FORMAT_WaveFormatEx, &wf, sizeof wf);
    return S_OK;
  }
  // Hands the bytes to the connected pin within this call, so the pins must be connected and the
  // graph running first.
  HRESULT push(const QByteArray &bytes) {
    auto sample = CMediaSample::make(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                     size_t(bytes.size()), 0, 0);
    return m_out->deliver(sample.get());
  }
  CBasePin *m_out;
};

// Records a short WAV through a graph of pusher and writer. The order counts: the writer gets its
// file name before it is connected and run, and the data is pushed between Run and Stop.
void recordWav(const QString &path) {
  auto graph = NewGraph();
  auto pusher = ComPtr<PcmPusher>::adopt(new PcmPusher);
  ComPtr<IBaseFilter> writer;
  CoCreateInstance(CLSID_SnvWavWriter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   writer.putVoid());
  ASSERT_TRUE(writer);
  writer.as<IFileSinkFilter>(IID_IFileSinkFilter)
      ->SetFileName(path.toStdU16String().c_str(), nullptr);
  graph->AddFilter(pusher.get(), u"Pusher");
  graph->AddFilter(writer.get(), u"WAV writer");
  ASSERT_EQ(graph->ConnectDirect(FindPinByDirection(pusher.get(), PINDIR_OUTPUT).get(),
                                 FindPinByDirection(writer.get(), PINDIR_INPUT).get(), nullptr),
            S_OK);
  // Without a clock the graph doesn't hold samples back until their time, so the recording needn't
  // last as long as its sound.
  graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
  auto control = graph.as<IMediaControl>(IID_IMediaControl);
  ASSERT_EQ(control->Run(), S_OK);
  // 1600 bytes at 16000 bytes a second are a tenth of a second.
  pusher->push(QByteArray(1600, '\x11'));
  // Callers look for the file as soon as this function returns, so the recording is ended here.
  control->Stop();
}

// The tones lesson's three sentences, for the exports.
TSrtHandle &toneRows() {
  // Filled on the first call and shared by the exports after that; the count check keeps the rows
  // from being loaded again.
  static TSrtHandle rows;
  if (rows.GetCount() == 0) rows.LoadFromText(QString::fromLatin1(MediaFixtures::kTonesSrt));
  return rows;
}

// Serves both export jobs, whose settings share these field names. SourceIsMp3 has to agree with
// the kind of the chosen source file.
template <typename Settings>
Settings exportSettings(const QString &folder) {
  Settings s;
  s.SourcePath = MediaFixtures::file(Media::TonesMp3Cbr);
  s.SourceIsMp3 = true;
  s.Folder = folder;
  s.Prefix = "sent_";
  s.SilenceAfterMs = 100;
  s.DurationMs = MediaFixtures::kTonesSeconds * 1000;
  s.Inputs = {s.SourcePath};
  return s;
}

// One writer: the file it saves below the test's folder (a folder, ending with '/', for the
// writers of many files), the save, which makes what it reads first and tells whether it saved
// (as the writer tells the learner, or the file it made), and which names in that file's folder
// are its temporary ones.
struct Writer {
  // Also names the writer's canary file, so each writer has a canary of its own.
  const char *name;
  // Called before the planter is armed, so files made here are not met by it.
  std::function<QString(const QString &root)> file;
  // Called while the planter is armed. The files it prepares carry the final name, which the
  // default rule doesn't take for a temporary one.
  std::function<bool(const QString &root, const QString &file)> save;
  // Null: the names that begin with the saved file's and are longer.
  std::function<bool(const QString &name)> isTemporary = nullptr;
};

const Writer kWriters[] = {
    {"subtitle", [](const QString &r) { return r + "lesson.srt"; },
     [](const QString &, const QString &file) {
       // An older file is already there, so the save has to replace it and not just create it.
       writeBytes(file, "1\r\n00:00:01,000 --> 00:00:02,000\r\nold\r\n");
       TSrtHandle rows;
       EXPECT_TRUE(rows.LoadFromFile(file));
       rows.SetRawText(0, "new");
       return rows.SaveAs(file);
     }},
    {"note", [](const QString &r) { return r + "lesson.note.rtf"; },
     [](const QString &, const QString &file) {
       writeBytes(file, "my note");
       RichDocument note;
       EXPECT_TRUE(RichEditLoadFromFile(note, file));
       return RichEditSaveToFile(note, file);
     }},
    {"follow-read plan", [](const QString &r) { return r + "mine.RepPlan"; },
     [](const QString &, const QString &file) {
       TFoloRd_Plan plan;
       plan.Description = "mine";
       plan.Add();
       return plan.SaveToFile(file);
     }},
    {"LRC trimmer", [](const QString &r) { return r + "lesson.lrc"; },
     [](const QString &, const QString &file) {
       writeBytes(file, "[00:01.00]one\r\n[00:02.00]two\r\n");
       TLrcTrimmerText text;
       EXPECT_TRUE(text.Load(file, 0));
       return text.Save(text.Lines(), file);
     }},
    {"OCR l/I repair", [](const QString &r) { return r + "ocr.srt"; },
     [](const QString &, const QString &file) {
       writeBytes(file, "1\r\n00:00:01,000 --> 00:00:02,000\r\nl am here\r\n");
       TLI_issueRules rules;
       rules.BuildRules(TLI_issueRules::DefaultStartLines(), TLI_issueRules::DefaultMiddleLines(),
                        TLI_issueRules::DefaultEndLines(), TLI_issueRules::DefaultPunctuation());
       TLI_issueFile subtitle;
       EXPECT_TRUE(subtitle.Load(file));
       return subtitle.Repair(rules, false);
     }},
    {"code-page tool", [](const QString &r) { return r + "ansi.srt"; },
     [](const QString &, const QString &file) {
       // The byte E9 is an accented e in code page 1252 but not valid UTF-8 at this place, so the
       // text has to be decoded before it is saved as Unicode.
       writeBytes(file, "1\r\n00:00:01,000 --> 00:00:02,000\r\ncaf\xE9\r\n");
       TAnsiSubtitleFile subtitle;
       EXPECT_TRUE(subtitle.Load(file));
       return subtitle.SaveUnicode(subtitle.Decoded(1252), file, 1252);
     }},
    {"dictionary index cache",
     [](const QString &r) {
       // The dictionary has to exist before it can tell the name of its cache file, so it is
       // written and opened here already, ahead of the save being tested.
       const QString ifo = StarDictWriter::Write(r, "words", {{"apple", "a fruit"}});
       TStarDicLib dictionary;
       dictionary.Open(ifo, false);
       return dictionary.CacheFileName();
     },
     [](const QString &r, const QString &file) {
       TStarDicLib dictionary;
       // Opening is what writes the cache here. The call's result isn't used; the save is judged
       // by whether the cache file is there.
       dictionary.Open(r + "words.ifo", true);
       return QFileInfo(file).isFile();
     }},
    {"desktop shortcut", [](const QString &r) { return r + kDesktopShortcutName; },
     [](const QString &r, const QString &file) {
       return WriteDesktopShortcut(file, r + "sonvera");
     }},
    {"desktop entry",
     [](const QString &r) {
       // The same two folders are used again in the save below, or it would write somewhere other
       // than the file being watched.
       return TXdgAssociations(r + "data", r + "config").DesktopFile("sonvera-test.desktop");
     },
     [](const QString &r, const QString &) {
       return TXdgAssociations(r + "data", r + "config")
           .WriteDesktopEntry("sonvera-test.desktop", "Sonvera", "Play", r + "sonvera",
                              {"audio/mpeg"});
     }},
    {"MIME package",
     [](const QString &r) { return TXdgAssociations(r + "data", r + "config").MimePackageFile(); },
     [](const QString &r, const QString &) {
       return TXdgAssociations(r + "data", r + "config")
           .WriteMimePackage({{".zzq", "A lesson file"}});
     }},
    {"MIME defaults list", [](const QString &r) { return r + "mimeapps.list"; },
     [](const QString &, const QString &file) {
       // The list already names another program for the type, so the save replaces an entry of an
       // existing file.
       writeBytes(file, "[Default Applications]\naudio/mpeg=other.desktop\n");
       TMimeAppsList list(file);
       list.SetValue("Default Applications", "audio/mpeg", "sonvera.desktop");
       return list.Save();
     }},
    {"settings ini", [](const QString &r) { return r + "sets_uni.ini"; },
     [](const QString &, const QString &file) {
       TUnicIniFile ini(file);
       ini.WriteString("Recent", "item0", "/lessons/one.mp3");
       // The save is asked for by path and not through the ini object, so both have to be given
       // the same file.
       return SaveIniFile(file);
     }},
    {"registry store", [](const QString &r) { return r + "registry.txt"; },
     [](const QString &, const QString &file) {
       TRegistry registry(file);
       EXPECT_TRUE(registry.OpenKey("Software/Sonvera", true));
       registry.WriteString("Play", "yes");
       return registry.Save();
     }},
    {"learned words", [](const QString &r) { return r + "sets_addict_sugLearn.adl"; },
     [](const QString &r, const QString &file) {
       TSpellSettings spelling;
       spelling.Load(r + "sets_addict.ini", file);
       spelling.LearnedWords << "sonvera";
       QString reason;
       return spelling.SaveLearnedWords(&reason);
     }},
    {"MP3 index cache", [](const QString &r) { return r + "index/"; },
     [](const QString &r, const QString &folder) {
       // The cache folder is a setting shared by the whole process, so it is set for this save and
       // cleared again right after it.
       BassIndexCache::SetFolder(folder);
       BassIndexCache::Key key;
       key.media = r + "lesson.mp3";
       BassIndexCache::Index index;
       // Builds the smallest index by the cache's own limit. The packets lie end to end, 100 bytes
       // and 1152 samples each, so the third is {200, 2304, 100}, and the total is the packet
       // count times 1152.
       for (size_t i = 0; i < BassIndexCache::kMinPackets; ++i)
         index.packets.push_back({qint64(i) * 100, qint64(i) * 1152, 100});
       index.samples = qint64(BassIndexCache::kMinPackets) * 1152;
       BassIndexCache::Save(key, index);
       BassIndexCache::SetFolder({});
       const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
       // The listing also returns links that lead to files, so a planted link must not count as a
       // saved index.
       return std::any_of(files.begin(), files.end(),
                          [](const QFileInfo &f) { return !f.isSymLink(); });
     },
     [](const QString &) { return true; }},
    {"WAV writer", [](const QString &r) { return r + "record_mySnd.wav"; },
     [](const QString &, const QString &file) {
       recordWav(file);
       return QFileInfo(file).isFile();
     }},
    {"waveform", [](const QString &r) { return r + "tones.wForm"; },
     [](const QString &r, const QString &file) {
       writeBytes(file, "the old waveform");
       TWaveformJob::Settings settings;
       settings.Media = MediaFixtures::file(Media::TonesWav);
       // The job names its result after the media file, so tones in this folder becomes the
       // tones.wForm that is watched.
       settings.Folder = r;
       QString error;
       const bool done = TWaveformJob().Run(settings, &error) == TWaveformJob::kDone;
       // The outcome is taken before the audio library is shut down, and each writer that uses the
       // library closes it again before the next one runs.
       BassShutdown();
       return done;
     }},
    {"sentence export", [](const QString &r) { return r + "export/"; },
     [](const QString &, const QString &folder) {
       // Declared before the job, which is given it, so that it outlives the job.
       const TExportFeedback quiet;
       TSentenceExportJob job(exportSettings<TSentenceExportSettings>(folder), quiet);
       job.ExportSentences(&toneRows());
       BassShutdown();
       // Counts as saved only if every sentence got its file; one that was lost makes the export a
       // failure.
       return job.FilesWritten() == toneRows().GetCount();
     },
     [](const QString &name) { return name.contains(".mp3."); }},
    {"one-file export", [](const QString &r) { return r + "one/"; },
     [](const QString &r, const QString &folder) {
       TOneFileSettings s = exportSettings<TOneFileSettings>(folder);
       // The scratch files go outside the watched folder, so the planter deals only with names
       // beside the exported file.
       s.TempFolder = r + "scratch/";
       const TExportFeedback quiet;
       const bool done = TOneFileExportJob(s, quiet).RunExtraction(nullptr);
       BassShutdown();
       return done;
     },
     [](const QString &name) { return name.contains(".mp3."); }},
};

class SafeSavesTest : public ::testing::TestWithParam<When> {
 protected:
  // The filters are set up once for the suite and not for each test.
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }
  // Runs even if a failed assertion ended the test early, so the planter can't stay armed for the
  // next test.
  void TearDown() override { LinkPlanter::Disarm(); }

  QTemporaryDir home;   // where the canary lives
  // Declared before cacheHome, which reads its path while the members are being initialised.
  QTemporaryDir cache;  // the learner's cache folder (dictionary index caches)
  const EnvGuard cacheHome{"XDG_CACHE_HOME", cache.path().toUtf8()};
  ScriptedMessageBox box;
};

TEST_P(SafeSavesTest, APlantedLinkNeverLeadsASaveToAnotherFile) {
  for (const Writer &writer : kWriters) {
    SCOPED_TRACE(writer.name);
    QTemporaryDir folder;
    const QString root = folder.path() + '/';
    const QString canary = home.filePath(writer.name);
    writeBytes(canary, kCanary);
    // Has to come before Arm, as some writers make files just to learn the name.
    const QString file = writer.file(root);
    const bool isFolder = file.endsWith('/');
    // The folder must exist before the planter is armed for it. For a name ending in a slash this
    // makes the folder itself.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString finalName = QFileInfo(file).fileName();
    // A folder writer has an empty final name, and the default rule would then take every name for
    // a temporary one, finished files too. The exports therefore bring a rule that looks for
    // something after ".mp3".
    const std::function<bool(const QString &)> isTemporary =
        writer.isTemporary ? writer.isTemporary : [finalName](const QString &name) {
          return name.size() > finalName.size() && name.startsWith(finalName);
        };
    LinkPlanter::Arm(GetParam(), QFileInfo(file).absolutePath() + '/', isTemporary, canary);
    const bool saved = writer.save(root, file);
    // Asked for before disarming, while the planter still has the path of its link.
    const QString planted = LinkPlanter::Planted();
    LinkPlanter::Disarm();

    // If no link was planted, the checks below would pass without having tested the save.
    EXPECT_FALSE(planted.isEmpty()) << "no temporary name was met";
    EXPECT_EQ(bytesOf(canary), kCanary);
    const QString folderOfFile = QFileInfo(file).absolutePath();
    // The System flag also lists links whose target is gone, which the default listing leaves out.
    for (const QFileInfo &entry :
         QDir(folderOfFile).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      // The planted link may stay where it was put; what counts is that no other name has become a
      // link.
      if (entry.absoluteFilePath() == planted) continue;
      EXPECT_FALSE(entry.isSymLink()) << entry.fileName().toStdString() << " is a link";
    }
    if (GetParam() == When::BeforeCreate) {
      // A link met before the save began only costs it another name.
      EXPECT_TRUE(saved);
      // A folder writer has no single file to read; its links were looked for in the loop above.
      if (!isFolder) {
        EXPECT_NE(bytesOf(file), kCanary);
      }
    } else {
      EXPECT_FALSE(saved) << "a save whose file was taken away must say so";
    }
  }
}

// Runs the whole table once for each moment of planting. The names built below have only letters,
// as test names may not contain spaces.
INSTANTIATE_TEST_SUITE_P(Planted, SafeSavesTest,
                         ::testing::Values(When::BeforeCreate, When::WhileSyncing),
                         [](const ::testing::TestParamInfo<When> &info) {
                           return info.param == When::BeforeCreate ? "BeforeTheSave"
                                                                   : "WhileItSyncs";
                         });

// The learner's files whose saves may be killed before their rename: how each is made, loaded
// and saved again.
struct Reopened {
  const char *name;
  const char *fileName;
  std::function<void(const QString &file)> make;
  // Must return true for what make wrote, as the test expects the load to succeed with the
  // leftovers lying beside the file.
  std::function<bool(const QString &file)> load;
  std::function<bool(const QString &file)> save;
};

const Reopened kReopened[] = {
    {"note", "lesson.me.note.rtf",
     [](const QString &file) { writeBytes(file, "{\\rtf1 my note}"); },
     [](const QString &file) {
       RichDocument note;
       return RichEditLoadFromFile(note, file);
     },
     [](const QString &file) { return RichEditSaveToFile(RichDocument(), file); }},
    {"dictation", "lesson.lrc-rtf",
     [](const QString &file) {
       // The assertion can stand here because this function returns nothing; it ends only the
       // function, not the test.
       ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(file, "\r[00:01.00] one"));
     },
     [](const QString &file) { return TLrcRtfHandle().CreateOwnEditorFromFile(file); },
     [](const QString &file) {
       return TLrcRtfHandle::SaveLrcRtfDocument(file, "\r[00:02.00] two");
     }},
    {"follow-read plan", "mine.RepPlan",
     [](const QString &file) {
       TFoloRd_Plan plan;
       plan.Add();
       ASSERT_TRUE(plan.SaveToFile(file));
     },
     [](const QString &file) { return TFoloRd_Plan().LoadFromFile(file); },
     [](const QString &file) {
       TFoloRd_Plan plan;
       plan.Description = "mine";
       return plan.SaveToFile(file);
     }},
    {"settings", "sets_uni.ini", [](const QString &file) { writeBytes(file, "\xFF\xFE"); },
     [](const QString &file) {
       // The file holds just a UTF-16 byte order mark, so the key is missing and getting the
       // fallback counts as a good load.
       return TUnicIniFile(file).ReadString("Recent", "item0", "none") == "none";
     },
     [](const QString &file) {
       TUnicIniFile(file).WriteString("Recent", "item0", "/lessons/one.mp3");
       return SaveIniFile(file);
     }},
};

// Saves killed before their rename left their temporary files beside the file: its next load
// or save removes the learner's own, and leaves what isn't theirs to remove (a link there,
// another user's file) and the file of a save that still runs.
TEST(SaveLeftovers, GoWhenTheFileIsNextLoadedOrSaved) {
  QTemporaryDir home;
  const QString canary = home.filePath("canary");
  writeBytes(canary, kCanary);
  ScriptedMessageBox box;
  for (const Reopened &writer : kReopened)
    for (const bool saving : {false, true}) {
      SCOPED_TRACE(std::string(writer.name) + (saving ? " saved" : " loaded"));
      QTemporaryDir folder;
      const QString file = folder.filePath(writer.fileName);
      // Comes before the leftovers are laid out, since some of these functions save the file
      // themselves and a save would already clear them away.
      writer.make(file);
      const QString kept = file + TSafeSaveFile::kSaveSuffix;
      // Three leftovers: two with a tag of six characters after the suffix and one with the bare
      // suffix, which has to be recognised as well.
      for (const char *tag : {"-Ab12Cd", "", "-Zz99Zz"}) writeBytes(kept + tag, "cut short");
      // Giving a file to another user normally takes root's rights. Where it fails the file stays
      // the learner's own, and the test then expects it to be removed like the others.
      const bool givenAway =
          ::lchown(QFile::encodeName(kept + "-Zz99Zz").constData(), 65534, 65534) == 0;
      // The link points to the canary, so clearing up must neither remove the link nor follow it
      // to its target.
      ASSERT_TRUE(QFile::link(canary, kept + "-Lk00Lk"));
      // Holds a temporary file open for the same name through the checks below, as a save still
      // under way would.
      TSafeSaveFile running(file);
      ASSERT_TRUE(running.Open());

      EXPECT_TRUE(saving ? writer.save(file) : writer.load(file));
      // Links and hidden names are listed too, so anything left behind shows up in the comparison.
      QStringList left =
          QDir(folder.path())
              .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
      // What has to remain: the file itself, the link, and the temporary file of the running save.
      QStringList expected = {writer.fileName, QFileInfo(kept).fileName() + "-Lk00Lk",
                              QFileInfo(running.File().fileName()).fileName()};
      if (givenAway) expected << QFileInfo(kept).fileName() + "-Zz99Zz";
      // Both lists are sorted because the tag of the running save isn't known beforehand, and so
      // neither is its place among the names.
      left.sort();
      expected.sort();
      EXPECT_EQ(left, expected);
      EXPECT_EQ(bytesOf(canary), kCanary);
    }
}

}  // namespace
