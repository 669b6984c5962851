/*
 * Holds four media type lists as readable text and turns them into GUID lists once, on the first
 * call to BuildExternalTypeLists; later calls return the same object.
 */
#include "playback/graph/ExternalTypeLists.h"

#include "playback/graph/TypeListText.h"

#include <QString>

namespace {
// Adjacent literals are joined with nothing between them, so each piece but the last must end in a
// space; without it "WVC1" and "[vids]" would run together. Many codes appear in both cases
// because a subtype GUID made from a four-character code holds the byte values of its letters:
// "XVID" starts with 0x58 and "xvid" with 0x78, so they are different GUIDs.
const char kFfdshowVideoText[] =
    "[vids] NULL [ENCRYPTED_PACK] NULL MPEG2_VIDEO AVC1 WVC1 "
    "[vids] XVID xvid DIVX divx DX50 dx50 H264 h264 AVC1 avc1 H263 h263 DIV3 div3 MP43 mp43 "
    "MP42 mp42 MP41 mp41 MP4V mp4v MP4S mp4s SEDG sedg WMV1 wmv1 WMV2 wmv2 WMV3 wmv3 WVC1 wvc1 "
    "VP50 vp50 VP60 vp60 VP61 vp61 VP62 vp62 VP6F vp6f FLV4 flv4 HFYU hfyu 3IV2 3iv2 3IVX 3ivx "
    "MPEG1Packet MPEG1Payload MPEG2_VIDEO MPG2 mpg2 EM2V em2v MMES mmes VP31 vp31 TSCC tscc "
    "CRAM cram AVRN avrn FPS1 fps1 WMVP wmvp WVP2 wvp2 MJPG mjpg MJPA mjpa AMVV SP5X DVSD dvsd "
    "DV25 dv25 DV50 dv50 CDVC cdvc CDV5 cdv5 DVIS dvis PDVC pdvc YV12 IYUV YUY2 YUYV UYVY VYUY "
    "RGB32 RGB24 RGB555 RGB565 NULL "
    "[txts] NULL [{E487EB08-6B26-4BE9-9DD3-993434D313FD}] NULL [vids] SUBPICTURE";

// A bracketed name is followed by the subtypes that go with it, so a subtype carried in several
// containers, such as AC3_AUDIO, is repeated after each of them.
const char kFfdshowAudio[] =
    "[auds] 0x0001 0x0055 0x0050 MPEG1Payload MPEG1Packet MPEG2_AUDIO "
    "[STANDARD_PACK] MPEG2_AUDIO [PES] MPEG2_AUDIO [ENCRYPTED_PACK] MPEG2_AUDIO "
    "[auds] 0x2000 "
    "[PES] AC3_AUDIO [STANDARD_PACK] AC3_AUDIO [auds] AC3_AUDIO [ENCRYPTED_PACK] AC3_AUDIO "
    "[auds] 0x2001 "
    "[PES] DTS_AUDIO [STANDARD_PACK] DTS_AUDIO [auds] DTS_AUDIO [ENCRYPTED_PACK] DTS_AUDIO "
    "[STANDARD_PACK] LPCM_AUDIO [PES] LPCM_AUDIO [auds] LPCM_AUDIO "
    "[auds] {949F97FD-56F6-4527-B4AE-DDEB375AB80F} [ENCRYPTED_PACK] LPCM_AUDIO "
    "[auds] 0xAAC0 0x00FF MP4A 0x706D mp4a 0x0160 0x0161 0x00FE samr 0x0062 0x0011 0x0061 ima4 "
    "AMVA ASWF 0x0002 0x0200 0x0020 0x0045 0xF1AC {1541C5C0-CDDF-477D-BC0A-86F8AE7F8354} 0x77A1 "
    "0x566F 0x3313 alaw 0x0006 0x0007 ulaw ULAW 0x0031 MAC3 MAC6 qdm2 QDM2 sowt SOWT twos TWOS "
    "in32 IN32 in24 IN24 fl32 FL32 fl64 FL64 0x0022 14_4 28_8 0x0401 0x0270 "
    "{4C4C454E-0000-0010-8000-00AA00389B71} {CDDCA2D5-6D75-4F98-840E-737BEDD5C63B} "
    "{8D2FD10B-5841-4A6B-8905-588FEC1ADED9} {8A0566AC-42B3-4AD9-ACA3-93B906DDF98A} "
    "{4288B843-610B-4E15-A53B-43007FCFF614} {71CFA727-37E4-404A-AEC0-34842532EFF7} "
    "{F6498F57-B399-4A43-A6FA-F694AD42B9BE} 0x0001 {20776172-0000-0010-8000-00AA00389B71} 0x0003";

const char kMpcVideo[] =
    "[vids] FLV1 flv1 FLV4 flv4 VP6F vp6f VP50 vp50 VP60 vp60 VP61 vp61 VP62 vp62 VP6A vp6a "
    "XVID xvid XVIX xvix DX50 dx50 DIVX divx WMV1 wmv1 WMV2 wmv2 WMV3 wmv3 DIV3 div3 DVX3 dvx3 "
    "MP43 mp43 COL1 col1 DIV4 div4 DIV5 div5 DIV6 div6 AP41 ap41 MPG3 mpg3 DIV2 div2 MP42 mp42 "
    "MPG4 mpg4 DIV1 div1 MP41 mp41 AMVV H264 h264 X264 x264 VSSH vssh DAVC davc PAVC pavc AVC1 "
    "avc1 {8D2D71CB-243F-45E3-B2D8-5FD7967EC09B} SVQ3 SVQ1 H263 h263 THEO theo WVC1 wvc1 MP4V "
    "mp4v m4s2 m4s2 MP4S mp4s 3IV1 3iv1 3IV2 3iv2 3IVX 3ivx BLZ0 blz0 DM4V dm4v FFDS ffds FVFW "
    "fvfw DXGM dxgm FMP4 fmp4 HDX4 hdx4 LMP4 lmp4 NDIG ndig RMP4 rmp4 SMP4 smp4 SEDG NV12 NV24";

const char kDivx[] =
    "[vids] XVID xvid divx DIVX dvx1 DVX1 dx50 DX50 DIV3 div3 DIV4 div4 DIV5 div5 DIV6 div6 "
    "DXM4 dxm4 3IV1 3IV2 NULL";

std::vector<GUID> parse(const char *text) {
  std::vector<GUID> list;
  ParseTypeListText(QLatin1String(text), &list);
  return list;
}
}  // namespace

const ExternalTypeLists &BuildExternalTypeLists() {
  // The four calls must follow the order of the fields; they return the same type, so the compiler
  // would not notice a swap. A function-local static is built once even when threads race for the
  // first call, and the returned reference stays valid until the program exits.
  static const ExternalTypeLists lists{parse(kFfdshowVideoText), parse(kFfdshowAudio),
                                       parse(kMpcVideo), parse(kDivx)};
  return lists;
}
