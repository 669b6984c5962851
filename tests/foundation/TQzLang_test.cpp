/*
 * Checks that the texts of forms are replaced from a language file and can be exported to one
 * again. Such a file is an ini with a section for each form, named after the form's object name,
 * and keys made from a control's object name and the property. Shared name lists decide which
 * controls are passed over and which combo boxes take part, so the fixture sets them for each test
 * and puts them back. A language owner decides which form's section serves a widget that sits in
 * another window, and the last test compares the shipped files with the keys of live forms.
 */
#include "foundation/TQzLang.h"

#include "foundation/ConstStrings.h"
#include "foundation/FileUtils.h"
#include "foundation/TFm_Qz_messagedlg.h"
#include "foundation/TUnicIniFile.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The object name matters as much as the widget, since the keys of the language file are built
// from it. The parent given here deletes the widget.
template <typename T>
T *named(QWidget *parent, const char *name) {
  auto *w = new T(parent);
  w->setObjectName(name);
  return w;
}

// A form with one control of every kind the language files reach.
class DemoForm : public QDialog {
 public:
  DemoForm() {
    // This name picks the section [TFmDemo].
    setObjectName("TFmDemo");
    setWindowTitle("Demo");
    lbA = named<QLabel>(this, "lbA");
    lbA->setText("Label");
    btnGo = named<QPushButton>(this, "btnGo");
    btnGo->setText("&Go");
    btnGo->setToolTip("Go now");
    actPlay = new QAction("Play", this);
    actPlay->setObjectName("actPlay");
    tbPlay = named<QToolButton>(this, "tbPlay");
    // The button takes its text from the action, and Qt copies it again whenever the action
    // changes.
    tbPlay->setDefaultAction(actPlay);
    mnuFile = new QMenu("File", this);
    mnuFile->setObjectName("mnuFile");
    gbx = named<QGroupBox>(this, "gbx");
    gbx->setTitle("Group");
    tv = named<QTreeWidget>(this, "tv");
    // Items are numbered through all levels, parent before child: Top is 0 and Child is 1, which
    // is why tvItems1_Text reaches Child.
    auto *top = new QTreeWidgetItem(tv, QStringList{"Top"});
    new QTreeWidgetItem(top, QStringList{"Child"});
    cbxLang = named<QComboBox>(this, "cbxLang");
    cbxLang->addItems({"One", "Two"});
    cbxOther = named<QComboBox>(this, "cbxOther");
    cbxOther->addItems({"Keep"});
    grid = named<QTableWidget>(this, "grid");
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({"Key", "Action"});
    tabs = named<QTabWidget>(this, "tabs");
    // Made without a parent because addTab takes the page over and then owns it.
    tabA = named<QWidget>(nullptr, "tabA");
    tabs->addTab(tabA, "First tab");
    lbSkipMe = named<QLabel>(this, "lbSkipMe");
    lbSkipMe->setText("Untouched");
  }

  QLabel *lbA, *lbSkipMe;
  QPushButton *btnGo;
  QAction *actPlay;
  QToolButton *tbPlay;
  QMenu *mnuFile;
  QGroupBox *gbx;
  QTreeWidget *tv;
  QComboBox *cbxLang, *cbxOther;
  QTableWidget *grid;
  QTabWidget *tabs;
  QWidget *tabA;
};

// Returns the part of each line before the first equals sign, in file order, so comparing two
// results also compares the order of the keys.
QStringList keysOf(TUnicIniFile &ini, const QString &section) {
  QStringList lines;
  ini.ReadSectionValues(section, lines);
  for (QString &line : lines) line = line.section('=', 0, 0);
  return lines;
}

// The name lists are shared by the whole program. Without the restore in TearDown, the entries set
// here would reach tests that run later.
class QzLangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TQzLangNameLists::Shared();
    // This entry has to match lbSkipMe, so part of a name is enough and case is ignored.
    TQzLangNameLists::Shared().Skip = {"skipme"};
    // Combo boxes are listed as form name, underscore and control name; cbxOther is left out to
    // show the opposite case.
    TQzLangNameLists::Shared().Combo = {"tfmdemo_cbxLang"};
  }
  void TearDown() override { TQzLangNameLists::Shared() = saved_; }

  QString p(const QString &name) const { return dir.path() + '/' + name; }
  void writeLang(const QString &path, const QStringList &lines) {
    ASSERT_TRUE(SaveWideTextLines(path, lines));
  }
  QByteArray bytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Skips the two-byte mark and halves the rest to count characters: 10 bytes give 4. The array
  // must hold at least the mark, and its units are read in the byte order of the machine.
  static QString text(const QByteArray &utf16) {
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(utf16.constData() + 2),
                              (utf16.size() - 2) / 2);
  }

  QTemporaryDir dir;

 private:
  TQzLangNameLists saved_;
};

TEST_F(QzLangTest, FormIsTranslatedFromTheLanguageFile) {
  writeLang(p("x.lang"), {
                             "[TFmDemo]",
                             "Form_Caption=Fenêtre",
                             "lbA_Caption=two<-para->lines",
                             "btnGo_Caption=&Los",
                             "btnGo_Hint=",
                             "tbPlay_Caption=Play [-@-]",
                             "actPlay_Caption=Spielen [-actStop-]",
                             "mnuFile_Caption=Datei",
                             "gbx_Caption=Gruppe",
                             "tvItems1_Text=Kind",
                             "cbxLangItems0_Text=Eins",
                             "cbxOtherItems0_Text=Changed",
                             "gridColumns1_Caption=Aktion",
                             "tabA_Caption=Erste",
                             "lbSkipMe_Caption=Changed",
                         });
  DemoForm form;
  // The two lists go together by position: the reference [-actPlay-] is replaced by F5. In the
  // button's text, [-@-] first stands for its own action, actPlay, and so becomes F5 too.
  TranslateForm(&form, p("x.lang"), 1, {"[-actPlay-]"}, {"F5"});
  EXPECT_EQ(form.windowTitle(), "Fenêtre");
  // The mark <-para-> stands for a line break, since an ini value has to fit on one line.
  EXPECT_EQ(form.lbA->text(), "two\r\nlines");
  EXPECT_EQ(form.btnGo->text(), "&Los");
  EXPECT_EQ(form.btnGo->toolTip(), "Go now") << "empty values change nothing";
  // The action's text changes in the same run and Qt then overwrites the button's, so the button
  // keeps this text only if it is set after the action's.
  EXPECT_EQ(form.tbPlay->text(), "Play F5") << "[-@-] is the bound action's reference";
  EXPECT_EQ(form.actPlay->text(), "Spielen [-actStop-]") << "unknown references stay";
  EXPECT_EQ(form.mnuFile->title(), "Datei");
  EXPECT_EQ(form.gbx->title(), "Gruppe");
  EXPECT_EQ(form.tv->topLevelItem(0)->text(0), "Top");
  EXPECT_EQ(form.tv->topLevelItem(0)->child(0)->text(0), "Kind");
  EXPECT_EQ(form.cbxLang->itemText(0), "Eins");
  EXPECT_EQ(form.cbxOther->itemText(0), "Keep") << "combo boxes not listed keep their items";
  EXPECT_EQ(form.grid->horizontalHeaderItem(1)->text(), "Aktion");
  // A page has no caption of its own to show, so its key sets the text of its tab.
  EXPECT_EQ(form.tabs->tabText(0), "Erste");
  EXPECT_EQ(form.lbSkipMe->text(), "Untouched");

  // Opening a missing file through TUnicIniFile would create it, so translation has to find out
  // first that it is not there.
  DemoForm untouched;
  TranslateForm(&untouched, p("missing.lang"), 1);
  EXPECT_EQ(untouched.windowTitle(), "Demo");
  EXPECT_FALSE(QFile::exists(p("missing.lang")));
}

TEST_F(QzLangTest, LentContentKeepsItsOwnFormsTexts) {
  // The host's section holds a text for btnPane as well, which would show up if the host reached
  // into the lent content.
  writeLang(p("x.lang"), {"[TFmPane]", "btnPane_Caption=Pane text", "[TFmHost]",
                          "btnPane_Caption=Host text", "btnHost_Caption=Host button"});
  QWidget pane, host;
  pane.setObjectName("TFmPane");
  host.setObjectName("TFmHost");
  auto *content = named<QWidget>(&pane, "PnlAll");
  auto *paneButton = named<QPushButton>(content, "btnPane");
  auto *hostButton = named<QPushButton>(&host, "btnHost");
  content->setParent(&host);  // docked into the host window
  // From here the content belongs to the pane for translation, whatever its parent is. The mark
  // stays set after the content returns, and the last step shows that it does no harm there.
  SetLanguageOwner(content, &pane);
  TranslateForm(&host, p("x.lang"), 1);
  EXPECT_EQ(hostButton->text(), "Host button");
  EXPECT_EQ(paneButton->text(), "") << "the host leaves the lent content alone";
  TranslateForm(&pane, p("x.lang"), 1);
  EXPECT_EQ(paneButton->text(), "Pane text") << "the pane reaches its content in the host";
  content->setParent(&pane);  // back in its own window
  // Cleared so that the text from the earlier run can't pass for a new translation.
  paneButton->setText("");
  TranslateForm(&pane, p("x.lang"), 1);
  EXPECT_EQ(paneButton->text(), "Pane text");
}

// A form kept inside another window that owns itself is translated with
// every form, as a language switch does.
TEST_F(QzLangTest, FormInsideAnotherWindowIsTranslatedWithAll) {
  writeLang(p("x.lang"), {"[TFmInner]", "btnInner_Caption=Inner text"});
  QWidget host;
  host.setObjectName("TFmHost");
  auto *inner = named<QWidget>(&host, "TFmInner");
  auto *button = named<QPushButton>(inner, "btnInner");
  EXPECT_FALSE(TQzLang::ApplicationForms().contains(inner));
  // Being its own owner is what makes a nested widget count as a form; before this call it is
  // merely a child of the host.
  SetLanguageOwner(inner, inner);
  EXPECT_TRUE(TQzLang::ApplicationForms().contains(inner));
  TranslateApplication(p("x.lang"), 1);
  EXPECT_EQ(button->text(), "Inner text");
}

TEST_F(QzLangTest, ExportedFileTranslatesBackIdentically) {
  DemoForm source;
  // A bare line feed and a CR LF pair are both written as the same mark, which reads back as CR
  // LF. That is why the title returns as "Two\r\nlines".
  source.setWindowTitle("Two\nlines");
  source.lbA->setText("A\r\nB");
  source.tbPlay->setToolTip("Press play");
  source.cbxLang->setItemText(1, "Zwei");
  source.show();
  // The folder lang/ does not exist yet, so the export has to make it.
  ASSERT_TRUE(ExportLanguageFile(p("lang/out.lang"), true));
  const QByteArray exported = bytes(p("lang/out.lang"));
  EXPECT_FALSE(text(exported).contains("lbSkipMe"));
  // Leaves one TFmDemo on show at each export.
  source.hide();

  DemoForm fresh;
  TranslateForm(&fresh, p("lang/out.lang"), 1);
  EXPECT_EQ(fresh.windowTitle(), "Two\r\nlines");
  EXPECT_EQ(fresh.lbA->text(), "A\r\nB");
  EXPECT_EQ(fresh.cbxLang->itemText(1), "Zwei");
  fresh.show();
  ASSERT_TRUE(ExportLanguageFile(p("lang/out.lang"), true));
  // The fresh form never had its tooltip or second combo item set by hand, so equal exports prove
  // that these came through the file.
  EXPECT_EQ(text(bytes(p("lang/out.lang"))).toStdString(), text(exported).toStdString());
}

TEST_F(QzLangTest, ShippedLanguageFilesCoverTheForms) {
  // The English file holds exactly the keys the live forms export.
  TFm_Qz_messagedlg dialog;
  // The dialog has to be on show while the export collects the texts of the live forms.
  dialog.show();
  ASSERT_TRUE(ExportLanguageFile(p("live.lang"), true));
  dialog.hide();
  LoadSaveConstStrings(true, p("live.lang"));
  TUnicIniFile live(p("live.lang"));
  QStringList sections;
  live.ReadSections(sections);
  for (const char *code : {"eng", "chs", "cht"}) {
    SCOPED_TRACE(code);
    const QString shippedFile = QString(SONVERA_PROGRAM_DIR) + "/lang/" + code + ".lang";
    ASSERT_TRUE(QFile::exists(shippedFile));
    TUnicIniFile shipped(shippedFile);
    for (const QString &section : std::as_const(sections)) {
      const QStringList liveKeys = keysOf(live, section);
      const QStringList shippedKeys = keysOf(shipped, section);
      // Joined into one string, a missing, extra or misplaced key fails alike and the message
      // shows both lists.
      EXPECT_EQ(shippedKeys.join(' ').toStdString(), liveKeys.join(' ').toStdString());
      // An empty value changes nothing when a form is translated, so such a key would leave the
      // built-in text standing.
      for (const QString &key : shippedKeys)
        EXPECT_FALSE(shipped.ReadString(section, key, "").isEmpty()) << key.toStdString();
    }
  }
}

}  // namespace
