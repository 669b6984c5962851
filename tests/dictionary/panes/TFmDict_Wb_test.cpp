/*
 * Tests the dictionary pane while it is run by its centre: loading pages, changing the font size,
 * double clicks, docking into another window and the program type. The fixture writes a style
 * sheet and a ticked dictionary, opens the centre and takes the pane from it. The fake host
 * supplies the flags that the pane goes by and collects the captions sent to the main window.
 * DictFollowsSubtitle, CurrentProgType and ProgTypeDefaultsPending are globals, so a test sets
 * them itself before it relies on them.
 */
#include "dictionary/panes/TFmDict_Wb.h"
#include "FakeDictionaryHost.h"
#include "PanesTestKit.h"
#include "dictionary/panes/TDictBrowser.h"
#include "dictionary/panes/TFmDict_srtCenter.h"
#include "foundation/ProgType.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTextBlock>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class PaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 12pt given here is the size from which the font test works out its 14.
    kit.Write("dict/html_style/style.css",
              ".MainWord { FONT-SIZE: 12pt; color: #ff0000 }\r\n.Meaning { font-size: 10pt }\r\n");
    kit.Dictionary("first", {"apple", "box", "cat"});
    // Ticking stores what is on the disk now, so it has to come after Dictionary() and before
    // InitDictionaries().
    kit.TickAllDictionaries();
    centre = std::make_unique<TFmDict_srtCenter>(&host);
    centre->InitDictionaries();
    centre->ShowDictPane();
    pane = centre->Pane();
  }
  // Sent events are not combined into a double click by Qt, so the double click is sent as an
  // event of its own after a press and a release. The events go to the viewport, which receives
  // the mouse in a scroll area, and `at` is in its coordinates, the same that cursorRect() uses.
  void DoubleClickAt(QPoint at) {
    QWidget *view = pane->Browser()->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The buttons of a release event are those still held down, hence NoButton here.
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &release);
    QApplication::sendEvent(view, &dbl);
  }

  // The centre keeps a pointer to host, so host is declared before it and outlives it.
  ProgramFolderKit kit;
  FakeDictionaryHost host;
  std::unique_ptr<TFmDict_srtCenter> centre;
  TFmDict_Wb *pane = nullptr;
};

TEST_F(PaneTest, FontButtonsShiftThePageAndStopAtMinusSix) {
  pane->ShowHtml("<span class=\"MainWord\" >apple</span>");
  EXPECT_EQ(pane->Browser()->LoadCount(), 1);
  pane->ShowHtml("<span class=\"MainWord\" >apple</span>");
  EXPECT_EQ(pane->Browser()->LoadCount(), 1);  // the same page is not loaded again
  pane->btnFontSizeAdd->click();
  // The HTML is the same as before, but its sizes come from the style sheet, so a new shift has to
  // load the page again.
  EXPECT_EQ(pane->Browser()->LoadCount(), 2);
  EXPECT_EQ(pane->FontShift(), 2);
  // The shifted style sheet applies: 12pt became 14.
  const QTextCharFormat format =
      QTextCursor(pane->Browser()->document()->firstBlock()).charFormat();
  QTextCursor cursor(pane->Browser()->document());
  // charFormat() describes the character before the cursor, so the cursor steps past the first
  // letter of apple.
  cursor.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(cursor.charFormat().fontPointSize(), 14);
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
  // From +2 the clicks give 0, -2, -4 and -6; the fifth changes nothing.
  for (int i = 0; i < 5; ++i) pane->btnFontSizedown->click();
  EXPECT_EQ(pane->FontShift(), -6);
  Q_UNUSED(format);
}

TEST_F(PaneTest, PagesLoadNothingFromOutsideAndRunNothing) {
  const int before = pane->Browser()->LoadCount();
  // A remote picture, a local file, a script and a link in one page: it must still count as a
  // single load.
  pane->ShowHtml(
      "<img src=\"http://example.com/x.png\"><img src=\"file:///etc/passwd\">"
      "<script>alert(1)</script><a href=\"http://example.com\">link</a>");
  EXPECT_EQ(pane->Browser()->LoadCount(), before + 1);
  // QTextBrowser asks loadResource() for the pictures of a page, and a null answer means that
  // nothing was fetched.
  EXPECT_TRUE(pane->Browser()
                  ->loadResource(QTextDocument::ImageResource, QUrl("http://example.com/x.png"))
                  .isNull());
  // With both settings off, a click on a link neither replaces the page nor opens another program.
  EXPECT_FALSE(pane->Browser()->openLinks());
  EXPECT_FALSE(pane->Browser()->openExternalLinks());
}

TEST_F(PaneTest, DoubleClickingAWordLooksItUp) {
  // The pane needs a real size and has to be shown, so that words have positions and room stays
  // free below the short page.
  pane->resize(600, 500);
  pane->show();
  centre->LookupWord("box", false);
  ASSERT_TRUE(pane->Browser()->toPlainText().contains("meaning of box"));
  // Empty space below the page selects nothing.
  pane->dicEd->setText("typed");
  DoubleClickAt(QPoint(300, pane->Browser()->viewport()->height() - 5));
  EXPECT_EQ(pane->dicEd->text(), "typed");
  const QString plain = pane->Browser()->toPlainText();
  QTextCursor cursor(pane->Browser()->document());
  // "meaning of " is 11 characters long, so the cursor stands just before the b of box.
  cursor.setPosition(int(plain.indexOf("meaning of box") + 11));
  const QRect word = pane->Browser()->cursorRect(cursor);
  // The cursor's rectangle is a thin strip at the left edge of the b. Three pixels to the right
  // put the click inside the word.
  DoubleClickAt(word.center() + QPoint(3, 0));
  EXPECT_EQ(pane->dicEd->text(), "box");
  EXPECT_GT(pane->dicLb->count(), 0);
  pane->hide();
}

TEST_F(PaneTest, StatusGoesToTheMainCaptionWhenDockedWithoutStrip) {
  QWidget host1;
  host1.resize(300, 300);
  pane->Dock(&host1);
  EXPECT_EQ(pane->PnlAll->parentWidget(), &host1);
  EXPECT_FALSE(pane->isVisible());
  // Captions sent while opening and docking are dropped, so the sizes below count only the calls
  // that follow.
  host.captions.clear();
  pane->SetStatus("hello");
  ASSERT_EQ(host.captions.size(), 1);
  // A status without the title gets it in front, with three spaces between; one that already
  // begins with the title is passed on unchanged.
  EXPECT_EQ(host.captions[0], pane->PaneTitle() + "   hello");
  pane->SetStatus(pane->PaneTitle() + " x");
  EXPECT_EQ(host.captions[1], pane->PaneTitle() + " x");
  host.normalScreen = false;
  pane->SetStatus("full");
  // Off the normal screen the host gets no caption, so the count stays at 2 and the text appears
  // in the pane's own label.
  EXPECT_EQ(host.captions.size(), 2);
  EXPECT_EQ(pane->LbCaption->text(), "full");
  // With the caption option on, the docked pane shows its strip and keeps its status.
  host.normalScreen = true;
  host.paneCaptions = true;
  pane->ShowCaptionBar(true);
  EXPECT_FALSE(pane->pnlCaption->isHidden());
  pane->SetStatus("strip");
  // Now that the strip is showing, the main window's caption is left alone.
  EXPECT_EQ(host.captions.size(), 2);
  // Docking to itself brings the content back to the pane's own window. It must not stay in host1,
  // which deletes its children when the test ends. The second call checks that the content is not
  // added to the layout twice.
  pane->Dock(pane);
  pane->Dock(pane);
  EXPECT_TRUE(pane->ContentInOwnWindow());
  EXPECT_EQ(pane->layout()->count(), 1);
  EXPECT_TRUE(pane->pnlCaption->isHidden());
  pane->Dock(nullptr);
  EXPECT_TRUE(pane->PnlAll->isHidden());
}

TEST_F(PaneTest, ClosingTheWindowStopsFollowingTheSubtitle) {
  DictFollowsSubtitle = true;
  pane->show();
  pane->close();
  EXPECT_FALSE(DictFollowsSubtitle);
}

TEST_F(PaneTest, TheAnalyserIsOfferedOnlyInTheFullProgramType) {
  struct Row {
    quint8 type;
    bool visible;
  } rows[] = {{7, true}, {3, false}, {5, false}, {4, false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.type);
    CurrentProgType = row.type;
    // Each round starts from the opposite of the expected state, so a call that does nothing
    // cannot pass by luck. For type 5, where nothing may change, the entry starts visible and
    // stays so.
    pane->Menu_wdTbCompare->setVisible(!row.visible);
    ProgTypeDefaultsPending.Dictionary = true;
    pane->ApplyProgType();
    // Types other than the editing and full ones change nothing.
    const bool changes = row.type != 5;
    EXPECT_EQ(pane->Menu_wdTbCompare->isVisible(), changes ? row.visible : !row.visible);
    // The flag is cleared only when the defaults were applied; for type 5 they remain pending.
    EXPECT_EQ(ProgTypeDefaultsPending.Dictionary, !changes);
  }
  // The type is shared by the whole process, so the last row's value must not stay behind for
  // other tests.
  CurrentProgType = 8;
}

}  // namespace
