#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QIcon;
class QLabel;
class QPushButton;
class QStackedWidget;

// The editor's tips ("tips  操作小技巧 "): how to dictate with pause at
// sentence end and the store-and-play-on button, shown at first use. Closing
// frees it. Main thread only.
class TFmSrtEditor_tips : public QWidget {
 public:
  explicit TFmSrtEditor_tips(QWidget *owner);

  // The pictures of the two buttons the page talks about.
  void SetIcons(const QIcon &playContinue, const QString &autoPauseGlyph);
  // Topmost, shown and in front; or not topmost.
  void SetStayOnTop(bool on);
  void NextTip();

  // "下次啟動時, 不再顯示" changed.
  std::function<void(bool on)> NoMoreShow;

  QStackedWidget *PageControl1;
  QLabel *Lb_tip1, *Lb_tip2, *Lb_tip3, *Lb_tip4, *ImgRepMode, *ImgRowNext;
  QPushButton *btnNextTip, *btn_tip_close;
  QCheckBox *ckb_tip_noMoreShow;
};
