/*
 * Turns follow-read plans into text files and back, and edits the acts in between. On loading,
 * each act line goes through LineToAct and ParseTimeSpec, and SetRec limits the values before they
 * enter the plan; saving goes back through GetRec, ActToLine and FoloRdTimeToText. Both ways pass
 * through ClampFoloRdTimeSpec, so what is written reads back the same. The default plans are built
 * from a table in code and saved by the same path. Their English description also serves as the
 * mark by which PlanDescriptionToShow recognises an unedited default plan.
 */
#include "playback/study_bar/TFoloRd_Plan.h"

#include "foundation/FileUtils.h"
#include "foundation/UiLanguage.h"
#include "platform/win/TextEncoding.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

// The position is the act type: index 0 is kActRecord, index 3 is kActPause. ActToLine writes the
// name at that index and LineToAct searches for it, so reordering or translating these names would
// change what existing plan files mean.
const QStringList ActTypeNames{"Record", "Play my voice", "Play media", "Pause"};
const QStringList ActTypeNamesLocal{QString::fromUtf8("錄音"), QString::fromUtf8("播放錄音"),
                                    QString::fromUtf8("播放媒體"), QString::fromUtf8("暫停")};
const QStringList ShowSubNames{"Don't care", "Yes", "No"};
const QStringList ShowSubNamesLocal{QString::fromUtf8("略"), "Yes", "No"};
const QStringList DefaultPlanNames{"default_01_simple", "default_02_simple", "default_03_Vantrel"};

namespace {

// Refused as if it were no number: readInt rejects "-99", and readPercent rejects the same factor,
// which it holds as -9900.
constexpr qint32 kNotANumber = -99;

bool readInt(const QString &text, qint32 &out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v == kNotANumber) return false;
  out = v;
  return true;
}

// The factor in hundredths, read from its decimal digits so "1.9" is 190, not
// the 189 a binary float would truncate to.
bool readPercent(const QString &text, qint32 &out) {
  QString t = text.trimmed();
  const bool negative = t.startsWith('-');
  // The sign is taken off first and applied to the finished value, because "-0.5" has the whole
  // part "0", which can't carry it; the result is -50.
  if (negative || t.startsWith('+')) t.remove(0, 1);
  const QString whole = t.section('.', 0, 0);
  const QString fraction = t.section('.', 1);
  if (t.count('.') > 1 || (whole.isEmpty() && fraction.isEmpty())) return false;
  for (const QChar c : whole + fraction)
    if (!c.isDigit()) return false;
  // Seven whole digits give at most 9999999 * 100 + 99 = 999999999, which still fits 32 bits.
  if (whole.size() > 7) return false;
  // Padding with "00" and taking two digits makes "1.9" give 100 + 90, "1.05" give 105 and ".5"
  // give 50. Further decimals are cut off, not rounded.
  const qint64 value = whole.toLongLong() * 100 + (fraction + "00").left(2).toInt();
  out = static_cast<qint32>(negative ? -value : value);
  return !(out == kNotANumber * 100);
}

// Here showSub comes second, while in the record it is the last field. The note stays empty.
TRec_foloRdAct act(quint8 type, quint8 showSub, bool relative, qint32 value, qint32 percent,
                   qint32 offset) {
  TRec_foloRdAct a;
  a.ActType = type;
  a.ShowSub = showSub;
  a.IsRelative = relative;
  a.ActValue = value;
  a.Percent = percent;
  a.OffsetSec = offset;
  return a;
}

struct DefaultPlan {
  const char *name;
  const char *description;
  std::vector<TRec_foloRdAct> acts;
};

// Part of the text that PlanDescriptionToShow compares with. If it changes, default plans already
// on disk no longer match and are shown as stored.
const QString kSystemPlanNote = QStringLiteral("   ----- This Plan is created by Snv system.");
const char *const kPlanTexts = "FmFoloRd_center_setting";

QString withSystemNote(const QString &description, const QString &note) {
  return description + "\r\n\r\n" + note;
}

// In a relative act, the last two numbers are the factor and the offset: 120 and 1 on a 3000 ms
// sentence give 3600 + 1000 = 4600 ms. In a fixed act only the value before them counts for the
// time.
std::vector<DefaultPlan> defaultPlans() {
  return {
      {"default_01_simple",
       "Listen --> speak ",
       {act(kActPlayMedia, 0, false, 1, 110, 1), act(kActRecord, 0, true, 1, 120, 1)}},
      {"default_02_simple",
       "Listen --> speak --> speak --> play my Sound ",
       {act(kActPlayMedia, 0, false, 1, 110, 1), act(kActRecord, 0, true, 1, 130, 1),
        act(kActPause, 0, false, 1, 110, 1), act(kActRecord, 0, true, 1, 100, 1),
        act(kActPlayMyVoice, 0, false, 1, 110, 1)}},
      {"default_03_Vantrel",
       "1st round:    Listen,    speak ,   with subtitle \r\n"
       "2st round:    Listen,    speak ,   no   subtitle \r\n"
       "3st round: no Listen,    speak ,   with subtitle \r\n\r\n"
       "This is According to Dr. Vantrel's famous method.",
       {act(kActPlayMedia, 1, false, 1, 110, 1), act(kActRecord, 1, true, 1, 130, 1),
        act(kActPlayMedia, 2, false, 1, 110, 1), act(kActRecord, 2, true, 1, 120, 1),
        act(kActPause, 1, true, 1, 30, 1), act(kActRecord, 1, true, 1, 100, 1)}},
  };
}

}  // namespace

// Wipes the note and the time values too, so a caller that wants to keep them must save them
// first. Only a record act starts out relative (1.1x + 1); the others start with the fixed value
// 1. Remaining is not touched.
void TFoloRd_act::SetType(quint8 type) {
  ActType = type;
  Note.clear();
  ShowSub = kShowSubUnchanged;
  IsRelative = type == kActRecord;
  ActValue = 1;
  Percent = 110;
  OffsetSec = 1;
}

// The braces fill the record by field order. Swapping two fields of the same type in the struct,
// such as ActValue and Percent, would still compile and mix up the values here.
TRec_foloRdAct TFoloRd_act::GetRec() const {
  return {ActType, Note, IsRelative, ActValue, Percent, OffsetSec, ShowSub};
}

// Limits a copy, so the caller's record stays as it was. Only the time values are limited; type
// and ShowSub are taken as given, and Remaining keeps its count.
void TFoloRd_act::SetRec(const TRec_foloRdAct &input) {
  TRec_foloRdAct rec = input;
  ClampFoloRdTimeSpec(rec);
  ActType = rec.ActType;
  Note = rec.Note;
  IsRelative = rec.IsRelative;
  ActValue = rec.ActValue;
  Percent = rec.Percent;
  OffsetSec = rec.OffsetSec;
  ShowSub = rec.ShowSub;
}

QString TFoloRd_act::GetTimeText() const { return FoloRdTimeToText(GetRec()); }

void ClampFoloRdTimeSpec(TRec_foloRdAct &act) {
  act.ActValue = std::clamp(act.ActValue, 0, kFoloRdMaxActValue);
  act.Percent = std::clamp(act.Percent, 0, kFoloRdMaxPercent);
  // Percent is already at least 0 here, so this rounds down: 119 becomes 110. The upper limit is
  // itself a multiple of the step and stays reachable.
  act.Percent -= act.Percent % kFoloRdPercentStep;
  act.OffsetSec = std::clamp(act.OffsetSec, -kFoloRdMaxOffsetSec, kFoloRdMaxOffsetSec);
}

// Compares all four fields, also those the act doesn't use: two fixed acts that differ only in
// Percent are unequal although they last equally long.
bool FoloRdTimeSpecEquals(const TRec_foloRdAct &a, const TRec_foloRdAct &b) {
  return a.IsRelative == b.IsRelative && a.ActValue == b.ActValue && a.Percent == b.Percent &&
         a.OffsetSec == b.OffsetSec;
}

bool FoloRdActEquals(const TRec_foloRdAct &a, const TRec_foloRdAct &b) {
  return a.ActType == b.ActType && a.Note == b.Note && a.ShowSub == b.ShowSub &&
         FoloRdTimeSpecEquals(a, b);
}

// Never negative: a relative act with a negative offset on a short sentence
// (1.3x - 2 on 400 ms) would otherwise give a timer interval that stalls the plan.
qint32 FoloRdActDurationMs(const TRec_foloRdAct &act, qint32 sentenceMs) {
  // Widened before multiplying: a sentence of 600000 ms at the largest factor, 10000, gives
  // 6000000000 before the division, too much for 32 bits.
  const qint64 ms = act.IsRelative
                        ? qint64(sentenceMs) * act.Percent / 100 + qint64(act.OffsetSec) * 1000
                        : qint64(act.ActValue) * 1000;
  return static_cast<qint32>(std::clamp<qint64>(ms, 0, std::numeric_limits<qint32>::max()));
}

QString FoloRdTimeToText(const TRec_foloRdAct &input) {
  TRec_foloRdAct act = input;
  ClampFoloRdTimeSpec(act);
  // A fixed act is written as its bare value. Its Percent and OffsetSec don't reach the file and
  // come back as the record's defaults.
  if (!act.IsRelative) return QString::number(act.ActValue);
  QString text = QString::asprintf("%3.1f", act.Percent / 100.0) + "x";
  if (act.OffsetSec > 0) text += " + " + QString::number(act.OffsetSec);
  if (act.OffsetSec < 0) text += " - " + QString::number(-act.OffsetSec);
  return text;
}

// An 'x' makes the time relative: "1.3x - 2" gives percent 130 and offset -2, while "2" gives the
// fixed value 2. `act` is written only after everything has parsed, so on false it is unchanged.
// The fields of the other kind are left alone.
bool ParseTimeSpec(const QString &input, TRec_foloRdAct &act) {
  const QString text = input.trimmed().toLower();
  const qsizetype x = text.indexOf('x');
  if (x < 0) {
    qint32 value = 0;
    if (!readInt(text, value)) return false;
    act.IsRelative = false;
    act.ActValue = value;
    ClampFoloRdTimeSpec(act);
    return true;
  }
  qint32 percent = 0, offset = 0;
  if (!readPercent(text.left(x), percent)) return false;
  const QString rest = text.mid(x + 1).trimmed();
  if (!rest.isEmpty()) {
    if (x == text.size() - 1 || !(rest.startsWith('+') || rest.startsWith('-'))) return false;
    if (!readInt(rest.mid(1), offset)) return false;
    // "- -2147483648" has no 32-bit negation: clamp before negating.
    if (rest.startsWith('-')) offset = -std::max(offset, -kFoloRdMaxOffsetSec);
  }
  act.IsRelative = true;
  act.Percent = percent;
  act.OffsetSec = offset;
  ClampFoloRdTimeSpec(act);
  return true;
}

bool TFoloRd_Plan_IO::LineToAct(const QString &line, TRec_foloRdAct &act) {
  // The note is cut off before the line is split, so it may itself contain ';' or '='. Both
  // markers are six characters long, which is the 6 added to `at` below.
  qsizetype at = line.indexOf(" note=", 0, Qt::CaseInsensitive);
  if (at < 0) at = line.indexOf(";note=", 0, Qt::CaseInsensitive);
  if (at < 0) return false;
  // The note stays Unicode: the file is UTF-16, and a learner's notes may be
  // in any language.
  const QString note = line.mid(at + 6);
  QString type, time, showSub;
  // The fields may come in any order and unknown names are passed over. When a name occurs twice,
  // the later one wins.
  for (const QString &entry : line.left(at).split(';')) {
    const QString name = entry.section('=', 0, 0).trimmed();
    const QString value = entry.section('=', 1).trimmed();
    if (name.compare("type", Qt::CaseInsensitive) == 0) type = value;
    if (name.compare("time", Qt::CaseInsensitive) == 0) time = value;
    if (name.compare("showSub", Qt::CaseInsensitive) == 0) showSub = value;
  }
  TRec_foloRdAct parsed;
  if (!ParseTimeSpec(time, parsed)) return false;
  const int typeIndex = static_cast<int>(
      std::find_if(ActTypeNames.begin(), ActTypeNames.end(),
                   [&](const QString &n) { return n.compare(type, Qt::CaseInsensitive) == 0; }) -
      ActTypeNames.begin());
  if (typeIndex >= ActTypeNames.size()) return false;
  parsed.ActType = static_cast<quint8>(typeIndex);
  parsed.Note = note;
  bool ok = false;
  const int show = showSub.toInt(&ok);
  // A missing or bad showSub falls back to unchanged, whereas an unknown type or a bad time
  // rejects the whole line.
  parsed.ShowSub = ok && show >= 0 && show <= 2 ? static_cast<quint8>(show) : kShowSubUnchanged;
  act = parsed;
  return true;
}

QString TFoloRd_Plan_IO::ActToLine(const TRec_foloRdAct &act) {
  return "type=" + ActTypeNames.value(act.ActType) + " ; time=" + FoloRdTimeToText(act) +
         " ; showsub=" + QString::number(act.ShowSub) + " ; note=" + act.Note;
}

bool TFoloRd_Plan_IO::Load(const QString &path) {
  // A save of this plan that was killed before its rename left its temporary copy beside it.
  RemoveSaveLeftover(path);
  if (!SettingsFileExists(path)) return false;
  QStringList lines = TextEncoding::splitLines(LoadWideSettingsFile(path));
  // The first line that starts with "type=" ends the description; from there on, lines that are
  // not acts are dropped without notice.
  const qsizetype firstAct =
      std::find_if(
          lines.begin(), lines.end(),
          [](const QString &l) { return l.trimmed().startsWith("type=", Qt::CaseInsensitive); }) -
      lines.begin();
  const qsizetype descriptionLines = firstAct < lines.size() ? firstAct : 0;
  // Joined with the same line break that withSystemNote uses, since PlanDescriptionToShow compares
  // the whole text.
  plan_.Description = lines.mid(0, descriptionLines).join("\r\n");
  plan_.Clear();
  for (const QString &line : lines.mid(descriptionLines)) {
    TRec_foloRdAct rec;
    if (LineToAct(line.trimmed(), rec)) plan_.Add().SetRec(rec);
  }
  plan_.PlanModified = false;
  return true;
}

// Leaves PlanModified as it is; TFoloRd_Plan::SaveToFile clears it, and only after a successful
// write.
bool TFoloRd_Plan_IO::Save(const QString &path, QString *reason) const {
  QStringList lines;
  // Each description line ends with a line break, so a blank last line is kept.
  if (!plan_.Description.isEmpty()) lines << TextEncoding::splitLines(plan_.Description + "\r\n");
  for (int i = 0; i < plan_.Count(); ++i) lines << ActToLine(plan_.GetAct(i).GetRec());
  return SaveWideTextLines(path, lines, reason);
}

// Each act is allocated on its own, so the returned reference stays valid when the vector grows.
// TRepControl relies on such an address in CurrentAct. PlanModified is not set here.
TFoloRd_act &TFoloRd_Plan::Add() {
  acts_.push_back(std::make_unique<TFoloRd_act>());
  return *acts_.back();
}

TFoloRd_act &TFoloRd_Plan::Insert(int index) {
  // An index below 0 inserts at the front and one past the end appends.
  const auto at = acts_.begin() + std::clamp(index, 0, Count());
  return **acts_.insert(at, std::make_unique<TFoloRd_act>());
}

void TFoloRd_Plan::Delete(int index) {
  if (index >= 0 && index < Count()) acts_.erase(acts_.begin() + index);
}

bool TFoloRd_Plan::LoadFromFile(const QString &path) { return PlanIO.Load(path); }

bool TFoloRd_Plan::SaveToFile(const QString &path, QString *reason) {
  const bool ok = PlanIO.Save(path, reason);
  if (ok) PlanModified = false;
  return ok;
}

// Exchanges the contents, not the objects: a pointer to act `a` then sees what was in `b`, and
// Remaining stays with its place. Both indexes must be valid; MoveUp and MoveDown check them
// first.
void TFoloRd_Plan::SwapActs(int a, int b) {
  const TRec_foloRdAct recA = GetAct(a).GetRec();
  GetAct(a).SetRec(GetAct(b).GetRec());
  GetAct(b).SetRec(recA);
  PlanModified = true;
}

void TFoloRd_Plan::MoveDown(int index) {
  if (index >= 0 && index < Count() - 1) SwapActs(index, index + 1);
}

void TFoloRd_Plan::MoveUp(int index) {
  if (index > 0 && index < Count()) SwapActs(index, index - 1);
}

void EnsureDefaultPlans(const QString &folder) {
  const QString dir = folder.endsWith('/') ? folder : folder + '/';
  for (const DefaultPlan &def : defaultPlans()) {
    const QString path = dir + def.name + ".RepPlan";
    // A default plan the learner has edited is kept, and one that was deleted is written again.
    if (QFileInfo::exists(path)) continue;
    QDir().mkpath(dir);
    TFoloRd_Plan plan;
    for (const TRec_foloRdAct &a : def.acts) plan.Add().SetRec(a);
    plan.Description = withSystemNote(def.description, kSystemPlanNote);
    plan.SaveToFile(path);
  }
}

QString PlanDescriptionToShow(const QString &name, const QString &stored) {
  for (const DefaultPlan &def : defaultPlans()) {
    // Name and text must match exactly, so a description with even one edited character is shown
    // as the learner left it.
    if (name != QLatin1String(def.name) ||
        stored != withSystemNote(def.description, kSystemPlanNote))
      continue;
    const QString key = "Text_" + name;
    return withSystemNote(UiText(kPlanTexts, key.toLatin1().constData(), def.description),
                          UiText(kPlanTexts, "Text_SystemPlan", kSystemPlanNote));
  }
  return stored;
}

bool IsFirstDefaultPlan(const QString &name) {
  return name.compare(DefaultPlanNames.first(), Qt::CaseInsensitive) == 0;
}
