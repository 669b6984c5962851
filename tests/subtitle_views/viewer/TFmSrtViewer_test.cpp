/*
 * Exercises a window that shows two subtitles as one bilingual text. Each test loads the subtitles
 * with IniNewFile and then uses the window through its handlers, buttons and menu actions. Clicks
 * in the text become seeks or toggles, which a fake host records, and the filter and language
 * buttons change which rows or lines are shown. Further tests cover scrolling, painting, export to
 * rich text and the docking of the content into another widget, where the layout is measured in
 * real widgets.
 */
#include "subtitle_views/viewer/TFmSrtViewer.h"
#include "platform/widgets/TGradientPanel.h"
#include "subtitle_views/search/TFmFilter.h"
#include "subtitle_views/viewer/ISrtViewerHost.h"
#include "subtitle_views/viewer/TSrtViewerText.h"
#include "subtitle_views/viewer/TTntRich_Rx_Scroll_Viewer.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Records seeks, pauses and resumes; the remaining calls give neutral answers, so a test sees only
// what the window itself does.
struct FakeHost : ISrtViewerHost {
  QList<qint32> gotos;
  int pauses = 0, resumes = 0;
  const TSrtHandle_base *MainSubtitle() override { return nullptr; }
  const TSrtHandle_base *AuxSubtitle() override { return nullptr; }
  void GotoTime(qint32 ms) override { gotos.append(ms); }
  void PauseByUser() override { ++pauses; }
  void ResumeWithRewind() override { ++resumes; }
  qint32 PlayerPosition() override { return 0; }
  bool PaneCaptionsShown() override { return true; }
  bool MainMaximisedOrFullScreen() override { return false; }
  void SetMainCaption(const QString &) override {}
  void ShowViewerFontOptions() override {}
  void ToggleViewer() override {}
  ISrtViewerNoteLinks *NoteLinks() override { return nullptr; }
  void ApplyLanguage(QWidget *) override {}
  TFontSpec TextFont() override { return {}; }
  TFontSpec TagFont() override { return {}; }
};

// Both texts use the same two time spans, so their rows pair up one to one.
const char *kEnglish =
    "1\n00:00:01,000 --> 00:00:02,000\nGood morning.\n\n"
    "2\n00:00:03,000 --> 00:00:04,000\nI like coffee.\n\n";
const char *kChinese =
    "1\n00:00:01,000 --> 00:00:02,000\n早安。\n\n"
    "2\n00:00:03,000 --> 00:00:04,000\n我喜歡咖啡。\n\n";

class ViewerForm : public ::testing::Test {
 protected:
  void SetUp() override {
    main.LoadFromText(QString::fromUtf8(kEnglish));
    aux.LoadFromText(QString::fromUtf8(kChinese));
  }
  void clickAt(int pos) {
    // An empty selection places the caret, and the handler works from that caret; the mouse
    // position passed along is left blank.
    form.Text().Editor()->setSelection(pos, pos);
    form.OnEditorMouseDown(Qt::LeftButton, {}, {});
  }
  FakeHost host;
  TSrtHandle main, aux;
  // Declared last, and therefore destroyed first, while the host and subtitles it was given still
  // exist.
  TFmSrtViewer form{host};
};

TEST_F(ViewerForm, TagClicksSeekAndToggleClicksSwitchTheLine) {
  ASSERT_TRUE(form.IniNewFile(&main, &aux));
  TSrtViewer *engine = form.Text().Engine();
  // Three characters into the tag of the second row, whose start is 3000 ms.
  clickAt(engine->TagRanges[1].first + 3);
  EXPECT_EQ(host.gotos, (QList<qint32>{3000}));
  const QString before = form.Text().Editor()->text();
  const int toggle = int(before.indexOf(" e- "));
  // Lands inside the first toggle marker, which belongs to the first sentence.
  clickAt(toggle + 2);
  EXPECT_FALSE(form.Text().Editor()->text().contains("Good morning."));
  EXPECT_EQ(host.gotos.size(), 1);  // a toggle does not seek
}

TEST_F(ViewerForm, ARightClickPausesForTheMenuAndResumesAfter) {
  form.IniNewFile(&main, &aux);
  // Showing the menu blocks the mouse handler until the menu closes. The timer is therefore
  // started first, and fires while the menu is open to check the pause and close it; without it
  // the test would hang.
  QTimer::singleShot(50, form.PopMoSrt, [this] {
    EXPECT_EQ(host.pauses, 1);
    EXPECT_EQ(host.resumes, 0);
    form.PopMoSrt->close();
  });
  form.OnEditorMouseUp(Qt::RightButton, {}, {}, {10, 10});
  EXPECT_EQ(host.pauses, 1);
  EXPECT_EQ(host.resumes, 1);
}

// With "sync (auto scroll)" on, the playing sentence is scrolled into view.
TEST_F(ViewerForm, FollowingPlaybackScrollsToThePlayingSentence) {
  QString text;
  for (int i = 1; i <= 40; ++i)
    text += QString("%1\n00:00:%2,000 --> 00:00:%2,900\nSentence number %1.\n\n")
                .arg(i)
                .arg(i, 2, 10, QChar('0'));
  main.LoadFromText(text);
  // The small window cannot hold 40 sentences, so reaching sentence 35 requires scrolling.
  form.resize(400, 200);
  form.show();
  form.SetSynchronize(true);
  ASSERT_TRUE(form.IniNewFile(&main, nullptr));
  auto *view = form.findChild<TTntRich_Rx_Scroll_Viewer *>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->verticalScrollBar()->value(), 0);
  // Sentence i starts at second i, so 35000 ms is the start of sentence 35.
  form.Text().Engine()->SyncToTime(35000);
  EXPECT_GT(view->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(form.Text().Editor()->selectedText().contains("Sentence number 35."));
}

// Loaded before it was ever shown, as the program does, the window shows at its first opening as
// many sentences as it has room for: there is text down to the bottom of the text area.
TEST_F(ViewerForm, ALongLessonFillsTheTextAreaAtTheFirstShow) {
  QString text;
  for (int i = 1; i <= 80; ++i)
    text += QString("%1\n00:%2:00,000 --> 00:%2:02,000\nSentence number %1 of a long lesson.\n\n")
                .arg(i)
                .arg(i % 60, 2, 10, QChar('0'));
  main.LoadFromText(text);
  ASSERT_TRUE(form.IniNewFile(&main, nullptr));
  form.show();
  QApplication::processEvents();
  QWidget *area = form.View().viewport();
  const QImage shot = area->grab().toImage();
  const QRgb paper = form.View().palette().color(QPalette::Base).rgb();
  // Finds the lowest pixel row holding anything but the background colour. Ending within four
  // lines of the bottom is enough, as a whole sentence with its tag may not fit in what remains.
  int lastInk = -1;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) != paper) lastInk = y;
  const int line = QFontMetrics(form.View().font()).lineSpacing();
  EXPECT_GT(lastInk, shot.height() - 4 * line)
      << "text ends at " << lastInk << " of " << shot.height();
}

TEST_F(ViewerForm, OnlyAnAuxiliarySubtitleDisablesTheMainLanguageButton) {
  ASSERT_TRUE(form.IniNewFile(nullptr, &aux));
  EXPECT_FALSE(form.btnShowE->isEnabled());
  EXPECT_TRUE(form.btnShowC->isEnabled());
  // With neither subtitle there is nothing to show, and loading reports failure.
  EXPECT_FALSE(form.IniNewFile(nullptr, nullptr));
}

TEST_F(ViewerForm, ShowButtonsHideALanguageAndFlipTheirCaptions) {
  form.IniNewFile(&main, &aux);
  form.btnShowC->click();
  // The caption names what the next click does: C++ while the language is hidden, C-- while it is
  // shown.
  EXPECT_EQ(form.btnShowC->text(), "C++");
  EXPECT_FALSE(form.Text().Editor()->text().contains(QString::fromUtf8("早安")));
  form.btnShowC->click();
  EXPECT_EQ(form.btnShowC->text(), "C--");
  EXPECT_TRUE(form.Text().Editor()->text().contains(QString::fromUtf8("早安")));
}

TEST_F(ViewerForm, KeywordFilterWithoutKeywordsSaysSoAndKeepsTheText) {
  ScriptedMessageBox box;
  form.IniNewFile(&main, &aux);
  const QString before = form.Text().Editor()->text();
  form.btnfilter->click();
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, "no key word !");
  // The button must spring back up, or it would claim a filter that is not in force.
  EXPECT_FALSE(form.btnfilter->isChecked());
  EXPECT_EQ(form.Text().Editor()->text(), before);
}

TEST_F(ViewerForm, TheFilterPanelNarrowsToAChineseKeyword) {
  form.IniNewFile(&main, &aux);
  form.Fmshow_prepare_FmFilter();
  TFmFilter *filter = form.Filter();
  ASSERT_NE(filter, nullptr);
  filter->CbxKeywd1->setCurrentText(QString::fromUtf8("咖啡"));
  filter->btnRunFilter->click();
  EXPECT_TRUE(form.btnfilter->isChecked());
  // Row numbers count from 0, so this is the second sentence. The keyword occurs only in the
  // auxiliary text, yet it selects the row.
  EXPECT_EQ(form.Text().ShownRows(), (QList<int>{1}));
  form.btnfilter->click();  // up again: everything
  EXPECT_EQ(form.Text().ShownRows().size(), 2);
}

TEST_F(ViewerForm, SaveAsRichTextAsksBeforeReplacingAFile) {
  QTemporaryDir dir;
  const QString subtitle = dir.filePath("lesson.srt");
  // The name of the exported file comes from this path: lesson.srt gives lesson.rtf in the same
  // folder.
  main.FileName = subtitle;
  form.IniNewFile(&main, &aux);
  QFile existing(dir.filePath("lesson.rtf"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("keep me");
  existing.close();
  ScriptedMessageBox box;
  box.answer(kIdNo);
  form.SaveasRtf1->trigger();
  ASSERT_EQ(box.shown().size(), 1);
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  EXPECT_EQ(existing.readAll(), "keep me");
  // Closed again because a QFile that is already open cannot be opened a second time.
  existing.close();
  box.answer(kIdYes);
  form.SaveasRtf1->trigger();
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  EXPECT_TRUE(existing.readAll().startsWith("{\\rtf"));
}

TEST_F(ViewerForm, DocksItsContentAndBack) {
  form.IniNewFile(&main, &aux);  // hidden: the progress text carries the caption
  QWidget pane;
  form.Dock(&pane);
  EXPECT_EQ(form.LbCaption->text(), QString::fromUtf8("ok.  中英對照文本"));
  EXPECT_EQ(form.ContentPanel()->parentWidget(), &pane);
  // The pane is never shown, so visibility is asked relative to it; plain isVisible would be false
  // here.
  EXPECT_TRUE(form.pnlCaption->isVisibleTo(&pane));
  form.Dock(&form);
  EXPECT_EQ(form.ContentPanel()->parentWidget(), &form);
  EXPECT_FALSE(form.pnlCaption->isVisibleTo(&form));
  // Docking to null hides the content instead of moving it.
  form.Dock(nullptr);
  EXPECT_FALSE(form.PanelVisible());
}

// Docked narrow or wide, in either UI language, the filter panel's controls
// keep apart and whole: a strip too narrow for the buttons and the filter
// side by side puts the filter on a row of its own.
TEST_F(ViewerForm, TheFilterPanelsControlsNeverOverlap) {
  // Language and width both change how much room the controls need, so each combination gets a
  // fresh window built under its language.
  for (int lang : {0, 1}) {
    ScopedUiLanguage language(lang);
    for (int width : {360, 430, 900}) {
      SCOPED_TRACE(testing::Message() << "lang " << lang << " width " << width);
      TFmSrtViewer viewer{host};
      viewer.IniNewFile(&main, &aux);
      QWidget pane;
      pane.resize(width, 500);
      pane.show();
      viewer.Dock(&pane);
      viewer.Fmshow_prepare_FmFilter();
      ApplyLangToForm(viewer.Filter());
      // Lets pending layout work finish, since the positions read below would otherwise be out of
      // date.
      QApplication::processEvents();
      TFmFilter *filter = viewer.Filter();
      const QWidget *strip = viewer.pnlTop;
      QList<QWidget *> controls{filter->CbxKeywd1,    filter->Cbwholewd1,    filter->CkbCase1,
                                filter->btnRunFilter, filter->btnfilterMore, filter->CkbFilterAnd,
                                viewer.btnfilter,     viewer.btnFilterNote};
      QList<QRect> places;
      for (QWidget *control : controls) {
        ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
        // Positions are translated into the strip's coordinates, because the controls have
        // different parents and their own coordinates could not be compared.
        const QRect place(control->mapTo(strip, QPoint(0, 0)), control->size());
        EXPECT_TRUE(strip->rect().contains(place)) << control->objectName().toStdString();
        // Comparing with the places already collected covers each pair once.
        for (int i = 0; i < places.size(); ++i)
          EXPECT_FALSE(places[i].intersects(place))
              << controls[i]->objectName().toStdString() << " and "
              << control->objectName().toStdString();
        places.append(place);
      }
      filter->btnfilterMore->click();  // three keyword rows, still whole
      QApplication::processEvents();
      for (QWidget *control : QList<QWidget *>{filter->CbxKeywd3, filter->Cbwholewd3})
        EXPECT_TRUE(
            strip->rect().contains(QRect(control->mapTo(strip, QPoint(0, 0)), control->size())));
      // The checkbox must have its full preferred width, while the whole-word box may shrink as
      // far as its minimum.
      EXPECT_GE(filter->CkbCase1->width(), filter->CkbCase1->sizeHint().width());
      EXPECT_GE(filter->Cbwholewd1->width(), filter->Cbwholewd1->minimumSizeHint().width());
      // The pane is destroyed before the viewer, and a Qt widget deletes its children. The content
      // must be moved back first, or it would be deleted along with the pane.
      viewer.Dock(&viewer);
    }
  }
}

}  // namespace
