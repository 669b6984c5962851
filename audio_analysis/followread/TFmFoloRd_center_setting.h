#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class QTextEdit;

// The follow-read settings: the plan to follow (with its description), the
// plan editor and the microphone settings. Modal; the caller takes the plan
// chosen (GetPlanName) when it closes. Main thread only.
class TFmFoloRd_center_setting : public QDialog {
 public:
  explicit TFmFoloRd_center_setting(QWidget *parent = nullptr);

  // The plan folder's plans (default plans written where missing), `planName`
  // chosen, else the default plan.
  void Init(const QString &planFolder, const QString &planName);
  QString GetPlanName() const;

  // The plan editor on the folder, given the chosen plan and giving back the
  // plan it ended on; and the recording settings. Set by the controller.
  std::function<void(QString &planName)> OnEditPlans;
  std::function<void()> OnAdjustMic;

  QComboBox *cBoxPlan = nullptr;
  QTextEdit *RichEdit1 = nullptr;
  QPushButton *btnPlanEditor = nullptr;
  QPushButton *btnAdjMic = nullptr;
  QPushButton *btnOK = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void FillPlans(const QString &planName);
  void cBoxPlanChange();
  void btnPlanEditorClick();
  void btnAdjMicClick();

  QString m_planFolder;
};
