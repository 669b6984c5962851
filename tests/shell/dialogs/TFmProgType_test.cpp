/*
 * Checks the dialog that chooses one of seven modes: how a mode number becomes a radio button with
 * an advanced box, how clicks lead back to ChosenProgType, and which box states are kept in the
 * settings. The fixtures point the user files at a temporary folder before a dialog is built,
 * because the dialog reads the stored states when it is created. The last suite repeats one layout
 * check per interface language.
 */
#include "support/ScopedUiLanguage.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/ProfileStore.h"
#include "shell/dialogs/TFmProgType.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProgTypeChooser : public ::testing::Test {
 protected:
  // The members are built before the constructor's body runs, so dir already exists here although
  // it is declared further down.
  ProgTypeChooser() { InitUserFileNames(dir.path()); }
  QString Stored() { return TIniFile(SetsIniFile).ReadString("FmProgType", "SlcboxCom", "<none>"); }
  QTemporaryDir dir;
};

TEST_F(ProgTypeChooser, ShowsEachModeAndGivesBackTheChoice) {
  // Modes 1 to 6 come in pairs: the odd one is the plain radio button, the even one the same
  // button with its advanced box ticked. Mode 4, for example, is RdoSubE with CboxSubEAdv ticked.
  // Mode 7 has no box. Pointers to members let a row name widgets of a dialog that is built only
  // in the loop.
  struct Row {
    quint8 mode;
    QRadioButton *TFmProgType::*radio;
    QCheckBox *TFmProgType::*advanced;  // the box shown beside it, or null
    bool checked;
  } rows[] = {
      {1, &TFmProgType::RdoDcta, &TFmProgType::cboxDctaAdv, false},
      {2, &TFmProgType::RdoDcta, &TFmProgType::cboxDctaAdv, true},
      {3, &TFmProgType::RdoSubE, &TFmProgType::CboxSubEAdv, false},
      {4, &TFmProgType::RdoSubE, &TFmProgType::CboxSubEAdv, true},
      {5, &TFmProgType::RdoPlay, &TFmProgType::cboxPlayAdv, false},
      {6, &TFmProgType::RdoPlay, &TFmProgType::cboxPlayAdv, true},
      {7, &TFmProgType::RdoFull, nullptr, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(int(row.mode));
    TFmProgType chooser;
    chooser.SetProgType(row.mode, row.mode == 4);
    EXPECT_TRUE((chooser.*row.radio)->isChecked());
    EXPECT_EQ(chooser.ckb_tip_noMoreShow->isChecked(), row.mode == 4);
    int shown = 0;
    // isHidden is asked instead of isVisible, since the dialog is not shown here and isVisible
    // would be false for its children in any case.
    for (QCheckBox *box : {chooser.cboxPlayAdv, chooser.cboxDctaAdv, chooser.CboxSubEAdv})
      shown += !box->isHidden();
    EXPECT_EQ(shown, row.advanced ? 1 : 0);
    if (row.advanced) {
      EXPECT_FALSE((chooser.*row.advanced)->isHidden());
      EXPECT_EQ((chooser.*row.advanced)->isChecked(), row.checked);
    }
    chooser.btn_FmOk->click();
    EXPECT_EQ(chooser.ChosenProgType, row.mode);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
  }
  // Clicks: another radio shows its own box; the box picks the advanced mode.
  TFmProgType chooser;
  chooser.SetProgType(5, false);
  // The mode 2 row above left this box ticked. Unticked here, it makes the click on RdoDcta give 1
  // and not 2.
  chooser.cboxDctaAdv->setChecked(false);  // the boxes keep their states between showings
  chooser.RdoDcta->click();
  EXPECT_EQ(chooser.ChosenProgType, 1);
  EXPECT_TRUE(chooser.cboxPlayAdv->isHidden());
  EXPECT_FALSE(chooser.cboxDctaAdv->isHidden());
  chooser.cboxDctaAdv->click();
  EXPECT_EQ(chooser.ChosenProgType, 2);
  chooser.RdoFull->click();
  EXPECT_EQ(chooser.ChosenProgType, 7);
}

TEST_F(ProgTypeChooser, AdvancedBoxesAndTheDontAskBoxOutliveTheDialog) {
  QList<bool> noMore;
  {
    TFmProgType chooser([&noMore](bool on) { noMore.append(on); });
    chooser.SetProgType(3, false);
    chooser.CboxSubEAdv->click();
    chooser.ckb_tip_noMoreShow->click();
    chooser.btn_FmCancel->click();
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
  }
  EXPECT_EQ(noMore, QList<bool>{true}) << "copied at once, also when cancelled";
  ProfileStore::flush(SetsIniFile);
  // The three flags stand for cboxPlayAdv, cboxDctaAdv and CboxSubEAdv, in that order. In the
  // damaged "1!x" below, the first is read, the x and the lacking third leave their boxes
  // unticked.
  EXPECT_EQ(Stored(), "0!0!1");
  TFmProgType again;
  EXPECT_TRUE(again.CboxSubEAdv->isChecked());
  EXPECT_FALSE(again.cboxPlayAdv->isChecked());
  // A damaged value keeps the boxes' states for what it lacks.
  TIniFile(SetsIniFile).WriteString("FmProgType", "SlcboxCom", "1!x");
  TFmProgType damaged;
  EXPECT_TRUE(damaged.cboxPlayAdv->isChecked());
  EXPECT_FALSE(damaged.cboxDctaAdv->isChecked());
  EXPECT_FALSE(damaged.CboxSubEAdv->isChecked());
}

class ProgTypeChooserLanguages : public ::testing::TestWithParam<int> {
 protected:
  ProgTypeChooserLanguages() { InitUserFileNames(dir.path()); }
  QTemporaryDir dir;
  ScopedUiLanguage language{GetParam()};
};

// Every text whole in each language; SONVERA_SCREENSHOT_DIR keeps the pictures.
TEST_P(ProgTypeChooserLanguages, ShowsWholeTexts) {
  TFmProgType chooser;
  ApplyLangToForm(&chooser);
  chooser.SetProgType(5, false);
  chooser.show();
  QApplication::processEvents();
  // Language 0 is the English one, so only the others must differ from the English caption. That
  // shows the translation was in place before the widths are measured.
  if (GetParam() != 0) {
    EXPECT_NE(chooser.RdoPlay->text(), QStringLiteral("&Play and repeat"));
  }
  for (QAbstractButton *b : chooser.findChildren<QAbstractButton *>()) {
    if (b->isHidden()) continue;
    SCOPED_TRACE(b->objectName().toStdString());
    // The & that marks the shortcut letter takes no room on the screen, so it is removed before
    // measuring.
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove('&')));
  }
  const QString folder = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  const char *names[] = {"eng", "chs", "cht"};
  if (!folder.isEmpty())
    chooser.grab().save(
        QDir(folder).filePath(QStringLiteral("progtype_%1.png").arg(names[GetParam()])));
}

// The values also index names[] in the test above, so a further language needs an entry there too.
INSTANTIATE_TEST_SUITE_P(AllLanguages, ProgTypeChooserLanguages, ::testing::Values(0, 1, 2));

}  // namespace
