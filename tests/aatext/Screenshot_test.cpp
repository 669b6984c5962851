// The current sentence over a film frame, drawn both ways. Set
// SONVERA_SCREENSHOT_DIR to keep the pictures for a look.
#include "aatext/TAATextW.h"
#include "aatext/TSnvAATntLabel.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A stand-in for a video frame: sky, ground and a bright sun.
QImage frame(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(40, 90, 170));
  sky.setColorAt(0.6, QColor(230, 190, 120));
  sky.setColorAt(1, QColor(60, 110, 50));
  p.fillRect(image.rect(), sky);
  p.setBrush(QColor(255, 240, 200));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 3), 40, 40);
  return image;
}

// Paints the picture as its background; child widgets are drawn over it, as a subtitle is over
// video.
class Film : public QWidget {
 public:
  explicit Film(const QImage &picture) : FPicture(picture) { resize(picture.size()); }

 protected:
  void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, FPicture); }

 private:
  QImage FPicture;
};

void keep(const QImage &image, const char *name) {
  // With the variable unset or empty nothing is written, and the tests just check pixels.
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) image.save(QDir(dir).filePath(QString::fromLatin1(name)));
}

const QStringList kSentence = {QStringLiteral("我們明天早上在車站見面吧。"),
                               QStringLiteral("Let's meet at the station tomorrow morning.")};

}  // namespace

TEST(Screenshot, SmoothedSubtitleOverAFilmFrame) {
  const QImage picture = frame(QSize(640, 240));
  Film film(picture);
  // Declared after film and so destroyed before it. A Qt parent deletes the children it still has,
  // which must not happen to an object on the stack.
  TAATextW text(&film);
  QFont font("WenQuanYi Micro Hei");
  font.setPixelSize(30);
  text.SetTextFont({font, kClWhite});
  text.SetAutoSize(false);
  text.setGeometry(0, 120, 640, 110);
  text.Text().SetTransparent(true);
  text.Text().SetAlignment(Qt::AlignHCenter);
  text.Text().SetRowPitch(10);
  TAAEffect &fx = text.Text().FontEffect();
  fx.OutSkin().SetEnabled(true);
  fx.OutSkin().SetColor(kClBlack);
  fx.OutSkin().SetDepth(2);
  fx.Shadow().SetEnabled(true);
  fx.Shadow().SetColor(kClBlack);
  fx.Shadow().SetBlur(80);
  text.Text().SetLines(kSentence);
  film.show();
  // grab paints the film together with its children. RGB32 is also the format of the frame, so
  // untouched pixels compare equal.
  const QImage shot = film.grab().toImage().convertToFormat(QImage::Format_RGB32);
  keep(shot, "aatext_smoothed.png");
  // The frame shows around the text, and the text is there in white.
  EXPECT_EQ(shot.pixel(5, 5), picture.pixel(5, 5));
  // The text covers rows 120 to 229, so row 5 lies above it and row 235 below.
  EXPECT_EQ(shot.pixel(5, 235), picture.pixel(5, 235));
  // Full ink at normal quality blends 254/256 of the way to white.
  int white = 0;
  // The background cannot reach 250: the sun has grey 238 and the brightest sky 192. White over
  // black gives 255 * 254 / 256 = 253, just above the threshold.
  for (int y = 120; y < 230; ++y)
    for (int x = 0; x < 640; ++x) white += qGray(shot.pixel(x, y)) >= 250 ? 1 : 0;
  EXPECT_GT(white, 500);
}

TEST(Screenshot, PlainLabelOverAFilmFrame) {
  const QImage picture = frame(QSize(640, 200));
  Film film(picture);
  TSnvAATntLabel label(&film);
  QFont font("WenQuanYi Micro Hei");
  font.setPixelSize(28);
  label.setFont(font);
  // TColor keeps red in the lowest byte: 0x00FFFF is red 255, green 255 and blue 0, the qRgb(255,
  // 255, 0) counted below.
  label.SetFontColor(0x00FFFF);  // yellow
  label.SetTransparent(true);
  label.setAlignment(Qt::AlignHCenter);
  label.setGeometry(0, 100, 640, 90);
  label.setText(kSentence.join('\n'));
  label.OutSkin().SetEnabled(true);
  label.OutSkin().SetColor(kClBlack);
  label.OutSkin().SetDepth(2);
  label.Shadow().SetEnabled(true);
  label.Shadow().SetColor(0x202020);
  label.SetAlpha(100);
  film.show();
  const QImage shot = film.grab().toImage().convertToFormat(QImage::Format_RGB32);
  keep(shot, "aatext_label.png");
  EXPECT_EQ(shot.pixel(5, 5), picture.pixel(5, 5));
  EXPECT_EQ(shot.pixel(5, 195), picture.pixel(5, 195));
  int yellow = 0;
  // No colour of the frame has blue 0, so an exact match has to come from the label's ink.
  for (int y = 100; y < 190; ++y)
    for (int x = 0; x < 640; ++x) yellow += shot.pixel(x, y) == qRgb(255, 255, 0) ? 1 : 0;
  EXPECT_GT(yellow, 300);
}
