#pragma once

#include "audio_analysis/followread/FoloRdActEditor.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Edits one action of a plan: how many times a play runs, or how long a
// recording or pause lasts (by the sentence's length or in seconds). The
// caller shows it modally and takes Rec() on OK. Main thread.
class TFmFoloRd_center_Plan_Act_editor : public QDialog {
 public:
  explicit TFmFoloRd_center_Plan_Act_editor(QWidget *parent = nullptr);

  void SetRec(const TRec_foloRdAct &rec);
  // The controls read back.
  TRec_foloRdAct Rec();

  QRadioButton *rbBySentence;
  QDoubleSpinBox *EdPcn;
  QLabel *lbPcnPlus;
  QSpinBox *EdPcnPlus;
  QLabel *lbPcnSec;
  QRadioButton *rbBySec;
  QSpinBox *EdSec;
  QLabel *lbSec;
  QLabel *LbCount;
  QLabel *LbTimeResult;
  QPushButton *btnOk;
  QPushButton *btnCancel;

 private:
  void ReadControls();
  void ShowChoice();

  FoloRdActEditor m_editor{TRec_foloRdAct{}};
};

// Shows the action editor for `rec`; true, with `rec` edited, on OK.
bool EditAct(TRec_foloRdAct &rec, QWidget *parent = nullptr);
