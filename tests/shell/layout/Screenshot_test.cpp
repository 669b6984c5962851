// A few layouts with coloured stand-in panes, drawn. Set SONVERA_SCREENSHOT_DIR
// to keep the pictures for a look.
#include "LayoutRig.h"
#include "platform/panels/ControlAlign.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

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
  for (const char *layout :
       {"ActLout_subtEd_Note_LR", "ActLout_subtEd_Note_UB", "ActLout_subtEd_Note_Cross",
        "ActLout_SrtVw_Note_dict", "ActLout_subtEd_Note_dict_Cross"}) {
    rig.Run(QLatin1String(layout));
    const QImage image = rig.Client.grab().toImage();
    ASSERT_EQ(image.size(), QSize(1100, 700));
    if (!dir.isEmpty()) image.save(QDir(dir).filePath(QLatin1String(layout) + ".png"));
  }
}
