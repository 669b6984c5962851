#include "playback/engines/TFmFullscreen.h"
#include "playback/engines/ClientAlign.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(TFmFullscreen, CoversTheScreenThenReturnsToItsBounds) {
  TFmFullscreen form;
  const QRect saved = form.SavedBounds;
  EXPECT_FALSE(saved.isEmpty());
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    form.SetFullScreen(true);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.geometry(),
              QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->geometry().size()));
    form.SetFullScreen(false);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.geometry(), saved);
  }
}

// The picture put into the form fills it at every size, and once taken back
// without alignment it keeps its size and no longer follows the form.
TEST(TFmFullscreen, AlignedPictureFollowsTheForm) {
  TFmFullscreen form;
  QWidget home;
  home.resize(200, 100);
  home.show();
  auto *picture = new QWidget(&home);
  picture->setGeometry(5, 5, 50, 40);
  auto *inner = new QWidget(picture);  // the picture's own children stay

  AlignClient(picture, &form);
  EXPECT_EQ(picture->parentWidget(), &form);
  EXPECT_EQ(picture->geometry(), form.rect());
  form.SetFullScreen(true);
  EXPECT_EQ(picture->geometry(), form.rect());
  EXPECT_TRUE(picture->isVisible());

  PlaceUnaligned(picture, &home);
  const QRect kept = picture->geometry();
  EXPECT_EQ(picture->parentWidget(), &home);
  form.SetFullScreen(false);
  EXPECT_EQ(picture->geometry(), kept);
  home.resize(300, 300);
  EXPECT_EQ(picture->geometry(), kept);

  // Aligned again in another parent: only the new parent moves it.
  AlignClient(picture, &home);
  form.resize(10, 10);
  EXPECT_EQ(picture->geometry(), home.rect());
  home.resize(120, 90);
  EXPECT_EQ(picture->geometry(), QRect(0, 0, 120, 90));
  EXPECT_EQ(inner->parentWidget(), picture);
}
