// Every options page in each interface language: all texts fit their
// controls. Set SONVERA_SCREENSHOT_DIR to keep a picture of each page.
#include "shell/options/TFmOptions.h"

#include "OptionsTestKit.h"

#include "foundation/TQzLang.h"
#include "shell/options/TFmVsFilter_cfgDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

struct Language {
  const char *file;
  int langId;
  int charset;
};

// The id goes to the rig's host, the charset to TranslateForm together with the file.
const Language kLanguages[] = {{"eng.lang", 0, 1}, {"chs.lang", 1, 134}, {"cht.lang", 2, 136}};

// The two literals join at compile time, so SONVERA_RESOURCES_DIR must be defined as a quoted
// string.
QString langFile(const Language &language) {
  return QStringLiteral(SONVERA_RESOURCES_DIR "/lang/") + QLatin1String(language.file);
}

// Texts of the visible labels, buttons and group boxes of `page` that are cut.
QStringList clippedTexts(QWidget *page) {
  // Each finding is recorded as object name and text, so a failed comparison with an empty list
  // shows which control is too narrow.
  QStringList clipped;
  for (QWidget *w : page->findChildren<QWidget *>()) {
    // True for a widget that would show once page is shown. Controls on a tab that is not current
    // are therefore skipped, and the caller has to bring up each page before measuring it.
    if (!w->isVisibleTo(page)) continue;
    // Wrapping labels are left out because they can continue on another line, so their width alone
    // does not show a cut.
    if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap() &&
                                                 !label->text().isEmpty() &&
                                                 label->width() < label->minimumSizeHint().width())
      clipped << label->objectName() + ": " + label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w);
        button && button->width() < button->minimumSizeHint().width())
      clipped << button->objectName() + ": " + button->text();
    // The title needs its text width plus 16 pixels: a title 100 pixels wide is reported in a box
    // narrower than 116.
    if (auto *group = qobject_cast<QGroupBox *>(w);
        group && group->width() < group->fontMetrics().horizontalAdvance(group->title()) + 16)
      clipped << group->objectName() + ": " + group->title();
  }
  return clipped;
}

// Without the variable nothing is written. The directory must already exist, as saving a picture
// does not create it, and a failed save does not fail the test.
void keep(QWidget *window, const QString &name) {
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) window->grab().save(QDir(dir).filePath(name + ".png"));
}

TEST(OptionsPages, EveryPageFitsItsTextsInEveryLanguage) {
  for (const Language &language : kLanguages) {
    SCOPED_TRACE(language.file);
    OptionsRig rig;
    rig.UseShippedLanguageFiles();
    // Set before Create, so the form finds the right language in the host from the start.
    rig.host.langId = language.langId;
    auto options = rig.Create();
    TranslateForm(options.get(), langFile(language), language.charset);
    EXPECT_NE(options->windowTitle(), QString());
    options->show();
    for (QTreeWidgetItemIterator it(options->tvw1); *it; ++it) {
      // Items with children are passed over; only the leaves are selected and measured.
      if ((*it)->childCount() > 0) continue;
      options->tvw1->setCurrentItem(*it);
      // Lets pending layout and paint events run, so that the widths measured below are those of
      // the page just selected.
      QApplication::processEvents();
      QWidget *page = options->PgCtrl1->currentWidget();
      SCOPED_TRACE(page->objectName().toStdString());
      // Measures the whole form, so texts outside the current page are covered too.
      EXPECT_EQ(clippedTexts(options.get()), QStringList());
      keep(options.get(), QStringLiteral("options_%1_%2")
                              .arg(QLatin1String(language.file).left(3), page->objectName()));
    }
    options->hide();
  }
}

TEST(OptionsPages, TheSubtitleRendererDialogFitsItsTexts) {
  for (const Language &language : kLanguages) {
    SCOPED_TRACE(language.file);
    TFmVsFilter_cfgDlg dialog;
    TranslateForm(&dialog, langFile(language), language.charset);
    dialog.show();
    // Pending layout has to run before the widths are read.
    QApplication::processEvents();
    EXPECT_EQ(clippedTexts(&dialog), QStringList());
    keep(&dialog, QStringLiteral("vsfilter_%1").arg(QLatin1String(language.file).left(3)));
    dialog.hide();
  }
}

}  // namespace
