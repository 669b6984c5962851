// A few layouts with coloured stand-in panes, drawn. Set SONVERA_SCREENSHOT_DIR
// to keep the pictures for a look.
#include "LayoutRig.h"
#include "platform/panels/ControlAlign.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The label is a child of the panel and aligned to fill it, so it follows the panel's size. Qt
// keeps a child hidden when it is added to an already visible parent, hence the explicit show.
void fill(QWidget *panel, const QString &text, QColor colour) {
  QLabel *label = ColouredLabel(text, colour, panel);
  SetAlign(label, TAlign::Client);
  label->show();
}

}  // namespace

TEST(Screenshot, LayoutsWithStandInPanes) {
  LayoutRig rig(QSize(1100, 700));
  rig.HasVideo = true;
  fill(rig.P.PanelFilm, QStringLiteral("video"), QColor(30, 30, 30));
  fill(rig.P.PnlWformMain, QStringLiteral("waveform"), QColor(0, 105, 92));
  fill(rig.P.PnlCtr, QStringLiteral("transport controls"), QColor(96, 96, 96));
  fill(rig.P.PanelFilm_btm, QString(), QColor(60, 60, 60));
  fill(rig.SubtitleBar, QStringLiteral("subtitle bar"), QColor(239, 108, 0));
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  const auto shoot = [&](const QString &name) {
    // grab renders the widget itself, so the size check runs even when no pictures are kept. A
    // failed ASSERT leaves only this lambda, and the next layout is still drawn.
    const QImage image = rig.Client.grab().toImage();
    ASSERT_EQ(image.size(), rig.Client.size());
    if (!dir.isEmpty()) image.save(QDir(dir).filePath(name + ".png"));
  };
  for (const TLayoutActionInfo &info : kLayoutActions) {
    rig.Run(QLatin1String(info.name));
    shoot(QLatin1String(info.name));
  }
  for (int tag : {1, 2, 4}) {
    rig.Layout.ActWFormPlace0Execute(tag);
    shoot(QStringLiteral("ActWFormPlace%1").arg(tag));
  }
  // Shrinks the window with the last placement still active.
  rig.Client.resize(240, 200);
  shoot(QStringLiteral("tiny"));
}
