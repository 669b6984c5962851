/*
 * Lets the learner turn a text into a word list and look that list up in the dictionary pane. A
 * run takes the subtitle text from the centre or the pasted text, passes it with the chosen
 * options to ArticleProfile::Profile and keeps the answer in m_result. The level list, the text
 * output and the chart are all drawn from m_result, so changing the level needs no new run. The
 * lookup button instead reads the lines visible in rhOut, hands them to the centre and minimises
 * the window.
 */
#include "dictionary/panes/TFmDict_profileArticle.h"

#include "dictionary/panes/NamedControl.h"

#include "dictionary/engine/TfilterWordS.h"
#include "dictionary/engine/TwdFreq.h"
#include "dictionary/panes/IDictionaryHost.h"
#include "dictionary/panes/TFmDict_srtCenter.h"
#include "foundation/FormPlace.h"
#include "foundation/LongOperation.h"
#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/StayOnTop.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// The first choice of the level list: every line.
QString AllLevelsText() {
  return UiText("FmDict_profileArticle", "Text_All", ArticleProfile::kAllLevels);
}

const QString kTooMany =
    QStringLiteral("--------------- too many words! Look up only 100 words. ---------------");

}  // namespace

TFmDict_profileArticle::TFmDict_profileArticle(TFmDict_srtCenter &centre, QWidget *parent)
    : QWidget(parent), m_centre(centre) {
  setObjectName(QStringLiteral("FmDict_profileArticle"));
  setWindowTitle(QStringLiteral("words profile 文章生字分析器"));
  // Qt leaves this window out when it decides whether the last window has closed, so an open
  // profile does not keep the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(760, 560);
  BuildControls();
  // The flag is false here to restore the window place and true in closeEvent to save it; without
  // a settings file both are skipped.
  if (!SetsIniFile.isEmpty()) SaveLoadFormPlace(this, false);
  ApplyLangToForm(this);
  // The controls start with the subtitle source checked but rhSrc visible, so the handler is run
  // once by hand to hide the paste box.
  rdoSourceClick();
}

TFmDict_profileArticle::~TFmDict_profileArticle() = default;

void TFmDict_profileArticle::BuildControls() {
  rdoStandard_srt = named<QRadioButton>("rdoStandard_srt", " srt 字幕檔", this);
  rdoStandard_other = named<QRadioButton>("rdoStandard_other", " 其他", this);
  rhSrc = named<QPlainTextEdit>("rhSrc", "paste your article here.", this);
  btnshowwdList = named<QPushButton>("btnshowwdList", "執行", this);
  btn_show_dictFilter = named<QPushButton>("btn_show_dictFilter", "顯示過濾表", this);
  rdoLetter = named<QRadioButton>("rdoLetter", "字母", this);
  rdoClass1 = named<QRadioButton>("rdoClass1", "等級", this);
  rdoClass2 = named<QRadioButton>("rdoClass2", "等級(反)", this);
  // The source and the order are two choices of their own.
  auto *sourceGroup = new QButtonGroup(this);
  // Radio buttons with the same parent exclude one another by default. Without the two groups,
  // choosing an order would uncheck the source.
  sourceGroup->addButton(rdoStandard_srt);
  sourceGroup->addButton(rdoStandard_other);
  auto *orderGroup = new QButtonGroup(this);
  for (QRadioButton *r : {rdoLetter, rdoClass1, rdoClass2}) orderGroup->addButton(r);
  rdoStandard_srt->setChecked(true);
  rdoLetter->setChecked(true);
  cbxfilterApply = named<QCheckBox>("cbxfilterApply", "使用詞典過濾表( 忽略一些簡單字 )", this);
  cbxShowClassInfo = named<QCheckBox>("cbxShowClassInfo", "顯示等級資訊", this);
  cbxShowChart = named<QCheckBox>("cbxShowChart", "顯示統計圖", this);
  CboxIsUseOriTextCount =
      named<QCheckBox>("CboxIsUseOriTextCount", "計算單字在原文檔中出現的次數", this);
  for (QCheckBox *c : {cbxfilterApply, cbxShowClassInfo, cbxShowChart}) c->setChecked(true);
  rhOut = named<QPlainTextEdit>("rhOut", QString(), this);
  rhOut->setReadOnly(true);
  Cbox_showPart = new QComboBox(this);
  Cbox_showPart->setObjectName(QStringLiteral("Cbox_showPart"));
  Cbox_showPart->addItem(AllLevelsText());
  btnShowDic = named<QPushButton>("btnShowDic", "顯示字典", this);
  // There is nothing to look up before a run; btnshowwdListClick enables the button when its
  // result has lines.
  btnShowDic->setEnabled(false);
  chartView = new QChartView(this);
  chartView->setObjectName(QStringLiteral("chartView"));
  chartView->setRenderHint(QPainter::Antialiasing);
  chartView->setMinimumHeight(220);

  auto *source = new QHBoxLayout();
  source->addWidget(rdoStandard_srt);
  source->addWidget(rdoStandard_other);
  source->addStretch(1);
  source->addWidget(btn_show_dictFilter);
  source->addWidget(btnshowwdList);
  auto *orderBox = new QGroupBox(this);
  auto *order = new QHBoxLayout(orderBox);
  order->addWidget(rdoLetter);
  order->addWidget(rdoClass1);
  order->addWidget(rdoClass2);
  auto *options = new QGridLayout();
  options->addWidget(cbxfilterApply, 0, 0);
  options->addWidget(cbxShowClassInfo, 0, 1);
  options->addWidget(cbxShowChart, 1, 0);
  options->addWidget(CboxIsUseOriTextCount, 1, 1);
  auto *resultBar = new QHBoxLayout();
  resultBar->addWidget(Cbox_showPart);
  resultBar->addStretch(1);
  resultBar->addWidget(btnShowDic);
  auto *resultSide = new QVBoxLayout();
  resultSide->addLayout(resultBar);
  resultSide->addWidget(rhOut, 1);
  auto *results = new QHBoxLayout();
  results->addLayout(resultSide, 1);
  results->addWidget(chartView, 2);
  auto *all = new QVBoxLayout(this);
  all->addLayout(source);
  all->addWidget(rhSrc, 1);
  all->addWidget(orderBox);
  all->addLayout(options);
  all->addLayout(results, 3);

  connect(rdoStandard_srt, &QRadioButton::clicked, this, &TFmDict_profileArticle::rdoSourceClick);
  connect(rdoStandard_other, &QRadioButton::clicked, this, &TFmDict_profileArticle::rdoSourceClick);
  connect(btnshowwdList, &QPushButton::clicked, this, &TFmDict_profileArticle::btnshowwdListClick);
  connect(btnShowDic, &QPushButton::clicked, this, &TFmDict_profileArticle::btnShowDicClick);
  connect(btn_show_dictFilter, &QPushButton::clicked, this,
          &TFmDict_profileArticle::btn_show_dictFilterClick);
  // The activated signal comes only from a choice by the user, so clearing and refilling the list
  // during a run does not call the handler.
  connect(Cbox_showPart, &QComboBox::activated, this, &TFmDict_profileArticle::Cbox_showPartChange);
}

void TFmDict_profileArticle::showEvent(QShowEvent *event) {
  if (!windowFlags().testFlag(Qt::WindowStaysOnTopHint)) SetStayOnTop(this, true);
  if (IDictionaryHost *host = m_centre.Host()) {
    QFont font = rhOut->font();
    // QFont accepts only point sizes above zero; for other values the output keeps its present
    // font size.
    if (host->NoteFontSize() > 0) font.setPointSize(host->NoteFontSize());
    rhOut->setFont(font);
  }
  QWidget::showEvent(event);
}

void TFmDict_profileArticle::closeEvent(QCloseEvent *event) {
  if (!SetsIniFile.isEmpty()) SaveLoadFormPlace(this, true);
  QWidget::closeEvent(event);
}

void TFmDict_profileArticle::SetSrtSourceEnabled(bool subtitleLoaded) {
  rdoStandard_srt->setEnabled(subtitleLoaded);
  // When the subtitle goes while it is the chosen source, the choice falls to the pasted text.
  // setChecked does not emit clicked, so rdoSourceClick must be called to show the paste box. A
  // subtitle that comes back only enables the button and does not change the choice.
  if (!subtitleLoaded && rdoStandard_srt->isChecked()) {
    rdoStandard_other->setChecked(true);
    rdoSourceClick();
  }
}

void TFmDict_profileArticle::rdoSourceClick() {
  const bool other = rdoStandard_other->isChecked();
  rhSrc->setVisible(other);
  if (!other) return;
  // With everything selected, a paste replaces the hint or the previous article instead of adding
  // to it.
  rhSrc->selectAll();
  rhSrc->setFocus();
}

void TFmDict_profileArticle::btnshowwdListClick() {
  BusyCursorGuard hourglass;
  ArticleProfile::Options options;
  // The filter is declared outside the if block because options.filter only points to it; it has
  // to live until Profile has returned. With the box unticked the pointer is not set here.
  TfilterWordS filter;
  if (cbxfilterApply->isChecked()) {
    filter.LoadFromFile(m_centre.FfilterTbFFname, m_centre.FisStudyOnly);
    options.filter = &filter;
  }
  options.order = rdoClass1->isChecked()   ? ArticleProfile::Order::LevelDown
                  : rdoClass2->isChecked() ? ArticleProfile::Order::LevelUp
                                           : ArticleProfile::Order::Letter;
  options.showLevels = cbxShowClassInfo->isChecked();
  options.countInSource = CboxIsUseOriTextCount->isChecked();
  const QString text =
      rdoStandard_srt->isChecked() ? m_centre.GetSubtitleText() : rhSrc->toPlainText();
  m_result = ArticleProfile::Profile(text, TwdFreq(), options);
  // The level names belong to one result, so the list is rebuilt on each run. The entry for all
  // levels must stay first, since Cbox_showPartChange recognises it by index 0.
  Cbox_showPart->clear();
  Cbox_showPart->addItem(AllLevelsText());
  for (const TWordValue &name : m_result.levelNames) Cbox_showPart->addItem(name.word, name.value);
  ShowLines(m_result.lines);
  btnShowDic->setEnabled(!m_result.lines.isEmpty());
  if (cbxShowChart->isChecked()) DrawChart();
}

void TFmDict_profileArticle::ShowLines(const QStringList &lines) {
  rhOut->setPlainText(lines.join(u'\n'));
}

void TFmDict_profileArticle::Cbox_showPartChange() {
  // With one entry or none there are no levels to choose between, and the output stays as it is.
  if (Cbox_showPart->count() <= 1) return;
  // The first entry may be shown in translation, so its index is mapped to kAllLevels instead of
  // passing its text. Filtering starts from the full m_result.lines and not from rhOut, so going
  // from one level to another loses no lines.
  const QString level = Cbox_showPart->currentIndex() == 0 ? ArticleProfile::kAllLevels
                                                           : Cbox_showPart->currentText();
  ShowLines(ArticleProfile::LinesOfLevel(m_result.lines, level));
}

void TFmDict_profileArticle::DrawChart() {
  auto *set = new QBarSet(QStringLiteral("words"));
  QStringList names;
  for (const auto &bar : m_result.chart) {
    names.append(bar.first);
    *set << bar.second;
  }
  auto *series = new QBarSeries();
  series->append(set);
  series->setLabelsVisible(true);
  auto *chart = new QChart();
  chart->addSeries(series);
  auto *x = new QBarCategoryAxis();
  x->append(names);
  // An axis can be attached to a series only when both already belong to the same chart, hence
  // addSeries and addAxis come before attachAxis, here and for the y axis.
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto *y = new QValueAxis();
  // Starting from 1 keeps the step at least (1 + 4) / 5 = 1, so an empty chart or one with only
  // zero counts does not divide by zero below.
  int top = 1;
  for (const auto &bar : m_result.chart) top = std::max(top, bar.second);
  // Whole-number ticks: the bars are counts.
  const int step = (top + 4) / 5;
  // The top of the axis is the highest bar rounded up to a multiple of the step. For a highest bar
  // of 23 the step is (23 + 4) / 5 = 5 and the top (23 + 4) / 5 * 5 = 25, which gives ticks at 0,
  // 5, 10, 15, 20 and 25.
  y->setRange(0, (top + step - 1) / step * step);
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(step);
  y->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  chart->legend()->hide();
  // setChart gives the previous chart back to the caller, so it has to be deleted here; this is
  // done after the swap, when the view no longer uses it.
  QChart *old = chartView->chart();
  chartView->setChart(chart);
  delete old;
}

void TFmDict_profileArticle::btnShowDicClick() {
  // The pane is opened first when there is none, because the page rendered below needs one to
  // appear in.
  if (!m_centre.Pane() && m_centre.Host()) m_centre.Host()->ShowDictionary();
  SetStayOnTop(this, true);
  bool tooMany = false;
  const QStringList words =
      ArticleProfile::LookupWords(rhOut->toPlainText(), kMaxLookupWords, &tooMany);
  if (tooMany) setWindowTitle(kTooMany);
  const QString text = words.join(u'\n');
  // The words come from the visible output, so a chosen level limits them as well as
  // kMaxLookupWords. Loading goes before the lookup, which only asks the dictionary set to render
  // the words. The lesson of the last run goes along as a pointer into m_result.
  m_centre.LoadTextWords(text, true, &m_result.lesson);
  m_centre.LookupTypedText(text);
  showMinimized();
}

void TFmDict_profileArticle::btn_show_dictFilterClick() { m_centre.btnSetFilterTableClick(); }
