#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Follow-read plans: what the learner does with each sentence (listen, record,
// play the recording back, pause), stored as ".RepPlan" text files.

constexpr quint8 kActRecord = 0;
constexpr quint8 kActPlayMyVoice = 1;
constexpr quint8 kActPlayMedia = 2;
constexpr quint8 kActPause = 3;

// Subtitle display during an act.
constexpr quint8 kShowSubUnchanged = 0;
constexpr quint8 kShowSubMessageAndSentence = 1;
constexpr quint8 kShowSubMessageOnly = 2;

extern const QStringList ActTypeNames;       // used in plan files
extern const QStringList ActTypeNamesLocal;  // shown in the plan editor
extern const QStringList ShowSubNames;
extern const QStringList ShowSubNamesLocal;
extern const QStringList DefaultPlanNames;

// One act as a plain value, for copying and comparing.
struct TRec_foloRdAct {
  quint8 ActType = kActPlayMedia;
  QString Note;
  bool IsRelative = false;  // the duration follows the sentence length
  qint32 ActValue = 1;      // seconds (record, pause) or number of plays
  qint32 Percent = 110;     // factor of the sentence length, 110 = 1.1 times
  qint32 OffsetSec = 1;     // added to a relative duration; may be negative
  quint8 ShowSub = kShowSubUnchanged;
};

class TFoloRd_act {
 public:
  TFoloRd_act() { SetType(kActPlayMedia); }

  quint8 ActType = kActPlayMedia;
  QString Note;
  bool IsRelative = false;
  qint32 ActValue = 1;
  qint32 Percent = 110;
  qint32 OffsetSec = 1;
  quint8 ShowSub = kShowSubUnchanged;
  qint32 Remaining = 0;  // run-time counter of the controller, not stored

  void SetType(quint8 type);  // the type with its defaults
  void ResetToType() { SetType(ActType); }
  TRec_foloRdAct GetRec() const;
  void SetRec(const TRec_foloRdAct &rec);  // time values brought within the limits
  QString GetTimeText() const;
};

// Every time specification is kept within these limits, so that each value a
// plan file holds reads back the same (a factor is written with one decimal:
// Percent moves in steps of 10). The plan editor's fields take them as ranges.
constexpr qint32 kFoloRdMaxActValue = 3600;   // seconds or plays, at least 0
constexpr qint32 kFoloRdMaxPercent = 10000;   // 100.0 times the sentence, at least 0
constexpr qint32 kFoloRdPercentStep = 10;     // smaller parts are cut off
constexpr qint32 kFoloRdMaxOffsetSec = 3600;  // either sign

// Brings the time values of `act` within the limits above.
void ClampFoloRdTimeSpec(TRec_foloRdAct &act);

bool FoloRdTimeSpecEquals(const TRec_foloRdAct &a, const TRec_foloRdAct &b);
bool FoloRdActEquals(const TRec_foloRdAct &a, const TRec_foloRdAct &b);
// Relative: sentenceMs x Percent / 100 + OffsetSec x 1000; fixed: ActValue x 1000;
// at least 0.
qint32 FoloRdActDurationMs(const TRec_foloRdAct &act, qint32 sentenceMs);
// "2", "1.1x", "1.1x + 1", "1.3x - 2", of the values within the limits.
QString FoloRdTimeToText(const TRec_foloRdAct &act);
// Reads what FoloRdTimeToText writes into the time fields of `act`, brought
// within the limits.
bool ParseTimeSpec(const QString &text, TRec_foloRdAct &act);

class TFoloRd_Plan;

class TFoloRd_Plan_IO {
 public:
  explicit TFoloRd_Plan_IO(TFoloRd_Plan &plan) : plan_(plan) {}
  // Removes what killed saves of the file left beside it, then reads it.
  bool Load(const QString &path);
  // False with the system's reason in *reason when the file couldn't be written.
  bool Save(const QString &path, QString *reason = nullptr) const;
  // One act line; false when the line is not an act.
  static bool LineToAct(const QString &line, TRec_foloRdAct &act);
  static QString ActToLine(const TRec_foloRdAct &act);

 private:
  TFoloRd_Plan &plan_;
};

class TFoloRd_Plan {
 public:
  TFoloRd_Plan() : PlanIO(*this) {}

  TFoloRd_Plan_IO PlanIO;
  QString Description;
  bool PlanModified = false;

  int Count() const { return static_cast<int>(acts_.size()); }
  TFoloRd_act &GetAct(int index) { return *acts_[static_cast<size_t>(index)]; }
  const TFoloRd_act &GetAct(int index) const { return *acts_[static_cast<size_t>(index)]; }
  TFoloRd_act &Add();
  // A new act (play media) at `index` (0..Count()).
  TFoloRd_act &Insert(int index);
  void Delete(int index);
  void Clear() { acts_.clear(); }

  bool LoadFromFile(const QString &path);
  bool SaveToFile(const QString &path, QString *reason = nullptr);

  void SwapActs(int a, int b);
  void MoveDown(int index);
  void MoveUp(int index);

 private:
  std::vector<std::unique_ptr<TFoloRd_act>> acts_;
};

// Writes each default plan that is missing from `folder`; never overwrites.
void EnsureDefaultPlans(const QString &folder);
bool IsFirstDefaultPlan(const QString &name);
// The description of plan `name` as the learner reads it: `stored`, or, when
// that is the English one a default plan was written with, the same text in
// the UI language.
QString PlanDescriptionToShow(const QString &name, const QString &stored);
