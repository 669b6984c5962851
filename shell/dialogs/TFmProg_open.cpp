/*
 * Shows the product name on a gradient at start-up. The constructor gives only a provisional size
 * and hides the title; Prepare sets text, place and size, so it belongs before the window is
 * shown.
 */
#include "shell/dialogs/TFmProg_open.h"

#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/TGradientPanel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

const QString kVersion = QStringLiteral("2.89");
constexpr int kDefaultWidth = 956;
constexpr int kDefaultHeight = 501;
// The default place is left of the centre of a 656-pixel window.
constexpr int kCentredWidth = 656;
constexpr int kLeftShift = 150;
constexpr int kTitleMargin = 30;

}  // namespace

TFmProg_open::TFmProg_open(QWidget *parent, bool debugSwitch)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("FmProg_open");
  setWindowTitle("Sonvera");
  JvGradient1 = new TGradientPanel(QColor(24, 62, 120), QColor(8, 20, 44), this);
  JvGradient1->setObjectName("JvGradient1");
  Lbtitle = MakeNamed<QLabel>(this, "Lbtitle");
  QFont font = Lbtitle->font();
  font.setPixelSize(40);
  font.setBold(true);
  Lbtitle->setFont(font);
  Lbtitle->setStyleSheet("color: white; background: transparent;");
  Lbtitle->hide();
  resize(kDefaultWidth, kDefaultHeight);
  if (debugSwitch) resize(10, 5);
}

void TFmProg_open::Prepare(const QRect &mainFormRect) {
  Lbtitle->setText(QString("  Sonvera  %1  ").arg(kVersion));
  Lbtitle->adjustSize();
  Lbtitle->show();
  const QRect &r = mainFormRect;
  // Any value other than 0 counts as a stored rectangle.
  if (r.x() || r.y() || r.width() || r.height()) {
    // Widened when the title needs it: a 400-pixel title in a 300-pixel rectangle gives 430.
    setGeometry(r.x(), r.y(), qMax(r.width(), Lbtitle->width() + kTitleMargin), r.height());
  } else {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a 1920 by 1080 screen this gives x = 632 - 150 = 482 and y = 289.
    setGeometry((screen.width() - kCentredWidth) / 2 - kLeftShift,
                (screen.height() - kDefaultHeight) / 2, kDefaultWidth, kDefaultHeight);
  }
  // No layout manages these two, so they are placed by hand once the window has its final size.
  JvGradient1->setGeometry(rect());
  Lbtitle->move((width() - Lbtitle->width()) / 2, (height() - Lbtitle->height()) / 2);
}

void TFmProg_open::SetStayOnTop(bool on) {
  const QRect place = geometry();
  const bool shown = isVisible();
  // Changing a window flag hides the window and can lose its place, so both are noted before and
  // put back after.
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  setGeometry(place);
  if (shown) show();
}
