/*
 * Moves an options record to and from two settings files. ReadOptionFiles and WriteOptionFiles
 * each finish with the first file, through readAnsi or writeAnsi, before opening the second. A
 * list or a row of numbers is packed into one text under a single key, and numbers are known by
 * position alone. Most reads fall back on what the record already holds, so callers should fill it
 * with defaults before reading.
 */
#include "shell/options/TOptionValues.h"

#include "foundation/DelimitedText.h"
#include "foundation/TUnicIniFile.h"
#include "shell/options/OptionNumbers.h"

#include <QDir>

#include <cmath>

namespace {

const QString kItems = QStringLiteral("LbItems");
const QString kChecked = QStringLiteral("LbItems_cked");
// Indexed by the kFont constants. Changing the order here would load stored fonts into the wrong
// samples.
const char *const kFontSections[kFontCount] = {
    "lbfont_Fsn_font",        "lbfont_non_font",        "lbnoteFontSP_font",
    "lbnoteFontSPTTg_font",   "LbSrtVwrFontSP_font",    "LbSrtVwrFontSPTTg_font",
    "LbDctaFontSP_font_Line", "LbDctaFontSP_font_para", "LbDctaFontSPTTg_line",
    "LbDctaFontSPTTg_para",   "lbEffect_non_font",      "lbEffect_Fsn_font"};
const char *const kEffectSections[2] = {"lbEffect_non", "lbEffect_Fsn"};
const QString kEffectKey = QStringLiteral("slTAAEffect");
const QString kUniSection = QStringLiteral("TFmOptions");

// Float and Rounded are read alike and differ only when written; Check is written as 1 or 0,
// Integer as a signed 32-bit number.
enum class MiscKind { Float, Rounded, Check, Integer };
// One kind per Misc position. If kMiscCount grew without a new entry here, the added position
// would silently be Float, the enumerator with value zero.
constexpr MiscKind kMiscKinds[kMiscCount] = {
    MiscKind::Float,   MiscKind::Rounded, MiscKind::Float,   MiscKind::Rounded, MiscKind::Check,
    MiscKind::Float,   MiscKind::Check,   MiscKind::Rounded, MiscKind::Rounded, MiscKind::Check,
    MiscKind::Integer, MiscKind::Integer, MiscKind::Integer, MiscKind::Integer, MiscKind::Integer,
    MiscKind::Check,   MiscKind::Check};

// The profile reader drops one pair of quotes around a whole value, which
// would turn a list whose first and last items are quoted into other items.
// Such a value gets one more pair, which that reader takes off again.
QString profileSafe(const QString &value) {
  // For example, "a","b" starts and ends with a quote and is stored as ""a","b"", while "a",b is
  // stored unchanged. A lone quote is too short to count as a pair.
  const bool wrapped = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                       value.back() == value.front();
  return wrapped ? u'"' + value + u'"' : value;
}

void writeText(TUnicCustomIniFile &ini, const QString &section, const QString &key,
               const QString &value) {
  ini.WriteString(section, key, profileSafe(value));
}

// A missing key gives `fallback` as it is.
QString readText(TUnicCustomIniFile &ini, const QString &section, const QString &key,
                 const QString &fallback) {
  return ini.ReadString(section, key, fallback);
}

// Joins in array order: 1, 2 and 3 give 1!2!3.
QString numbersText(const qint32 *numbers, int count) {
  QStringList items;
  for (int i = 0; i < count; ++i) items.append(QString::number(numbers[i]));
  return items.join(u'!');
}

// The present numbers, packed as text, serve as the fallback, so a missing key leads back to the
// same numbers.
void readNumbers(TUnicCustomIniFile &ini, const QString &section, const QString &key,
                 qint32 *numbers, int count) {
  const QStringList items =
      SplitDelimited(readText(ini, section, key, numbersText(numbers, count)));
  for (int i = 0; i < count; ++i) TakeInt(items, i, &numbers[i]);
}

// One character per mark and no separator: on, off, on gives 101.
QString checkText(const TCheckListValue &list) {
  QString text;
  for (bool on : list.Checked) text += on ? u'1' : u'0';
  return text;
}

void writeCheckList(TUnicCustomIniFile &ini, const QString &section, const TCheckListValue &list) {
  writeText(ini, section, kItems, JoinDelimited(list.Items));
  writeText(ini, section, kChecked, checkText(list));
}

// The items are replaced; the check text then sets the marks of as many items
// as it has characters, and the others keep the mark their position had.
void readCheckList(TUnicCustomIniFile &ini, const QString &section, TCheckListValue &list) {
  // The empty fallback means that a missing check text changes no marks. With three items and the
  // text 10, the first is set, the second cleared and the third left as it was.
  const QString checks = readText(ini, section, kChecked, QString());
  list.Items = SplitDelimited(readText(ini, section, kItems, JoinDelimited(list.Items)));
  // Keeps one mark per item: surplus marks are dropped and added positions start unchecked.
  list.Checked.resize(list.Items.size(), false);
  for (int i = 0; i < list.Items.size() && i < checks.size(); ++i)
    list.Checked[i] = checks[i] == u'1';
}

QString miscText(const std::array<double, kMiscCount> &misc) {
  QStringList items;
  for (int i = 0; i < kMiscCount; ++i) {
    switch (kMiscKinds[i]) {
      case MiscKind::Float:
        items.append(FormatOptionFloat(misc[i]));
        break;
      case MiscKind::Rounded:
        // Rounds only the text that is written, halves away from zero: 2.5 is saved as 3 while the
        // record keeps 2.5.
        items.append(FormatOptionFloat(std::round(misc[i])));
        break;
      case MiscKind::Check:
        items.append(misc[i] != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        break;
      case MiscKind::Integer:
        // The value must fit a signed 32-bit integer, since converting a larger double is
        // undefined. CollectOptionValues sees to this by casting colours to qint32 first.
        items.append(QString::number(qint32(misc[i])));
        break;
    }
  }
  return items.join(u'!');
}

// A list from an older version can be shorter: its missing check and integer
// positions read as 0, its missing floating ones keep their value.
void readMisc(const QStringList &items, std::array<double, kMiscCount> &misc) {
  for (int i = 0; i < kMiscCount; ++i) {
    if (kMiscKinds[i] == MiscKind::Float || kMiscKinds[i] == MiscKind::Rounded) {
      TakeFloat(items, i, &misc[i]);
      continue;
    }
    if (i >= items.size()) {
      misc[i] = 0;
      continue;
    }
    qint32 number = 0;
    // A position that is present but can't be parsed keeps its old value, unlike a missing one.
    if (!ParseOptionInt(items[i], &number)) continue;
    // Any nonzero number counts as checked, so 5 becomes 1.
    misc[i] = kMiscKinds[i] == MiscKind::Check ? (number != 0 ? 1 : 0) : number;
  }
}

// Serves both directions, with save choosing which. The range includes from and excludes to;
// loading changes the fonts in place.
void saveLoadFonts(TUnicCustomIniFile &ini, bool save, std::array<TFontSpec, kFontCount> &fonts,
                   int from, int to) {
  for (int i = from; i < to; ++i)
    SaveLoadFontIni(ini, save, QLatin1String(kFontSections[i]), u'!', fonts[i]);
}

// Takes a copy because the shared font routine needs a modifiable array, while WriteOptionFiles
// has only a const record.
void writeAnsi(TUnicCustomIniFile &ini, TOptionValues values) {
  writeCheckList(ini, "FmOpt_LbVideoExt", values.VideoExt);
  writeCheckList(ini, "FmOpt_LbAudioExt", values.AudioExt);
  writeText(ini, "lbsrtEng", kItems, JoinDelimited(values.SrtEng));
  writeText(ini, "lbsrtChi", kItems, JoinDelimited(values.SrtChi));
  // The counts, 6 here and 24 for each effect below, must agree with those in readAnsi and must
  // not exceed the arrays, as only a bare pointer is passed.
  writeText(ini, "FmOpt", "SlclcbSkip", numbersText(values.SkipColors.data(), 6));
  writeText(ini, "FmOpt_misc", "sl_misc", miscText(values.Misc));
  saveLoadFonts(ini, true, values.Fonts, 0, kFontEffectNon);
  for (int i = 0; i < 2; ++i)
    writeText(ini, kEffectSections[i], kEffectKey, numbersText(values.Effects[i].data(), 24));
  saveLoadFonts(ini, true, values.Fonts, kFontEffectNon, kFontCount);
}

// Sections and keys must match writeAnsi exactly; a key renamed on one side only would read as
// missing and yield the fallback.
void readAnsi(TUnicCustomIniFile &ini, TOptionValues &values) {
  readCheckList(ini, "FmOpt_LbVideoExt", values.VideoExt);
  readCheckList(ini, "FmOpt_LbAudioExt", values.AudioExt);
  values.SrtEng = SplitDelimited(readText(ini, "lbsrtEng", kItems, JoinDelimited(values.SrtEng)));
  values.SrtChi = SplitDelimited(readText(ini, "lbsrtChi", kItems, JoinDelimited(values.SrtChi)));
  readNumbers(ini, "FmOpt", "SlclcbSkip", values.SkipColors.data(), 6);
  // With the key missing, the present values still pass through miscText and back, so a Rounded
  // value of 2.4 comes out as 2.
  readMisc(SplitDelimited(readText(ini, "FmOpt_misc", "sl_misc", miscText(values.Misc))),
           values.Misc);
  saveLoadFonts(ini, false, values.Fonts, 0, kFontEffectNon);
  for (int i = 0; i < 2; ++i)
    readNumbers(ini, kEffectSections[i], kEffectKey, values.Effects[i].data(), 24);
  saveLoadFonts(ini, false, values.Fonts, kFontEffectNon, kFontCount);
}

}  // namespace

QString DefaultUserDictFolder() { return QDir::homePath() + QStringLiteral("/.stardict/dic/"); }

void ReadOptionFiles(const QString &ansiFile, const QString &unicodeFile, TOptionValues &values) {
  {
    // The block closes this file before the other one is opened.
    TIniFile ini(ansiFile);
    readAnsi(ini, values);
  }
  TUnicIniFile ini(unicodeFile);
  // These four entries have fixed defaults and ignore what the record held; the name and ShPath
  // below fall back on the record.
  values.DictPath =
      readText(ini, kUniSection, "EdDictPath_UserAssign_text", DefaultUserDictFolder());
  values.NoteDir = readText(ini, kUniSection, "edDir_Note_text", "c:\\multimedia\\note\\");
  values.SrtEngEntry = readText(ini, kUniSection, "edsrtEng_text", ".srt");
  values.SrtChiEntry = readText(ini, kUniSection, "edsrtChi_text", ".big5.srt");
  values.MyName = readText(ini, kUniSection, "edmyname_text", values.MyName);
  values.ShPath =
      SplitDelimited(readText(ini, "FmOpt_LbShPath", kItems, JoinDelimited(values.ShPath)));
}

void WriteOptionFiles(const QString &ansiFile, const QString &unicodeFile,
                      const TOptionValues &values) {
  {
    TIniFile ini(ansiFile);
    writeAnsi(ini, values);
  }
  TUnicIniFile ini(unicodeFile);
  // Paths and names go through writeText too, so one that is itself wrapped in quotes keeps them
  // when read back.
  writeText(ini, kUniSection, "EdDictPath_UserAssign_text", values.DictPath);
  writeText(ini, kUniSection, "edDir_Note_text", values.NoteDir);
  writeText(ini, kUniSection, "edsrtEng_text", values.SrtEngEntry);
  writeText(ini, kUniSection, "edsrtChi_text", values.SrtChiEntry);
  writeText(ini, kUniSection, "edmyname_text", values.MyName);
  writeText(ini, "FmOpt_LbShPath", kItems, JoinDelimited(values.ShPath));
}
