/*
 * Drives the multi-line text control through its lines, tags, labels and sizing, and compares
 * heights, widths and ink positions with measurements from a separate TAAFontW. Tests that only
 * need the automatic size call CalcSize() directly, while those that look at pixels switch
 * auto-size off, fix the size and call Loaded() before reading Bitmap(). Labels are added and
 * named before the lines that use them as tags are set.
 */
#include "aatext/TAATextW.h"

#include "aatext/EDuplicateString.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Counts the redraws and then passes them on, so the control still draws as usual while it is
// being counted.
class CountingText : public TAATextW {
 public:
  int redraws = 0;

 protected:
  void Redraw() override {
    ++redraws;
    TAATextW::Redraw();
  }
};

QFont pxFont(int px) {
  QFont f("DejaVu Sans");
  f.setPixelSize(px);
  return f;
}

// Height of "text " in `font` as the control measures a line.
int lineHeight(const QFont &font, const QString &text) {
  TAACanvas canvas;
  canvas.Font = font;
  TAAFontW engine(&canvas);
  // The added space gives an empty line the height of one space instead of nothing to measure.
  return engine.TextHeight(text + ' ');
}

int lineWidth(const QFont &font, const QString &text) {
  TAACanvas canvas;
  canvas.Font = font;
  TAAFontW engine(&canvas);
  return engine.TextWidth(text);
}

// Leftmost and rightmost columns that differ from the background.
std::pair<int, int> inkColumns(const QImage &image, QRgb background) {
  // The start values are deliberately crossed: an image without ink returns {width, -1}, which a
  // left < right check rejects.
  int left = image.width();
  int right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) left = std::min(left, x), right = std::max(right, x);
  return {left, right};
}

}  // namespace

TEST(TAATextW, UpdateLockAbsorbsChangesUntilTheCallerAsks) {
  CountingText text;
  text.Loaded();
  // Loaded() has already drawn once, so the count starts again from zero here.
  text.redraws = 0;
  text.BeginUpdate();
  text.SetTextFont({pxFont(30), 0x0000FF});
  text.Text().FontEffect().SetBlur(40);
  text.Text().SetAlignment(Qt::AlignRight);
  text.Text().SetLines({"changed"});
  EXPECT_EQ(text.redraws, 0);
  // Releasing the lock doesn't catch up on the changes made under it. The caller has to ask with
  // Changed(), and four changes then cost one redraw.
  text.EndUpdate();
  EXPECT_EQ(text.redraws, 0);
  text.Changed();
  EXPECT_EQ(text.redraws, 1);
}

TEST(TAATextW, NothingRedrawsBeforeTheControlIsLoaded) {
  CountingText text;
  text.Text().SetLines({"a"});
  EXPECT_EQ(text.redraws, 0);
  text.Loaded();
  EXPECT_EQ(text.redraws, 1);
}

TEST(TAATextW, FontTagsReachAsFarAsTheLabelEffectSays) {
  struct Row {
    const char *name;
    TLabelEffect reach;
    bool secondLineBig;
  };
  for (const Row row : {Row{"until the next label", leUntilNextLabel, true},
                        Row{"only its own line", leOnlyALine, false}}) {
    SCOPED_TRACE(row.name);
    TAATextW text;
    text.SetTextFont({pxFont(12), kClBlack});
    TFontLabel &big = text.Fonts().Add();
    big.SetName("Big");
    big.SetFont({pxFont(30), 0x0000FF});
    // Without pitch the control's height is the plain sum of its line heights, so the height alone
    // shows which font the second line got.
    text.Text().SetRowPitch(0);
    text.Text().SetLabelEffect(row.reach);
    // The tag's odd capitals must still find the label named "Big".
    text.Text().SetLines({"<bIG>Hello", "World"});
    text.CalcSize();
    const QFont second = row.secondLineBig ? pxFont(30) : pxFont(12);
    EXPECT_EQ(text.height(), lineHeight(pxFont(30), "Hello") + lineHeight(second, "World"));
    // The tag is gone: the widest line is "Hello" in the big font.
    EXPECT_EQ(text.width(), std::max(lineWidth(pxFont(30), "Hello"), lineWidth(second, "World")));
  }
}

TEST(TAATextW, AutoHeightCountsEmptyLinesAndRowPitch) {
  struct Row {
    const char *name;
    QStringList lines;
    int rowPitch;
    std::function<int(int h)> expected;  // from the height of one line
  };
  const std::vector<Row> rows = {
      {"an empty line is one space high", {""}, 20, [](int h) { return h; }},
      {"pitch after every line but the last",
       {"a", "a"},
       20,
       [](int h) { return 2 * h + int(std::nearbyint(h * 0.2)); }},
      {"-100 puts the lines in one place", {"a", "a", "a"}, -100, [](int h) { return h; }},
  };
  // With a line height of 24, pitch 20 gives 48 + nearbyint(4.8) = 53 for two lines. At -100 the
  // advance per line is 24 - 24 = 0, so three lines need the height of one. The 6 added below is
  // the border of 3 at top and bottom.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TAATextW text;
    text.SetTextFont({pxFont(20), kClBlack});
    text.SetBorder(3);
    text.Text().SetRowPitch(row.rowPitch);
    text.Text().SetLines(row.lines);
    text.CalcSize();
    const int h = lineHeight(pxFont(20), "a");
    // Each row's formula uses one h, which works only if a line with a letter and an empty line
    // are equally high.
    ASSERT_EQ(h, lineHeight(pxFont(20), ""));
    EXPECT_EQ(text.height(), row.expected(h) + 6);
  }
}

TEST(TAATextW, CenterTagCentresTheLineAndDisappears) {
  TAATextW text;
  text.SetAutoSize(false);
  text.resize(300, 40);
  text.SetColor(kClWhite);
  text.SetTextFont({pxFont(20), kClBlack});
  TUserLabel &centre = text.Labels().Add();
  centre.SetName("Center");
  centre.SetStyle(lsCenter);
  text.Text().SetLines({"<center>Mid"});
  text.Loaded();
  const auto [left, right] = inkColumns(text.Bitmap(), qRgb(255, 255, 255));
  const int width = lineWidth(pxFont(20), "Mid");
  ASSERT_LT(left, right);
  // If the tag were still drawn as text, the ink would be wider than "Mid" alone. For a width of
  // 40, the ink must lie between columns 130 and 170.
  EXPECT_LE(right - left + 1, width);
  EXPECT_GE(left, (300 - width) / 2);
  EXPECT_LE(right, (300 - width) / 2 + width);
}

TEST(TAATextW, WrappedLinesStayInsideTheControl) {
  TAATextW text;
  text.SetAutoSize(false);
  text.resize(120, 200);
  text.SetColor(kClWhite);
  text.SetTextFont({pxFont(16), kClBlack});
  text.Text().SetWordWrap(true);
  text.Text().SetLines({"a rather long line that must wrap several times"});
  text.Loaded();
  const auto [left, right] = inkColumns(text.Bitmap(), qRgb(255, 255, 255));
  EXPECT_GE(left, 0);
  EXPECT_LT(right, 120);
  // Ends up as the index of the lowest row with ink, not as a number of rows: the break leaves
  // only the inner loop, and each later row with ink overwrites the value.
  int inkRows = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 120; ++x)
      if (text.Bitmap().pixel(x, y) != qRgb(255, 255, 255)) {
        inkRows = y;
        break;
      }
  // Ink lower than two line heights means the text took at least a third line.
  EXPECT_GT(inkRows, 2 * lineHeight(pxFont(16), "a"));
}

TEST(TAATextW, LabelNamesAreUniqueIgnoringCase) {
  TAATextW text;
  TFontLabel &a = text.Fonts().Add();
  a.SetName("curfont");
  TFontLabel &b = text.Fonts().Add();
  b.SetName("RdHint");
  // A refused name must leave the old one in place. A label may still change the capitals of its
  // own name, so the search for duplicates has to pass over the label being renamed.
  EXPECT_THROW(b.SetName("CurFont"), EDuplicateString);
  EXPECT_EQ(b.Name(), "RdHint");
  EXPECT_NO_THROW(a.SetName("CURFONT"));
  EXPECT_EQ(a.Name(), "CURFONT");

  TUserLabel &date = text.Labels().Add();
  date.SetName("Today");
  date.SetStyle(lsDate);
  date.SetText("fixed");
  // Changing the style to lsCustom drops what was set under lsDate. Only a text set after the
  // change is kept, so the order of these calls matters.
  date.SetStyle(lsCustom);
  EXPECT_EQ(date.Text(), "");
  date.SetText("fixed");
  EXPECT_EQ(date.Text(), "fixed");
}
