// The recording settings and both plan editors as a learner sees them, in
// English and Chinese. Set SONVERA_SCREENSHOT_DIR to keep the pictures for a
// look; without it the test checks that no text of a form is cut off.
#include "audio_analysis/followread/DiskMicrophone.h"
#include "audio_analysis/followread/FoloRdPlanTexts.h"
#include "audio_analysis/followread/TFmFoloRd_ARec_UI.h"
#include "audio_analysis/followread/TFmFoloRd_center_Plan_Act_editor.h"
#include "audio_analysis/followread/TFmFoloRd_center_Plan_Editor.h"
#include "foundation/TQzLang.h"
#include "foundation/UiLanguage.h"
#include "support/ScriptedMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// The program's language files, applied to the forms.
class ScreensUiLanguage : public IUiLanguage {
 public:
  explicit ScreensUiLanguage(int langId) : m_langId(langId), m_previous(SetUiLanguage(this)) {}
  ~ScreensUiLanguage() override { SetUiLanguage(m_previous); }
  ScreensUiLanguage(const ScreensUiLanguage &) = delete;
  ScreensUiLanguage &operator=(const ScreensUiLanguage &) = delete;
  int UiLangId() override { return m_langId; }
  void ApplyLangToForm(QWidget *form) override {
    TranslateForm(form, QString(SONVERA_PROGRAM_DIR "/lang/%1.lang").arg(code()), charset());
  }
  QString code() const { return QStringList{"eng", "chs"}[m_langId]; }
  int charset() const { return m_langId == 0 ? 1 : kCharsetSimplified; }

 private:
  int m_langId;
  IUiLanguage *m_previous;
};

// Shows the form, keeps its picture when asked, and says which texts do not fit.
QStringList showAndKeep(QWidget &form, const QString &name) {
  form.show();
  QApplication::processEvents();
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) form.grab().save(QDir(dir).filePath(name + ".png"));
  QStringList cut;
  for (QWidget *w : form.findChildren<QWidget *>()) {
    if (!w->isVisible()) continue;
    const bool text = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w);
    if (text && w->width() < w->minimumSizeHint().width()) cut << w->objectName();
  }
  return cut;
}

class SetupScreens : public ::testing::TestWithParam<int> {
 protected:
  ScreensUiLanguage ui{GetParam()};
  ScriptedMessageBox box;
};

TEST_P(SetupScreens, RecordingSettings) {
  DiskMicrophone mic(QByteArray(3200, '\0'));
  TFmFoloRd_ARec_UI form;
  ApplyLangToForm(&form);
  form.Init(mic.dir.filePath("record_mySnd1.wav"), {});
  form.btnMore->click();
  EXPECT_EQ(showAndKeep(form, "recording-settings-" + ui.code()), QStringList());
  EXPECT_NE(form.windowTitle(), QString());
}

TEST_P(SetupScreens, PlanEditors) {
  QTemporaryDir dir;
  EnsureDefaultPlans(dir.path());
  TFmFoloRd_center_Plan_Editor plans(ui.charset());
  ApplyLangToForm(&plans);
  plans.Init(dir.path(), "default_02_simple");
  EXPECT_EQ(showAndKeep(plans, "plan-editor-" + ui.code()), QStringList());
  if (GetParam() == 1) {
    EXPECT_EQ(plans.gd1->horizontalHeaderItem(0)->text(), QStringLiteral("动作"));
  }

  TFmFoloRd_center_Plan_Act_editor act;
  ApplyLangToForm(&act);
  act.SetRec(plans.Editor().Plan().GetAct(1).GetRec());
  EXPECT_EQ(showAndKeep(act, "action-editor-" + ui.code()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Languages, SetupScreens, ::testing::Values(0, 1));
}  // namespace
