#pragma once

#include "dictionary/panes/WordTableCompare.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QCheckBox;
class QChartView;
class QLabel;
class QListWidget;
class QPushButton;
class RichDocument;
class RichEditView;

// The word-table analyser: which words of a first group of word lists the
// second group holds exactly, only as an inflected form, or not at all, as
// coloured lists, counts, percentages and a pie chart. Freed when closed.
class TFmDict_wdTbCompare : public QWidget {
 public:
  explicit TFmDict_wdTbCompare(QWidget *parent = nullptr);
  ~TFmDict_wdTbCompare() override;

  // The ".txt" lists of "dict filter/pro/" then "dict filter/simple/".
  void ListFiles();
  void btnCompareClick();
  void btnRefreshFilesClick();
  // The plain text of a result box: 0 all words, 1 exact, 2 similar, 3 no match.
  QString BoxText(int box) const;

  QListWidget *lbsrc1;
  QListWidget *lbsrc2;
  QPushButton *btnCompare;
  QPushButton *btnRefreshFiles;
  QCheckBox *CBoxIrregular;
  QCheckBox *cboxSimilar;
  QCheckBox *ckbNoPhrase;
  // What the analyser needs: lists on both sides, and where lists go.
  QLabel *lbGuide;
  QLabel *lbtb1;
  QLabel *lbTb2;
  QLabel *barTitle;
  QLabel *barInfo;
  QLabel *barPercent;
  QChartView *chartView;

 private:
  void BuildControls();
  void ShowGuide();
  QStringList SelectedFiles(const QListWidget *list) const;
  void ShowCounts(const WordTableCompare::Counts &counts, int table1, int table2);
  void DrawPie(const WordTableCompare::Counts &counts);

  QStringList m_files;
  std::array<RichDocument *, 4> m_boxes{};
  std::array<RichEditView *, 4> m_views{};
};
