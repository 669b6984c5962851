#pragma once

#include "dictionary/panes/ArticleProfile.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TFmDict_srtCenter;
class QChartView;

// The words profile: the words of the loaded subtitle or of a pasted text
// reduced to base forms, the easy ones filtered out, listed with their levels,
// sorted, filtered by level and charted; the list can be looked up in the
// pane at once. Lives from its first opening until the program ends.
class TFmDict_profileArticle : public QWidget {
 public:
  static constexpr int kMaxLookupWords = 100;

  explicit TFmDict_profileArticle(TFmDict_srtCenter &centre, QWidget *parent = nullptr);
  ~TFmDict_profileArticle() override;

  // The subtitle source is offered only while a subtitle is loaded.
  void SetSrtSourceEnabled(bool subtitleLoaded);

  void btnshowwdListClick();
  void btnShowDicClick();
  void btn_show_dictFilterClick();
  void Cbox_showPartChange();
  void rdoSourceClick();

  const ArticleProfile::Result &LastResult() const { return m_result; }

  QRadioButton *rdoStandard_srt;
  QRadioButton *rdoStandard_other;
  QPlainTextEdit *rhSrc;
  QPushButton *btnshowwdList;
  QPushButton *btn_show_dictFilter;
  QRadioButton *rdoLetter;
  QRadioButton *rdoClass1;
  QRadioButton *rdoClass2;
  QCheckBox *cbxfilterApply;
  QCheckBox *cbxShowClassInfo;
  QCheckBox *cbxShowChart;
  QCheckBox *CboxIsUseOriTextCount;
  QPlainTextEdit *rhOut;
  QComboBox *Cbox_showPart;
  QPushButton *btnShowDic;
  QChartView *chartView;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  void BuildControls();
  void DrawChart();
  void ShowLines(const QStringList &lines);

  TFmDict_srtCenter &m_centre;
  ArticleProfile::Result m_result;
};
