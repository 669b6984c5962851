/*
 * Builds a small tool window with one page of tips in a stacked widget and a row of controls below
 * it. The constructor creates the children and connects their signals. SetIcons then fills the two
 * picture labels, which stay empty until it runs, and SetStayOnTop is what brings the window up.
 * Ticking the checkbox goes out through the NoMoreShow callback. Closing deletes the object, so a
 * plain pointer to it must not be used afterwards.
 */
#include "subtitle_views/editor/TFmSrtEditor_tips.h"

#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/StayOnTop.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TFmSrtEditor_tips::TFmSrtEditor_tips(QWidget *owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("FmSrtEditor_tips"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("tips  操作小技巧 "));
  auto *column = new QVBoxLayout(this);
  PageControl1 = MakeNamed<QStackedWidget>(this, "PageControl1");
  auto *page = MakeNamed<QWidget>(PageControl1, "TabSheet1");
  auto *grid = new QGridLayout(page);
  Lb_tip1 = MakeNamed<QLabel>(
      page, "Lb_tip1",
      QString::fromUtf8("1、若要大量聽寫、聽譯, 則請進入 \"句尾暫停\" 複讀模式。"));
  Lb_tip2 = MakeNamed<QLabel>(
      page, "Lb_tip2", QString::fromUtf8("此按鈕可切換複讀模式 \"常態\"  或 \"句尾暫停\"。"));
  Lb_tip3 = MakeNamed<QLabel>(page, "Lb_tip3",
                              QString::fromUtf8("2、當程式自動暫停於句尾, 開始打字, 打完後,"));
  Lb_tip4 = MakeNamed<QLabel>(page, "Lb_tip4",
                              QString::fromUtf8("按下此鈕即可儲存,並編輯下一句, 繼續播放."));
  ImgRepMode = MakeNamed<QLabel>(page, "ImgRepMode");
  ImgRowNext = MakeNamed<QLabel>(page, "ImgRowNext");
  // A button's size around a 20-pixel picture, wider when the repeat-mode
  // button shows a word ("Pause"): sized by content (a margin, no explicit
  // minimum, which would let a narrow window squeeze the word), never cut.
  for (QLabel *picture : {ImgRepMode, ImgRowNext}) {
    picture->setMargin(3);
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::StyledPanel);
  }
  // Rows 0 and 2 span both columns; rows 1 and 3 put a picture beside its explanation.
  grid->addWidget(Lb_tip1, 0, 0, 1, 2);
  grid->addWidget(ImgRepMode, 1, 0);
  grid->addWidget(Lb_tip2, 1, 1);
  grid->addWidget(Lb_tip3, 2, 0, 1, 2);
  grid->addWidget(ImgRowNext, 3, 0);
  grid->addWidget(Lb_tip4, 3, 1);
  grid->setColumnStretch(1, 1);
  PageControl1->addWidget(page);
  column->addWidget(PageControl1);
  auto *buttons = new QHBoxLayout;
  ckb_tip_noMoreShow =
      MakeNamed<QCheckBox>(this, "ckb_tip_noMoreShow", QString::fromUtf8("下次啟動時, 不再顯示"));
  btnNextTip = MakeNamed<QPushButton>(this, "btnNextTip", QString::fromUtf8("下一個"));
  btn_tip_close = MakeNamed<QPushButton>(this, "btn_tip_close", QString::fromUtf8("關閉"));
  // The count is read once, here, so pages must be added above this line. With one page the button
  // stays hidden.
  btnNextTip->setVisible(PageControl1->count() > 1);
  buttons->addWidget(ckb_tip_noMoreShow);
  buttons->addStretch(1);
  buttons->addWidget(btnNextTip);
  buttons->addWidget(btn_tip_close);
  column->addLayout(buttons);
  connect(btnNextTip, &QPushButton::clicked, this, [this] { NextTip(); });
  connect(btn_tip_close, &QPushButton::clicked, this, &QWidget::close);
  // The callback is looked up at each toggle, so it may be assigned after construction. Calling an
  // empty std::function would throw, hence the test.
  connect(ckb_tip_noMoreShow, &QCheckBox::toggled, this, [this](bool on) {
    if (NoMoreShow) NoMoreShow(on);
  });
}

void TFmSrtEditor_tips::SetIcons(const QIcon &playContinue, const QString &autoPauseGlyph) {
  ImgRowNext->setPixmap(playContinue.pixmap(20, 20));
  ImgRepMode->setText(autoPauseGlyph);
}

void TFmSrtEditor_tips::SetStayOnTop(bool on) {
  ::SetStayOnTop(this, on);
  // Qt hides a widget when its window flags change, so it is shown again for either value of on.
  // Turning topmost off therefore also opens a hidden window.
  show();
  if (on) {
    raise();
    activateWindow();
  }
}

void TFmSrtEditor_tips::NextTip() {
  // Wraps from the last page to the first: with three pages, index 2 gives 3 % 3 = 0. The
  // constructor's page keeps the divisor above zero.
  PageControl1->setCurrentIndex((PageControl1->currentIndex() + 1) % PageControl1->count());
}
