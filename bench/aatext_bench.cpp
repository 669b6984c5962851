// Drawing the current sentence: runs on every sentence change and resize.
#include "aatext/TAACanvas.h"
#include "aatext/TAAFontWEx.h"
#include "aatext/TAATextW.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks draw this pair, one Latin line and one Chinese, so a change here moves both
// results.
const QString kLines[2] = {
    QStringLiteral("I never thought I would see the day when we finally got there together,"),
    QStringLiteral("我從來沒想過我們終於一起到達那裡的那一天會來臨，真是太好了。")};

// Canvas, font and effects are set up once before the loop, so the time covers only clearing,
// painting and measuring the two lines.
void BM_TwoLineSubtitle(benchmark::State &state) {
  QImage image(1600, 130, QImage::Format_RGB32);
  TAACanvas canvas(&image);
  canvas.Font = QFont("WenQuanYi Micro Hei");
  canvas.Font.setPointSize(36);
  canvas.FontColor = 0xFFFFFF;
  canvas.BrushStyle = TBrushStyle::bsClear;
  TAAFontWEx font(&canvas);
  font.Mask().SetQuality(aqNormal);
  TAAEffect &fx = font.Effect();
  fx.OutSkin().SetEnabled(true);
  fx.OutSkin().SetDepth(2);
  fx.Shadow().SetEnabled(true);
  fx.Shadow().SetBlur(80);
  fx.SetBlur(20);
  for (auto _ : state) {
    // Wipes the previous pass's text, so soft edges and shadows don't pile up on it; the fill is
    // part of the measured time.
    image.fill(Qt::darkGray);
    int y = 0;
    for (const QString &line : kLines) {
      font.PaintText(0, y, line);
      // The first line is painted at 0 and the second at the first one's height.
      y += font.TextHeight(line);
    }
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_TwoLineSubtitle)->Unit(benchmark::kMillisecond);

// The same sentence through the text control, as the subtitle bar redraws it:
// sizing, tags and both lines into the off-screen picture.
void BM_TextControlRedraw(benchmark::State &state) {
  TAATextW text;
  QFont font("WenQuanYi Micro Hei");
  font.setPointSize(36);
  text.SetTextFont({font, 0xFFFFFF});
  text.setFixedWidth(1600);
  text.SetAlign(TAlign::alTop);
  text.Text().SetAlignment(Qt::AlignHCenter);
  TAAEffect &fx = text.Text().FontEffect();
  // Same effect values, point size and 1600 width as in BM_TwoLineSubtitle; keep them in step, or
  // the two times no longer compare.
  fx.OutSkin().SetEnabled(true);
  fx.OutSkin().SetDepth(2);
  fx.Shadow().SetEnabled(true);
  fx.Shadow().SetBlur(80);
  fx.SetBlur(20);
  text.Text().SetLines({kLines[0], kLines[1]});
  text.Loaded();
  for (auto _ : state) {
    // Text, font and width stay the same between passes, so this call stands in for a change.
    text.Changed();
    benchmark::DoNotOptimize(text.Bitmap().constBits());
  }
}
BENCHMARK(BM_TextControlRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
