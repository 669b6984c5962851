// The exported entry points of our filter files. One library serves every class
// id the filter tables ask of the files it is installed as; each class id
// creates the FFmpeg or subtitle filter that fills that role.

#include "platform/dshow/Interfaces.h"
#include "platform/filters/DirectVobSubFilter.h"
#include "platform/filters/FfmpegAudioDecoder.h"
#include "platform/filters/FfmpegSource.h"
#include "platform/filters/FfmpegVideoDecoder.h"

#include <QStringList>

#include <cstring>

// C linkage keeps the plain function name that a loader looks up, and default visibility keeps it
// exported even when the library is built with hidden symbols.
#define SNV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Selects the constructor that create calls. Source and Splitter share one class and differ only
// in a mode argument.
enum class Role { Source, Splitter, AudioDecoder, VideoDecoder, Subtitles };

// One row of the table. Its pointers refer to string literals and the table is static, so a row
// can be held by pointer or reference for as long as the library is loaded.
struct Entry {
  // Parsed anew by find on each lookup; a text that does not parse is passed over without an
  // error, so its filter could never be created.
  const char *clsid;
  Role role;
  const char16_t *name;
  // Comma-separated without spaces, since create splits at the commas and trims nothing:
  // "mov,mp4,m4a" becomes three names. Splitters need it too; it is null for the decoder and
  // subtitle roles, which never read it.
  const char *formats;  // sources: libavformat names they open
};

// Sources open only their own formats, so a source picked by check bytes or
// extension refuses anything else.
const Entry kEntries[] = {
    {"{CEA8DEFF-0AF7-4DB9-9A38-FB3C3AEFC0DE}", Role::Source, u"Avi Source", "avi"},
    {"{3CCC052E-BDEE-408A-BEA7-90914EF2964B}", Role::Source, u"MP4 Source", "mov,mp4,m4a"},
    {"{C9ECE7B3-1D8E-41F5-9F24-B255DF16C087}", Role::Source, u"FLV Source", "flv"},
    {"{0A68C3B5-9164-4A54-AFAF-995B2FF0E0D4}", Role::Source, u"Matroska Source", "matroska,webm"},
    {"{765035B3-5944-4A94-806B-20EE3415F26F}", Role::Source, u"RealMedia Source", "rm"},
    {"{17DB5CF6-39BB-4D5B-B0AA-BEBA44673AD4}", Role::Source, u"FLICSource", "flic"},
    {"{02B8E5C2-4E1F-45D3-9A8E-B8F1EDE6DE09}", Role::Source, u"RoQ Source", "roq"},
    {"{6D3688CE-3E9D-42F4-92CA-8A11119D25CD}", Role::Source, u"Ogg Source", "ogg"},
    {"{918B5A9F-DFED-4532-83A9-9B16D83ED73F}", Role::Source, u"Nut Source", "nut"},
    {"{09E7F58E-71A1-419D-B0A0-E524AE1454A9}", Role::Source, u"Dirac Source", "dirac"},
    {"{1365BE7A-C86A-473C-9A41-C0A6E82C9FA3}", Role::Source, u"Mpeg Source",
     "mpeg,mpegts,mpegvideo"},
    {"{B4A7BE85-551D-4594-BDC7-832B09185041}", Role::Source, u"DTS/AC3/DD+ Source", "ac3,eac3,dts"},
    {"{59A0DB73-0287-4C9A-9D3C-8CFF39F8E5DB}", Role::Source, u"Mpa Source", "mp3"},
    {"{E2B98EEA-EE55-4E9B-A8C1-6E5288DF785A}", Role::Source, u"MPEG4 Video Source", "mov,mp4,m4v"},
    {"{F7380D4C-DE45-4F03-9209-15EBA8552463}", Role::Source, u"AC3File", "ac3,eac3,dts"},
    {"{ABE7B1D9-4B3E-4ACD-A0D1-92611D3A4492}", Role::Source, u"DC-Bass Source",
     "mp3,ogg,wav,aiff,flac,mp2"},
    {"{C52908F0-1C06-4C0D-A4CD-3D10EA51C757}", Role::Source, u"madFlac Source", "flac"},
    {"{66EA14E6-E2B3-433D-923E-EE401CADBBD9}", Role::Source, u"File Source (Monkey Audio)", "ape"},
    // Splitters: the same demuxers over an async reader's byte stream.
    {"{149D2E01-C32E-4939-80F6-C07B81015A7A}", Role::Splitter, u"Matroska Splitter",
     "matroska,webm"},
    {"{E21BE468-5C18-43EB-B0CC-DB93A847D769}", Role::Splitter, u"RealMedia Splitter", "rm"},
    {"{9736D831-9D6C-4E72-B6E7-560EF9181001}", Role::Splitter, u"Avi Splitter", "avi"},
    {"{C73DF7C1-21F2-44C7-A430-D35FB9BB298F}", Role::Splitter, u"RoQ Splitter", "roq"},
    {"{9FF48807-E133-40AA-826F-9B2959E5232D}", Role::Splitter, u"Ogg Splitter", "ogg"},
    {"{DC257063-045F-4BE2-BD5B-E12279C464F0}", Role::Splitter, u"Mpeg Splitter",
     "mpeg,mpegts,mpegvideo"},
    {"{5899CFB9-948F-4869-A999-5544ECB38BA5}", Role::Splitter, u"Dirac Splitter", "dirac"},
    {"{0E9D4BF7-CBCB-46C7-BD80-4EF223A3DC2B}", Role::Splitter, u"Mpa Splitter", "mp3"},
    {"{61F47056-E400-43D3-AF1E-AB7DFFD4C4AD}", Role::Splitter, u"MP4 Splitter", "mov,mp4,m4a"},
    {"{47E792CF-0BBE-4F7A-859C-194B0768650A}", Role::Splitter, u"FLV Splitter", "flv"},
    {"{D3D9D58B-45B5-48AB-B199-B8C40560AEC7}", Role::Splitter, u"MPEG4 Video Splitter",
     "mov,mp4,m4v"},
    {"{24FA7933-FE18-46A9-914A-C2AA0DBACE93}", Role::Splitter, u"MONOGRAM AMR Splitter", "amr"},
    {"{C3E2E983-0198-4F73-9E5C-8365BB4C4131}", Role::Splitter, u"MONOGRAM Musepack Splitter",
     "mpc,mpc8"},
    {"{D8CF6A42-3E09-4922-A452-21DFF10BEEBA}", Role::Splitter, u"WavPack Audio Splitter", "wv"},
    // Audio decoders: every audio codec libavcodec knows, 16-bit PCM out.
    {"{3D446B6F-71DE-4437-BE15-8CE47174340F}", Role::AudioDecoder, u"MPC Audio Decoder", nullptr},
    {"{941A4793-A705-4312-8DFC-C11CA05F397E}", Role::AudioDecoder, u"RealAudio Decoder", nullptr},
    {"{226FAF85-E358-4502-8C98-F4224BE76953}", Role::AudioDecoder, u"RoQ Audio Decoder", nullptr},
    {"{617433B0-2BB7-470F-A811-853C891E4A4F}", Role::AudioDecoder, u"ffdshow Audio Decoder",
     nullptr},
    {"{A753A1EC-973E-4718-AF8E-A3F554D45C44}", Role::AudioDecoder, u"AC3Filter", nullptr},
    {"{0835DC4B-AA01-48C3-A42D-FD62C530A3E1}", Role::AudioDecoder, u"CoreVorbis Audio Decoder",
     nullptr},
    {"{6B257121-CBB6-46B3-ABFA-B14DFA98C4A6}", Role::AudioDecoder, u"madFlac Decoder", nullptr},
    {"{50DDA33E-C529-4343-9689-338ADC793BB5}", Role::AudioDecoder, u"MONOGRAM AMR Decoder",
     nullptr},
    {"{555C4774-101E-49D7-8EEC-B9B87F8E1905}", Role::AudioDecoder, u"MONOGRAM Musepack Decoder",
     nullptr},
    {"{4B420C26-B393-48B3-8A84-BC60827689E8}", Role::AudioDecoder, u"WavPack Audio Decoder",
     nullptr},
    // Video decoders: every video codec libavcodec knows, 32-bit RGB out.
    {"{39F498AF-1A09-4275-B193-673B0BA3D478}", Role::VideoDecoder, u"MPEG Video Decoder", nullptr},
    {"{238D0F23-5DC9-45A6-9BE2-666160C324DD}", Role::VideoDecoder, u"RealVideo Decoder", nullptr},
    {"{FBEFC5EC-ABA0-4E6C-ACA3-D05FDFEFB853}", Role::VideoDecoder, u"RoQ Video Decoder", nullptr},
    {"{7CEEEECF-3FEE-4548-B529-C254CAF4D182}", Role::VideoDecoder, u"FLV4 Video Decoder", nullptr},
    // The subtitle renderer: auto-inserted before the video renderer, and the
    // DVD chain's own instances.
    {"{9852A670-F845-491B-9BE6-EBD841B8A613}", Role::Subtitles, u"DirectVobSub (auto)", nullptr},
    {"{93A22E7A-5091-45EF-BA61-6DA26156A5D0}", Role::Subtitles, u"DirectVobSub", nullptr},
    {"{7C9F8B55-FCB7-4FC7-8F0C-3CC4693BE111}", Role::VideoDecoder, u"ffdshow Video Decoder",
     nullptr},
    {"{008BAC12-FBAF-497B-9670-BC6F6FBAE2C4}", Role::VideoDecoder, u"MPC - Video Decoder", nullptr},
    {"{78766964-0000-0010-8000-00AA00389B71}", Role::VideoDecoder, u"DivX Decoder Filter", nullptr},
    {"{C204438D-6E1A-4309-B09C-0C0F749863AF}", Role::VideoDecoder, u"VP7 Decompressor", nullptr},
};

// Scans the table in order and returns the first match, so a second row with the same id would
// never be reached. The result points into kEntries and needs no freeing; null means the id is not
// served here.
const Entry *find(REFCLSID clsid) {
  for (const Entry &e : kEntries) {
    GUID g;
    // The parse must come first: g is uninitialised until it succeeds, and the short circuit keeps
    // it from being compared before that.
    if (GuidFromString(QString::fromLatin1(e.clsid), &g) && g == clsid) return &e;
  }
  return nullptr;
}

// Returns a new filter whose first reference belongs to the caller, which must release it. The
// filter gets the id that was asked for, so rows sharing a class still yield filters with
// different ids and names.
IBaseFilter *create(const Entry &e, REFCLSID clsid) {
  switch (e.role) {
    case Role::Source:
      return new CFfmpegSource(clsid, e.name,
                               QString::fromLatin1(e.formats).split(QLatin1Char(',')));
    case Role::Splitter:
      return new CFfmpegSource(clsid, e.name,
                               QString::fromLatin1(e.formats).split(QLatin1Char(',')),
                               CFfmpegSource::Splitter);
    case Role::AudioDecoder:
      return new CFfmpegAudioDecoder(clsid, e.name);
    case Role::VideoDecoder:
      return new CFfmpegVideoDecoder(clsid, e.name);
    case Role::Subtitles:
      return new CDirectVobSubFilter(clsid, e.name);
  }
  // Reached only by a role outside the enum, as each enumerator returns above. Without a default
  // case, the compiler can warn when a new role is not handled.
  return nullptr;
}

// Binds one table row to the standard class factory interface. Each CreateInstance call builds a
// separate filter from that row, so one factory can serve many requests.
class ClassFactory final : public CUnknown, public IClassFactory {
 public:
  ClassFactory(const Entry &entry, REFCLSID clsid) : m_entry(entry), m_clsid(clsid) {}
  SNV_DECLARE_IUNKNOWN(IClassFactory)

  HRESULT CreateInstance(IUnknown *outer, REFIID iid, void **object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The filter constructors take no outer object, so a filter cannot become part of another
    // one's identity.
    if (outer) return CLASS_E_NOAGGREGATION;
    IBaseFilter *filter = create(m_entry, m_clsid);
    if (!filter) return E_OUTOFMEMORY;
    // QueryInterface takes a reference for the caller, and the Release below gives up the one from
    // creation. On success the count goes 1, 2, 1; when the interface is refused it goes from 1 to
    // 0 and the filter is destroyed.
    const HRESULT hr = filter->QueryInterface(iid, object);
    filter->Release();
    return hr;
  }
  // Keeps no lock count: DllCanUnloadNow goes by live objects alone, so it is a held factory or
  // filter that keeps the library in use.
  HRESULT LockServer(bool) override { return S_OK; }

 protected:
  void *getInterface(REFIID iid) override {
    // The cast matters because the class has two bases: the void pointer must hold the address of
    // the IClassFactory part, or the caller would go through the wrong virtual table.
    return iid == IID_IClassFactory ? static_cast<IClassFactory *>(this) : nullptr;
  }

 private:
  // A reference is enough, since find hands out rows of the static table.
  const Entry &m_entry;
  // Copied, because the id passed to DllGetClassObject is only a reference to the caller's
  // variable, which may be gone by the time CreateInstance runs.
  CLSID m_clsid;
};
}  // namespace

// Gives out a new factory for a class id in the table; no filter exists until the caller uses
// CreateInstance on it. The out pointer is cleared before the lookup, so an unknown id leaves it
// null.
SNV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void **object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const Entry *entry = find(clsid);
  if (!entry) return CLASS_E_CLASSNOTAVAILABLE;
  auto *factory = new ClassFactory(*entry, clsid);
  const HRESULT hr = factory->QueryInterface(iid, object);
  // As in CreateInstance, this drops the creation reference: the caller's reference keeps the
  // factory alive, or the factory is destroyed here if the interface was refused.
  factory->Release();
  return hr;
}

// Every object this file made (filters, pins' owners, factories, enumerators,
// samples) is counted; the loader may close the file only when none is left.
SNV_EXPORT HRESULT DllCanUnloadNow() { return CUnknown::liveObjects() == 0 ? S_OK : S_FALSE; }
