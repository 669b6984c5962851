#pragma once

#include "foundation/SharedUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Everything the options window keeps in its two files, as plain values. The
// window fills it from its controls, the files are read over it (a value that
// is missing or damaged keeps what the control held) and the window sets its
// controls from it again.
// The dictionary folder offered until the learner names one: StarDict's
// own folder in the home folder.
QString DefaultUserDictFolder();

struct TCheckListValue {
  QStringList Items;
  QList<bool> Checked;  // one per item
};

// The 24 numbers of a text effect, in the files' order: alpha, blur, noise,
// spray, angle, outline, horizontal and vertical mirror; shadow on, alpha,
// blur, colour, x and y offset; gradient on, start and end colour, style;
// texture on, mode; outline skin on, colour, depth, alpha.
using TEffectNumbers = std::array<qint32, 24>;

// The positions of "sl_misc".
enum TMiscIndex {
  kMiscPrevJumpGap,        // spinPrevJumpGap
  kMiscPrevNextT,          // spinPrevNextT_main
  kMiscAfterPauseRewind,   // spin_AfterPause_play_rewndSeconds
  kMiscShowTimeProlong,    // spinShowTime_Prolong
  kMiscClipBufferOn,       // cbox_Mp_clipSet_BufferTime
  kMiscClipBufferTime,     // spin_Mp_clipSet_BufferTime
  kMiscDictPathDefault,    // cbox_dictpath_useDefault
  kMiscSpaceSecond,        // spinSpace_second_Subtitle
  kMiscSpaceTimetag,       // spinSpace_timetag_Subtitle
  kMiscIdentNote,          // Ckbx_Ident_note
  kMiscRhNote,             // clBx_rhNote
  kMiscRhSrtVwr,           // clBx_rhSrtVwr
  kMiscDctaPara,           // clBx_Dcta_Para
  kMiscDctaLine,           // clBx_Dcta_Line
  kMiscDecimalPlaces,      // the tag of GpBx_LrcRtf_DecimalPt1
  kMiscNoBuiltinDecoders,  // ckb_dec_noBuildInFt
  kMiscSpellLive,          // cBx_spellLive
  kMiscCount
};

// The fonts of the 8-bit file, in the order written.
enum TFontIndex {
  kFontFsn,          // Lbfont_Fsn
  kFontNon,          // Lbfont_non
  kFontNote,         // LbNoteFontSample
  kFontNoteTag,      // LbNoteFontSample_TimeTag
  kFontSrtVwr,       // LbSrtVwrFontSample
  kFontSrtVwrTag,    // LbSrtVwrFontSample_TimeTag
  kFontDctaLine,     // LbDctaFontSample_line
  kFontDctaPara,     // LbDctaFontSample_Para
  kFontDctaTagLine,  // LbDctaFontSample_TimeTag_line
  kFontDctaTagPara,  // LbDctaFontSample_TimeTag_Para
  kFontEffectNon,    // lbEffect_non
  kFontEffectFsn,    // lbEffect_Fsn
  kFontCount
};

struct TOptionValues {
  // "sets_FmOpts.ini"
  TCheckListValue VideoExt;            // lbVideoExt
  TCheckListValue AudioExt;            // lbAudioExt
  QStringList SrtEng;                  // lbSrtEng
  QStringList SrtChi;                  // lbSrtChi
  std::array<qint32, 6> SkipColors{};  // clcbSkip0..4 and clcbSkip6
  std::array<double, kMiscCount> Misc{};
  std::array<TFontSpec, kFontCount> Fonts;
  std::array<TEffectNumbers, 2> Effects{};  // lbEffect_non, lbEffect_Fsn

  // "sets_uni_FmOpts.ini"
  QString DictPath;     // EdDictPath_UserAssign
  QString NoteDir;      // edDir_Note
  QString SrtEngEntry;  // edsrtEng
  QString SrtChiEntry;  // edsrtChi
  QString MyName;       // EdMyName
  QStringList ShPath;   // LbShPath
};

// Reads both files over `values` in the written order; what is missing or
// damaged keeps its value, except the Unicode texts, whose missing keys take
// their fixed defaults. A missing Unicode file is created empty.
// EIniFileException when it can't be.
void ReadOptionFiles(const QString &ansiFile, const QString &unicodeFile, TOptionValues &values);
// Writes the 8-bit file and then the Unicode file. EIniFileException when a
// file can't be written.
void WriteOptionFiles(const QString &ansiFile, const QString &unicodeFile,
                      const TOptionValues &values);
