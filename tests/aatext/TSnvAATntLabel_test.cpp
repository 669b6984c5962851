/*
 * Paints the label into an image and compares whole pictures or the boxes of certain colours. Each
 * call to draw builds a new label from a LabelLook, so two pictures can differ only through the
 * settings passed in. Where the position of the text itself matters, it is taken from the label's
 * text mask after painting, because shadow and text overlap in the picture.
 */
#include "aatext/TSnvAATntLabel.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The tests name only the members they change and the rest keep these defaults. Designated
// initializers must follow the order of declaration, so moving a member can break the calls. Alpha
// starts at 100 so that enabled layers are visible.
struct LabelLook {
  bool shadow = false;
  bool outline = false;
  int alpha = 100;
  bool enabled = true;
  int offset = 2;
  QString caption = QStringLiteral("Quiet 安靜");
  bool centred = false;
};

QRect maskBox(const TAAMaskW &mask) {
  QRect box;
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x)
      if (mask.RowAt(y)[x]) box |= QRect(x, y, 1, 1);
  return box;
}

// The label's picture; `inkBox` gets the box of its text mask.
QImage draw(const LabelLook &s, QRect *inkBox = nullptr) {
  TSnvAATntLabel label;
  QFont font("DejaVu Sans");
  font.setPixelSize(24);
  label.setFont(font);
  label.resize(200, 40);
  label.SetColor(kClWhite);
  label.SetTransparent(false);
  label.SetFontColor(kClBlack);
  label.setText(s.caption);
  if (s.centred) label.setAlignment(Qt::AlignHCenter);
  label.setEnabled(s.enabled);
  label.Shadow().SetEnabled(s.shadow);
  // Colours are written with red in the lowest byte, so 0x0000FF is red, which is what reddish
  // looks for.
  label.Shadow().SetColor(0x0000FF);
  label.Shadow().SetAlpha(100);
  label.Shadow().SetOffsetX(s.offset);
  label.Shadow().SetOffsetY(s.offset);
  label.OutSkin().SetEnabled(s.outline);
  label.OutSkin().SetColor(0x00FF00);
  // The shadow's own alpha stays at 100 above, so in the rows with alpha 0 it is the label's alpha
  // that hides the layers.
  label.SetAlpha(s.alpha);
  // Converting to one pixel format lets == compare the pictures by colour, whatever format the
  // grab delivered.
  const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The mask is read after grab(), which makes the label paint itself.
  if (inkBox) *inkBox = maskBox(label.TextMask());
  return image;
}

QRect boxOf(const QImage &image, const std::function<bool(QRgb)> &match) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (match(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

// White fails on green and blue, black fails on red, and a half-faded red such as (255, 128, 128)
// fails as well, so only nearly full shadow colour counts.
bool reddish(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

}  // namespace

TEST(TSnvAATntLabel, LayersShowOnlyWhenTheyCan) {
  const QImage plain = draw({});
  struct Row {
    const char *name;
    LabelLook setup;
    bool samePicture;
  };
  // The first row repeats the default settings, so it also shows that two separate labels paint
  // identical pictures, which the other comparisons rely on.
  const std::vector<Row> rows = {
      {"no shadow and no outline draws the plain label", {.alpha = 100}, true},
      {"a fresh label's alpha of 0 hides the shadow", {.shadow = true, .alpha = 0}, true},
      {"alpha 0 hides the outline too", {.outline = true, .alpha = 0}, true},
      {"with alpha the shadow shows", {.shadow = true}, false},
      {"with alpha the outline shows", {.outline = true}, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(draw(row.setup) == plain, row.samePicture);
  }
}

TEST(TSnvAATntLabel, DisabledLabelIsEmbossedWithoutLayers) {
  const QImage disabled = draw({.enabled = false});
  // A disabled label has one look of its own: turning on both layers must not change a single
  // pixel of it.
  EXPECT_EQ(draw({.shadow = true, .outline = true, .enabled = false}), disabled);
  EXPECT_NE(disabled, draw({}));
}

TEST(TSnvAATntLabel, ShadowFollowsItsOffset) {
  struct Row {
    const char *name;
    int offset;
  };
  for (const Row row : {Row{"below and right", 3}, Row{"above and left", -3}}) {
    SCOPED_TRACE(row.name);
    QRect ink;
    // Lower-case and centred, so a shadow above and left isn't clipped.
    const QImage image =
        draw({.shadow = true, .offset = row.offset, .caption = "quiet", .centred = true}, &ink);
    const QRect shadow = boxOf(image, reddish);
    ASSERT_FALSE(shadow.isEmpty());
    // The shadow's box is in picture coordinates and the ink's box in mask coordinates. They can
    // be subtracted because both start at the label's top-left corner.
    EXPECT_EQ(shadow.left() - ink.left(), row.offset);
    EXPECT_EQ(shadow.top() - ink.top(), row.offset);
  }
}

TEST(TSnvAATntLabel, InkOnTheCornerPixelDoesNotInvertTheMask) {
  TSnvAATntLabel label;
  QFont font("DejaVu Sans");
  font.setPixelSize(30);
  label.setFont(font);
  label.resize(120, 40);
  label.setText(QString(2, QChar(0x2588)));  // full blocks reach the top-left corner
  label.Shadow().SetEnabled(true);
  label.SetAlpha(100);
  label.grab();
  const TAAMaskW &mask = label.TextMask();
  ASSERT_GT(mask.Height(), 0);
  // Top left is ink and bottom right is background. An inverted mask would swap the two values, so
  // checking both corners tells the cases apart.
  EXPECT_EQ(mask.RowAt(0)[0], 255);
  EXPECT_EQ(mask.RowAt(mask.Height() - 1)[mask.Width() - 1], 0);
}
