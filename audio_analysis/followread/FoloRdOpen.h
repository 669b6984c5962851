#pragma once

#include <QString>

#include <memory>

class IFollowReadHost;
class TFmFoloRdUI;
class TFmFoloRd_center;
class TFmFoloRd_center_Rec_MySnd;

// The follow-read set as the main window keeps it: the window, the record
// controller behind its record switch and the controller, made on first use.
struct TFoloRdSet {
  TFoloRdSet();
  ~TFoloRdSet();
  std::unique_ptr<TFmFoloRdUI> Window;
  std::unique_ptr<TFmFoloRd_center_Rec_MySnd> Recorder;
  std::unique_ptr<TFmFoloRd_center> Center;
};

// Opens follow-read on the current sentence, making the set on first use.
void OpenFoloRd(TFoloRdSet &set, IFollowReadHost &host);
// Closes the window when follow-read is open (its close runs the close-down).
void CloseFoloRd(TFoloRdSet &set);
// Closes follow-read down and frees the set.
void FreeFoloRd(TFoloRdSet &set);
// The ".RepPlan" file of a plan in the plan folder; empty for an empty name.
QString PlanFileName(const QString &name);
