#include "LanguageRules.h"
#include "MainWindowRig.h"

#include "foundation/TQzLang.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "subtitles/TFmMFPrj_subT.h"
#include "subtitles/TFmSvMFPrj.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const char *const kCodes[] = {"eng", "chs", "cht"};

QString LangPath(const char *code) {
  return QStringLiteral(SONVERA_RESOURCES_DIR "/lang/%1.lang").arg(QLatin1String(code));
}

// Reads a form's texts as the learner sees them, through the translator's
// own export, and fails on each one in another language than the UI's.
class ShownTexts {
 public:
  explicit ShownTexts(int langId) : m_langId(langId) {}

  void Check(QWidget *form) {
    ASSERT_TRUE(m_dir.isValid());
    const QString scratch = m_dir.filePath(QStringLiteral("shown.lang"));
    QFile::remove(scratch);
    {
      TQzLang lang;
      lang.SetFileName(scratch);
      lang.ExportForm(form, true);
    }
    TUnicIniFile shown(scratch);
    const QString section = form->objectName();
    QStringList keys;
    shown.ReadSection(section, keys);
    if (keys.isEmpty()) return;
    for (const char *code : kCodes) {
      EXPECT_TRUE(TUnicIniFile(LangPath(code)).SectionExists(section))
          << "[" << section.toStdString() << "] is missing in " << code << ".lang";
    }
    for (QString key : keys) {
      key = key.section(u'=', 0, 0);
      if (ShowsALanguage(key)) continue;
      const QString text = shown.ReadString(section, key, {});
      const bool wrong =
          m_langId == kUiLangEng ? HasChinese(text) : !EnglishWordsIn(text).isEmpty();
      EXPECT_FALSE(wrong) << kCodes[m_langId] << " UI: [" << section.toStdString() << "] "
                          << key.toStdString() << " = " << text.toStdString();
    }
  }

 private:
  int m_langId;
  QTemporaryDir m_dir;
};

// The modal dialog a click opens, checked while it shows and then closed.
void CheckModalOpenedBy(QAbstractButton *button, ShownTexts &texts) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
      seen = true;
      texts.Check(dialog);
      dialog->reject();
    }
  });
  button->click();
  EXPECT_TRUE(seen) << button->objectName().toStdString() << " opened no dialog";
}

// Every form of the program, the study windows and the study-project windows
// read in the chosen UI language alone, and have their sections in the three
// language files.
TEST(LanguageFormsTest, ShownFormsReadInTheUiLanguage) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start(true);
  for (int langId : {kUiLangEng, kUiLangChs, kUiLangCht}) {
    SCOPED_TRACE(kCodes[langId]);
    window->SetUiLanguage(langId);
    ShownTexts texts(langId);
    for (QWidget *form : TQzLang::ApplicationForms()) texts.Check(form);
    TMFOptsHandle_base project;
    TFmSvMFPrj settings(project);
    ApplyLangToForm(&settings);
    texts.Check(&settings);
    TFmMFPrj_subT subtitles;
    ApplyLangToForm(&subtitles);
    texts.Check(&subtitles);
    auto *colours = window->findChild<QToolButton *>(QStringLiteral("btnAddColor"));
    if (!colours)
      for (QWidget *form : TQzLang::ApplicationForms())
        if (!colours) colours = form->findChild<QToolButton *>(QStringLiteral("btnAddColor"));
    ASSERT_NE(colours, nullptr);
    CheckModalOpenedBy(colours, texts);
  }
}

}  // namespace
