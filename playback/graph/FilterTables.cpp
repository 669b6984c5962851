/*
 * Holds descriptions of the program's filters as constant rows and turns them into
 * CFGFilterBuildIn objects appended to the caller's source and transform tables. Identifiers and
 * type lists stay text in the rows and are parsed when a table is filled. Two of the functions
 * follow bit masks: a source whose bit is clear is left out, while a splitter or decoder stays
 * with the lowest usable merit. The two functions for the filter folders ignore masks and store
 * full paths, so SetFilterProgramFolder has to run before them. Tables are only appended to, so
 * calling a function twice on one table doubles its entries.
 */
#include "playback/graph/FilterTables.h"

#include "playback/graph/CFGFilterBuildIn.h"
#include "playback/graph/ExternalTypeLists.h"
#include "playback/graph/FilterFolders.h"
#include "playback/graph/TypeListText.h"

namespace {
GUID tableGuid(const char *text) {
  GUID g;
  GuidFromString(QLatin1String(text), &g);
  return g;
}

// In the rows a major type stands in brackets, followed by the subtypes that belong to it: "[auds]
// 0x2000 0x2001" names two subtypes under one major type.
std::vector<GUID> types(const char *text) {
  std::vector<GUID> list;
  ParseTypeListText(QLatin1String(text), &list);
  return list;
}

// A null text gives an empty list, which is how a row says it has no such entries. ".fli;.flc"
// gives two entries; an empty but non-null text would give one empty entry, so rows use nullptr
// instead.
QStringList strings(const char *text) {
  return text ? QString::fromLatin1(text).split(QLatin1Char(';')) : QStringList();
}

// Zero has no bit to find in a mask, so a row with this value would fail the mask test;
// AddBuiltInSources checks for it first.
constexpr uint32_t kAlways = 0;

// One source filter. The last three fields are the ways to recognise its input, by protocol, file
// extension or leading bytes, and each may be nullptr. The file is a bare name without a folder.
struct SourceRow {
  uint32_t bit;
  const char *name;
  const char *file;
  const char *clsid;
  const char *protocols;
  const char *extensions;
  // Each pattern follows the DirectShow check-bytes form: groups of offset, length, optional hex
  // mask and hex value, where the groups of one pattern must match together. The Avi row's first
  // pattern compares 4 bytes at offset 0 and 4 more at offset 8; its second pattern, after the
  // ";", is an alternative. A value needs two hex digits for each byte of its length.
  const char *checkBytes;  // patterns separated by ";"
};

// Rows reach the caller's table in this order. Several bits are shared with the Mask::Source rows
// of kMpcRows, so one setting steers a pair: clearing 0x40 drops the Matroska source here and
// lowers the merit of the Matroska splitter there. Changing a bit in one table means checking the
// other.
const SourceRow kSources[] = {
    {0x80, "ShoutcastSource", "shoutcastsource.ax", "{68F540E9-766F-44D2-AB07-E26CC6D27A79}",
     "http", nullptr, nullptr},
    {kAlways, "UDP Reader", "udpreader.ax", "{0E4221A9-9718-48D5-A5CF-4493DAD4A015}", "udp",
     nullptr, nullptr},
    {0x200, "Avi Source", "AviSplitter.ax", "{CEA8DEFF-0AF7-4DB9-9A38-FB3C3AEFC0DE}", nullptr,
     nullptr, "0,4,,52494646,8,4,,41564920;0,4,,52494646,8,4,,41564958"},
    {0x80000, "MP4 Source", "MP4Splitter.ax", "{3CCC052E-BDEE-408A-BEA7-90914EF2964B}", nullptr,
     ".mov",
     "4,4,,66747970;4,4,,6d6f6f76;4,4,,6d646174;4,4,,736b6970;"
     "4,12,ffffffff00000000ffffffff,77696465027fe3706d646174;3,3,,000001"},
    {0x100000, "FLV Source", "FLVSplitter.ax", "{C9ECE7B3-1D8E-41F5-9F24-B255DF16C087}", nullptr,
     nullptr, "0,4,,464C5601"},
    {0x40, "Matroska Source", "MatroskaSplitter.ax", "{0A68C3B5-9164-4A54-AFAF-995B2FF0E0D4}",
     nullptr, nullptr, "0,4,,1A45DFA3"},
    {0x100, "RealMedia Source", "RealMediaSplitter.ax", "{765035B3-5944-4A94-806B-20EE3415F26F}",
     nullptr, nullptr, "0,4,,2E524D46"},
    {0x20000, "DSM Source", "DSMSplitter.ax", "{803E8280-F3CE-4201-982C-8CD8FB512004}", nullptr,
     nullptr, "0,4,,44534D53"},
    {0x8, "FLICSource", "flicsource.ax", "{17DB5CF6-39BB-4D5B-B0AA-BEBA44673AD4}", nullptr,
     ".fli;.flc", "4,2,,11AF;4,2,,12AF"},
    {0x1, "CDDA Reader", "cddareader.ax", "{54A35221-2C8D-4A31-A5DF-6D809847E393}", nullptr, ".cda",
     nullptr},
    {0x2, "CDXA Reader", "cdxareader.ax", "{D367878E-F3B8-4235-A968-F378EF1B9A44}", nullptr,
     nullptr, "0,4,,52494646,8,4,,43445841"},
    {0x4, "VTS Reader", "vtsreader.ax", "{773EAEDE-D5EE-4FCE-9C8F-C4F53D0A2F73}", nullptr, nullptr,
     "0,12,,445644564944454F2D565453"},
    {0x10, "D2VSource", "d2vsource.ax", "{47CE0591-C4D5-4B41-BED7-28F59AD76228}", nullptr, ".d2v",
     "0,18,,4456443241564950726F6A65637446696C65"},
    {0x800, "RoQ Source", "RoQSplitter.ax", "{02B8E5C2-4E1F-45D3-9A8E-B8F1EDE6DE09}", nullptr,
     nullptr, "0,8,,8410FFFFFFFF1E00"},
    {0x1000, "Ogg Source", "OggSplitter.ax", "{6D3688CE-3E9D-42F4-92CA-8A11119D25CD}", nullptr,
     nullptr, "0,4,,4F676753"},
    {0x2000, "Nut Source", "NutSplitter.ax", "{918B5A9F-DFED-4532-83A9-9B16D83ED73F}", nullptr,
     nullptr, "0,8,,F9526A624E55544D"},
    {0x8000, "", "DiracSourceFilter.ax", "{09E7F58E-71A1-419D-B0A0-E524AE1454A9}", nullptr, nullptr,
     "0,8,,4B572D4449524143"},
    {0x4000, "Mpeg Source", "MpegSplitter.ax", "{1365BE7A-C86A-473C-9A41-C0A6E82C9FA3}", nullptr,
     nullptr,
     "0,16,FFFFFFFFF100010001800001FFFFFFFF,000001BA2100010001800001000001BB;"
     "0,5,FFFFFFFFC0,000001BA40;0,1,,47,188,1,,47,376,1,,47;4,1,,47,196,1,,47,388,1,,47;"
     "0,4,,54467263,1660,1,,47;0,8,fffffc00ffe00000,4156000055000000"},
    {0x20, "DTS/AC3/DD+ Source", "dtsac3source.ax", "{B4A7BE85-551D-4594-BDC7-832B09185041}",
     nullptr, ".ac3;.dts", "0,4,,7FFE8001;0,2,,0B77;0,2,,770B"},
    {0x10000, "Mpa Source", "MpaSplitter.ax", "{59A0DB73-0287-4C9A-9D3C-8CFF39F8E5DB}", nullptr,
     nullptr, "0,2,FFE0,FFE0;0,10,FFFFFF00000080808080,49443300000000000000"},
};

// Tells which of the caller's two masks a row's bit belongs to. The same number means different
// things in each: 0x40 is the Matroska splitter in the source mask and the AC3 decoder in the
// transform mask.
enum class Mask { Source, Transform };

struct MpcRow {
  Mask mask;
  // Not unique within a mask. Transform bit 0x10 steers both the MPEG-1 and MPEG-2 audio rows, 0x4
  // the RealVideo and RoQ video rows, and 0x8 the RealAudio and RoQ audio rows, so such rows are
  // raised or lowered together.
  uint32_t bit;
  const char *name;
  const char *file;
  // Not unique either. The rows for MpaDecFilter.ax repeat one class with different types and
  // bits, so the same decoder can have high merit for AC3 and low merit for DTS. A lookup by class
  // id alone would not tell these rows apart.
  const char *clsid;
  const char *types;
};

// "X under the four majors" of the MPEG audio decoder rows.
#define SNV_FOUR(x) "[ENCRYPTED_PACK] " x " [STANDARD_PACK] " x " [PES] " x " [auds] " x " "

// SNV_FOUR pastes string literals together and ends in a space, so more text can follow it
// directly: the AC3 row continues with "[auds] 0x2000" after the four groups the macro has
// written. A literal placed after other text without such a space would run into the last word.
const MpcRow kMpcRows[] = {
    {Mask::Source, 0x40, "Matroska Splitter", "MatroskaSplitter.ax",
     "{149D2E01-C32E-4939-80F6-C07B81015A7A}",
     "[Stream] {1AC0BEBD-4D2B-45AD-BCEB-F2C41C5E3788} NULL"},
    {Mask::Source, 0x100, "RealMedia Splitter", "RealMediaSplitter.ax",
     "{E21BE468-5C18-43EB-B0CC-DB93A847D769}",
     "[Stream] {57428EC6-C2B2-44A2-AA9C-28F0B6A5C48E} NULL"},
    {Mask::Source, 0x200, "Avi Splitter", "AviSplitter.ax",
     "{9736D831-9D6C-4E72-B6E7-560EF9181001}",
     "[Stream] {E436EB88-524F-11CE-9F53-0020AF0BA770} NULL"},
    {Mask::Source, 0x800, "RoQ Splitter", "RoQSplitter.ax",
     "{C73DF7C1-21F2-44C7-A430-D35FB9BB298F}",
     "[Stream] {48B93619-A959-45D9-B5FD-E12A67A96CF1} NULL"},
    {Mask::Source, 0x1000, "Ogg Splitter", "OggSplitter.ax",
     "{9FF48807-E133-40AA-826F-9B2959E5232D}",
     "[Stream] {D2855FA9-61A7-4DB0-B979-71F297C17A04} NULL"},
    {Mask::Source, 0x4000, "Mpeg Splitter", "MpegSplitter.ax",
     "{DC257063-045F-4BE2-BD5B-E12279C464F0}",
     "[Stream] {E436EB84-524F-11CE-9F53-0020AF0BA770} {E06D8022-DB46-11CF-B4D1-00805F6CBBEA} "
     "{E06D8023-DB46-11CF-B4D1-00805F6CBBEA} {0E3A2342-F6E2-4C91-BDAE-87C71EAD0D63} NULL"},
    {Mask::Source, 0x8000, "Dirac Splitter", "DiracSplitter-Dirac.ax",
     "{5899CFB9-948F-4869-A999-5544ECB38BA5}",
     "[Stream] {A29DA00F-A22B-40EA-98DE-2F7FECADA5DE} NULL"},
    {Mask::Source, 0x10000, "Mpa Splitter", "MpaSplitter.ax",
     "{0E9D4BF7-CBCB-46C7-BD80-4EF223A3DC2B}",
     "[Stream] {E436EB87-524F-11CE-9F53-0020AF0BA770} NULL"},
    {Mask::Source, 0x20000, "DSM Splitter", "DSMSplitter.ax",
     "{0912B4DD-A30A-4568-B590-7179EBB420EC}",
     "[Stream] {5E9C9EE0-2E4A-4F22-9906-7BBBB75AA2B6} NULL"},
    {Mask::Source, 0x80000, "MP4 Splitter", "MP4Splitter.ax",
     "{61F47056-E400-43D3-AF1E-AB7DFFD4C4AD}",
     "[Stream] {08E22ADA-B715-45ED-9D20-7B87750301D4} NULL"},
    {Mask::Source, 0x100000, "FLV Splitter", "FLVSplitter.ax",
     "{47E792CF-0BBE-4F7A-859C-194B0768650A}",
     "[Stream] {F2FAC0F1-3852-4670-AAC0-9051D400AC54} NULL"},
    {Mask::Transform, 0x1, "MPEG-1 Video Decoder", "Mpeg2DecFilter.ax",
     "{39F498AF-1A09-4275-B193-673B0BA3D478}", "[vids] MPEG1Packet MPEG1Payload"},
    {Mask::Transform, 0x2, "MPEG-2 Video Decoder", "Mpeg2DecFilter.ax",
     "{39F498AF-1A09-4275-B193-673B0BA3D478}",
     "[ENCRYPTED_PACK] MPEG2_VIDEO [STANDARD_PACK] MPEG2_VIDEO [PES] MPEG2_VIDEO "
     "[vids] MPEG2_VIDEO"},
    {Mask::Transform, 0x10, "MPEG-1 Audio Decoder", "MpaDecFilter.ax",
     "{3D446B6F-71DE-4437-BE15-8CE47174340F}", "[auds] 0x0055 0x0050 MPEG1Payload MPEG1Packet"},
    {Mask::Transform, 0x10, "MPEG-2 Audio Decoder", "MpaDecFilter.ax",
     "{3D446B6F-71DE-4437-BE15-8CE47174340F}", SNV_FOUR("MPEG2_AUDIO")},
    {Mask::Transform, 0x20, "LPCM Audio Decoder", "MpaDecFilter.ax",
     "{3D446B6F-71DE-4437-BE15-8CE47174340F}", SNV_FOUR("LPCM_AUDIO")},
    {Mask::Transform, 0x40, "AC3 Audio Decoder", "MpaDecFilter.ax",
     "{3D446B6F-71DE-4437-BE15-8CE47174340F}", SNV_FOUR("AC3_AUDIO") "[auds] 0x2000"},
    {Mask::Transform, 0x80, "DTS Decoder", "MpaDecFilter.ax",
     "{3D446B6F-71DE-4437-BE15-8CE47174340F}", SNV_FOUR("DTS_AUDIO") "[auds] 0x2001"},
    {Mask::Transform, 0x100, "AAC Decoder", "MpaDecFilter.ax",
     "{3D446B6F-71DE-4437-BE15-8CE47174340F}",
     SNV_FOUR("0x00FF") SNV_FOUR("MP4A") SNV_FOUR("MP4A")},
    {Mask::Transform, 0x200, "PS2 Audio Decoder", "MpaDecFilter.ax",
     "{3D446B6F-71DE-4437-BE15-8CE47174340F}", SNV_FOUR("0xF521")},
    {Mask::Transform, 0x4, "RealVideo Decoder", "RealMediaSplitter.ax",
     "{238D0F23-5DC9-45A6-9BE2-666160C324DD}", "[vids] RV10 RV20 RV30 RV40"},
    {Mask::Transform, 0x8, "RealAudio Decoder", "RealMediaSplitter.ax",
     "{941A4793-A705-4312-8DFC-C11CA05F397E}", "[auds] 14_4 28_8 ATRC COOK DNET SIPR RAAC"},
    {Mask::Transform, 0x800, "Vorbis Audio Decoder", "MpaDecFilter.ax",
     "{3D446B6F-71DE-4437-BE15-8CE47174340F}", "[auds] {8D2FD10B-5841-4A6B-8905-588FEC1ADED9}"},
    {Mask::Transform, 0x4, "RoQ Video Decoder", "RoQSplitter.ax",
     "{FBEFC5EC-ABA0-4E6C-ACA3-D05FDFEFB853}", "[vids] RoQV"},
    {Mask::Transform, 0x8, "RoQ Audio Decoder", "RoQSplitter.ax",
     "{226FAF85-E358-4502-8C98-F4224BE76953}", "[auds] RoQA"},
};

// One filter file of the second built-in folder. Unlike MpcRow it has no mask bit: its merit is
// fixed in the row and it is added on each call of AddMegaFilters.
struct FileRow {
  // Picks the table the row goes to: true for sources, false for transforms. Splitters that take a
  // [Stream] input count as transforms.
  bool source;
  const char *name;
  const char *file;
  const char *clsid;
  // Already converted with MeritToMerit64, so a new row must convert its plain merit too and not
  // store the 32-bit number.
  uint64_t merit;
  const char *types;
  const char *extensions;
};

// A file may serve two classes, as madFlac.ax does with its source and its decoder, and needs a
// row for each. The Xvid row has the same class id as the DivX descriptor in AddMegaFilters but
// another file, so the path is needed along with the id to tell which filter is meant.
const FileRow kMegaRows[] = {
    {false, "Xvid MPEG-4 Video Decoder", "xvid.ax", "{78766964-0000-0010-8000-00AA00389B71}",
     MeritToMerit64(0x800000), "[vids] xvid XVID divx DIVX dx50 DX50 mp4v MP4V NULL", nullptr},
    {true, "AC3File", "AC3File.ax", "{F7380D4C-DE45-4F03-9209-15EBA8552463}",
     MeritToMerit64(0x600000), "[auds] 0x2000 AC3_AUDIO DTS_AUDIO 0x2001", ".ac3;.dts"},
    {false, "AC3Filter", "AC3Filter.ax", "{A753A1EC-973E-4718-AF8E-A3F554D45C44}",
     MeritToMerit64(0x3C1D0000),
     "[PES] AC3_AUDIO 0x0050 MPEG2_AUDIO LPCM_AUDIO DTS_AUDIO "
     "[ENCRYPTED_PACK] AC3_AUDIO 0x0050 MPEG2_AUDIO LPCM_AUDIO DTS_AUDIO "
     "[auds] 0x0001 0x0003 LPCM_AUDIO 0x2000 0x2001 AC3_AUDIO DTS_AUDIO MPEG2_AUDIO 0x0092 "
     "0x0001 0x0092",
     nullptr},
    {true, "DC-Bass Source", "DCBassSource.ax", "{ABE7B1D9-4B3E-4ACD-A0D1-92611D3A4492}",
     MeritToMerit64(0x400000), "[auds] 0x0001", nullptr},
    {false, "CoreVorbis Audio Decoder", "CoreVorbis.ax", "{0835DC4B-AA01-48C3-A42D-FD62C530A3E1}",
     MeritToMerit64(0x800000), "[auds] {8D2FD10B-5841-4A6B-8905-588FEC1ADED9} 0x0001", nullptr},
    {true, "madFlac Source", "madFlac.ax", "{C52908F0-1C06-4C0D-A4CD-3D10EA51C757}",
     MeritToMerit64(0x600000), "[auds] 0x0001", nullptr},
    {false, "madFlac Decoder", "madFlac.ax", "{6B257121-CBB6-46B3-ABFA-B14DFA98C4A6}",
     MeritToMerit64(0x600000), "[auds] {1541C5C0-CDDF-477D-BC0A-86F8AE7F8354} 0xF1AC 0x0001",
     nullptr},
    {false, "MONOGRAM AMR Splitter", "mmamr.ax", "{24FA7933-FE18-46A9-914A-C2AA0DBACE93}",
     MeritToMerit64(0x600000), "[Stream] {E436EB8E-524F-11CE-9F53-0020AF0BA770} samr [auds] samr",
     nullptr},
    {false, "MONOGRAM AMR Decoder", "mmamr.ax", "{50DDA33E-C529-4343-9689-338ADC793BB5}",
     MeritToMerit64(0x600000), "[auds] samr 0x0001", nullptr},
    {false, "MONOGRAM Musepack Splitter", "mmmpcdec.ax", "{C3E2E983-0198-4F73-9E5C-8365BB4C4131}",
     MeritToMerit64(0x600000),
     "[Stream] {E436EB8E-524F-11CE-9F53-0020AF0BA770} {229F9AD7-2F4D-4B45-B858-A3F434E7179A} "
     "[auds] {0D2657B6-13B3-4C9B-AC9F-2EE055C51755}",
     nullptr},
    {false, "MONOGRAM Musepack Decoder", "mmmpcdec.ax", "{555C4774-101E-49D7-8EEC-B9B87F8E1905}",
     MeritToMerit64(0x600000), "[auds] {0D2657B6-13B3-4C9B-AC9F-2EE055C51755} 0x0001", nullptr},
    {true, "File Source (Monkey Audio)", "MonkeySource.ax",
     "{66EA14E6-E2B3-433D-923E-EE401CADBBD9}", MeritToMerit64(0x400000), "[auds] 0x0001", nullptr},
    {false, "VP7 Decompressor", "vp7dec.ax", "{C204438D-6E1A-4309-B09C-0C0F749863AF}",
     MeritToMerit64(0x800000), "[vids] VP70 VP71 RGB24", nullptr},
    {false, "WavPack Audio Splitter", "WavPackDSSplitter.ax",
     "{D8CF6A42-3E09-4922-A452-21DFF10BEEBA}", MeritToMerit64(0x600000),
     "[Stream] {FF5A7C6F-6646-42AB-A1FC-0E6739D56E75} [auds] "
     "{B8CBBAD8-AA1A-4CEA-B95E-730041A55EF0} 0x5756",
     nullptr},
    {false, "WavPack Audio Decoder", "WavPackDSDecoder.ax",
     "{4B420C26-B393-48B3-8A84-BC60827689E8}", MeritToMerit64(0x600000),
     "[auds] 0x5756 {B8CBBAD8-AA1A-4CEA-B95E-730041A55EF0} 0x0001", nullptr},
};

// Fills in what the descriptors have in common. Types, protocols, extensions and check bytes are
// set by the caller afterwards, before the pointer is moved into a table, since a moved-from
// unique_ptr is null.
std::unique_ptr<CFGFilterBuildIn> builtIn(const char *clsid, uint64_t merit, const QString &name,
                                          const QString &file) {
  return std::make_unique<CFGFilterBuildIn>(tableGuid(clsid), merit, name, file);
}
}  // namespace

// Gives each enabled source the lowest usable merit, whatever its row. With a mask of 0x240 the
// table gains UDP Reader, Avi Source and Matroska Source, in that order; with a mask of 0 it gains
// UDP Reader alone.
void AddBuiltInSources(TLt_FGFtr &sources, uint32_t sourceMask) {
  for (const SourceRow &row : kSources) {
    // A disabled source is skipped altogether, unlike a disabled row in AddBuiltInTransforms,
    // which is kept with low merit.
    if (row.bit != kAlways && !(sourceMask & row.bit)) continue;
    auto f =
        builtIn(row.clsid, kLowestUsableMerit, QLatin1String(row.name), QLatin1String(row.file));
    f->protocols = strings(row.protocols);
    f->extensions = strings(row.extensions);
    f->checkBytes = strings(row.checkBytes);
    sources.push_back(std::move(f));
  }
}

// Appends the same number of descriptors whatever the masks say; the masks change only merit and
// name. The AC3/DTS descriptor comes first, then the rows of kMpcRows, then two fixed descriptors.
void AddBuiltInTransforms(TLt_FGFtr &transforms, uint32_t sourceMask, uint32_t transformMask) {
  // The 1 is added after the conversion, which places this filter one step above a merit of
  // exactly MeritToMerit64(0x680000), the smallest lead the 64-bit scale allows.
  auto ac3 = builtIn("{93230DD0-7B3C-4EFB-AFBB-DC380FEC9E6B}", MeritToMerit64(0x680000) + 1,
                     QStringLiteral("AVI<->AC3/DTS"), QStringLiteral("avi2ac3filter.ax"));
  ac3->CopyTypes(types("[auds] 0x2000 0x2001"));
  transforms.push_back(std::move(ac3));
  for (const MpcRow &row : kMpcRows) {
    // Splitter rows follow the source mask, so a container's source and its splitter are switched
    // by the same setting; decoder rows follow the transform mask.
    const uint32_t mask = row.mask == Mask::Source ? sourceMask : transformMask;
    const bool on = mask & row.bit;
    QString name = QStringLiteral("mpc_") + QLatin1String(row.name);
    // The suffix becomes part of the descriptor's name: the Matroska row is "mpc_Matroska
    // Splitter" when on and "mpc_Matroska Splitter (low merit)" when off. Code that compares names
    // has to expect both forms.
    if (!on) name += QStringLiteral(" (low merit)");
    auto f = builtIn(row.clsid, on ? kAboveSystemMerit : kLowestUsableMerit, name,
                     QLatin1String(row.file));
    f->CopyTypes(types(row.types));
    transforms.push_back(std::move(f));
  }
  // This descriptor and the FLV4 one below follow neither mask and always get the lowest usable
  // merit.
  auto text = builtIn("{655D7613-C26C-4A25-BBBD-3C9C516122CC}", kLowestUsableMerit,
                      QStringLiteral("NullTextRenderer"), QStringLiteral(".ax"));
  text->CopyTypes(
      types("[txts] NULL [{73636D64-0000-0010-8000-00AA00389B71}] NULL "
            "[{E487EB08-6B26-4BE9-9DD3-993434D313FD}] NULL [txts] NULL [NULL] SUBPICTURE "
            "{7B57308F-5154-4C36-B903-52FE76E184FC} {DA5B82EE-6BD2-426F-BF1E-30112DA78AE1}"));
  transforms.push_back(std::move(text));
  // Its "(low merit)" is written out because it does not pass through the loop above. Source mask
  // bit 0x100000, which steers the FLV splitter from the same file, has no effect on it.
  auto flv4 =
      builtIn("{7CEEEECF-3FEE-4548-B529-C254CAF4D182}", kLowestUsableMerit,
              QStringLiteral("FLV4 Video Decoder (low merit)"), QStringLiteral("FLVSplitter.ax"));
  flv4->CopyTypes(types("[vids] FLV4"));
  transforms.push_back(std::move(flv4));
}

// Appends six descriptors, five of them transforms and one a source. The folders are read at the
// time of the call, so a later SetFilterProgramFolder does not change paths already stored.
void AddBiFilters(TLt_FGFtr &sources, TLt_FGFtr &transforms) {
  // These lists live until the program ends, so the addresses passed to UseTypeList below stay
  // valid for as long as a descriptor may need them. A local list could not be passed that way.
  const ExternalTypeLists &lists = BuildExternalTypeLists();
  auto vsfilter = builtIn("{9852A670-F845-491B-9BE6-EBD841B8A613}", MeritToMerit64(0x800000),
                          QStringLiteral("DirectVobsub (auto)"), MpcBiFolder() + "vsfilter.dll");
  vsfilter->CopyTypes(types(
      "[NULL] NULL [vids] YUY2 I420 IYUV RGB32 RGB565 RGB555 RGB24 "
      "{E436EB8E-524F-11CE-9F53-0020AF0BA770} [txts] {E436EB8E-524F-11CE-9F53-0020AF0BA770}"));
  transforms.push_back(std::move(vsfilter));
  auto video = builtIn("{7C9F8B55-FCB7-4FC7-8F0C-3CC4693BE111}", MeritToMerit64(0xF77A0000),
                       QStringLiteral("ffdshow Video Decoder"), FfdshowFolder() + "ffdshow.ax");
  video->UseTypeList(&lists.ffdshowVideo);
  transforms.push_back(std::move(video));
  // Same file as the video decoder but another class, with its own type list and merit.
  // LoadObjectFromFile keeps a file by path, so using both loads it once.
  auto audio = builtIn("{617433B0-2BB7-470F-A811-853C891E4A4F}", kAboveSystemMerit,
                       QStringLiteral("ffdshow Audio Decoder"), FfdshowFolder() + "ffdshow.ax");
  audio->UseTypeList(&lists.ffdshowAudio);
  transforms.push_back(std::move(audio));
  auto mpc = builtIn("{008BAC12-FBAF-497B-9670-BC6F6FBAE2C4}", MeritToMerit64(0x40000002),
                     QStringLiteral("MPC - Video Decoder"), MpcBiFolder() + "MPCVideoDec.ax");
  mpc->UseTypeList(&lists.mpcVideo);
  transforms.push_back(std::move(mpc));
  // The source half of mp4splitter.ax is added with no types, extensions or check bytes; the
  // splitter half below takes a [Stream] input and so goes to the transforms.
  sources.push_back(builtIn("{E2B98EEA-EE55-4E9B-A8C1-6E5288DF785A}", MeritToMerit64(0x600000),
                            QStringLiteral("MPEG4 Video Source"),
                            MpcBiFolder() + "mp4splitter.ax"));
  auto split = builtIn("{D3D9D58B-45B5-48AB-B199-B8C40560AEC7}", MeritToMerit64(0x600000),
                       QStringLiteral("MPEG4 Video Splitter"), MpcBiFolder() + "mp4splitter.ax");
  split->CopyTypes(types("[Stream] {08E22ADA-B715-45ED-9D20-7B87750301D4} NULL"));
  transforms.push_back(std::move(split));
}

// Adds the DivX decoder first, then the rows of kMegaRows in order, split between the two tables
// by their source flag.
void AddMegaFilters(TLt_FGFtr &sources, TLt_FGFtr &transforms) {
  // The plain merit is one more than the 0xF77A0000 of the ffdshow video decoder in AddBiFilters,
  // so the two do not tie.
  auto divx = builtIn("{78766964-0000-0010-8000-00AA00389B71}", MeritToMerit64(0xF77A0001),
                      QStringLiteral("DivX Decoder Filter"), MpcMegaFolder() + "divxdec.ax");
  // Copied into the descriptor, where AddBiFilters shares its lists by address instead.
  divx->CopyTypes(BuildExternalTypeLists().divx);
  transforms.push_back(std::move(divx));
  for (const FileRow &row : kMegaRows) {
    auto f = builtIn(row.clsid, row.merit, QLatin1String(row.name),
                     MpcMegaFolder() + QLatin1String(row.file));
    f->CopyTypes(types(row.types));
    // Set for transforms as well as sources; a nullptr in the row leaves the list empty, while the
    // AC3File row yields ".ac3" and ".dts". It must come before the move into a table.
    f->extensions = strings(row.extensions);
    (row.source ? sources : transforms).push_back(std::move(f));
  }
}
