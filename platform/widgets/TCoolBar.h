#pragma once

#include <QWidget>

#include <vector>

// A bar of bands, each holding one control, laid out left to right; a band with
// Break set, or one that doesn't fit in the bar's width, starts a new row. Band order, breaks,
// widths and visibility can be changed and stored by the owner.
struct TCoolBand {
  bool Break = false;
  bool Visible = true;
  int Width = 100;
  QWidget *Control = nullptr;
};

class TCoolBar : public QWidget {
  Q_OBJECT
 public:
  explicit TCoolBar(QWidget *parent = nullptr);

  int BandCount() const { return static_cast<int>(bands_.size()); }
  TCoolBand &Band(int index) { return bands_[static_cast<size_t>(index)]; }
  // Appends a band for `control`, which becomes a child of the bar.
  TCoolBand &AddBand(QWidget *control, int width);
  // Places the controls of the visible bands; others are hidden.
  void ApplyLayout();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  std::vector<TCoolBand> bands_;
  int layoutHeight_ = 0;
};
