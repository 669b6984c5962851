/*
 * Edits the settings of a subtitle filter through a working copy, Record. Open reads the filter
 * into Record and shows Record in the controls; on OK, done collects the controls into Record and
 * writes it to the filter. A chosen subtitle file takes a shorter path: it goes to the filter at
 * once, after which the languages are read and shown again. The filter is looked up anew for each
 * step and not held between them, so the graph may change while the dialog exists.
 */
#include "shell/options/TFmVsFilter_cfgDlg.h"

#include "platform/widgets/NamedWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The range reaches 20 beyond 0 to 100 at either end, and setValue clamps to it: -25 would be
// shown as -20.
QDoubleSpinBox *percentBox(QWidget *parent, const char *name) {
  auto *spin = MakeNamed<QDoubleSpinBox>(parent, name);
  spin->setRange(-20, 120);
  spin->setDecimals(1);
  return spin;
}

}  // namespace

// Only builds and connects the controls; the filter is not touched until Open. The widgets and
// layouts belong to their Qt parents, so the dialog needs no destructor for them.
TFmVsFilter_cfgDlg::TFmVsFilter_cfgDlg(GraphSource graph, QWidget *parent)
    : QDialog(parent), m_graph(std::move(graph)) {
  setObjectName(QStringLiteral("TFmVsFilter_cfgDlg"));
  setWindowTitle(QStringLiteral("subtitle set up"));
  // The default chooser is a public member, so a caller can put another one in its place after
  // construction.
  ChooseSubtitleFile = [](QWidget *owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(),
                                        QStringLiteral("subtitle (*.srt);;all files (*)"));
  };
  PageControl1 = MakeNamed<QTabWidget>(this, "PageControl1");
  TabMain = MakeNamed<QWidget>(PageControl1, "TabMain");
  TabGeneral = MakeNamed<QWidget>(PageControl1, "TabGeneral");
  TabMisc = MakeNamed<QWidget>(PageControl1, "TabMisc");
  PageControl1->addTab(TabMain, QStringLiteral("main"));
  PageControl1->addTab(TabGeneral, QStringLiteral("general"));
  PageControl1->addTab(TabMisc, QStringLiteral("Misc"));

  edsubFile = MakeNamed<QLineEdit>(TabMain, "edsubFile");
  edsubFile->setMinimumWidth(300);
  btnOpenSubFF = MakeNamed<QPushButton>(TabMain, "btnOpenSubFF", QStringLiteral("Open"));
  // Push buttons in a dialog are auto-default. Without this, Enter pressed while this button has
  // the focus would open the file chooser instead of pressing OK.
  btnOpenSubFF->setAutoDefault(false);
  GpBxGeneral = MakeNamed<QGroupBox>(TabMain, "GpBxGeneral");
  GpBxGeneral->setTitle(QStringLiteral(" General setting "));
  LbLang = MakeNamed<QLabel>(GpBxGeneral, "LbLang", QStringLiteral(" Language "));
  CboLang = MakeNamed<QComboBox>(GpBxGeneral, "CboLang");
  CkbPlaceOver =
      MakeNamed<QCheckBox>(GpBxGeneral, "CkbPlaceOver", QStringLiteral("Override placement "));
  LbPlaceX = MakeNamed<QLabel>(GpBxGeneral, "LbPlaceX", QStringLiteral("H: "));
  spinPlaceX = percentBox(GpBxGeneral, "spinPlaceX");
  LbPlaceY = MakeNamed<QLabel>(GpBxGeneral, "LbPlaceY", QStringLiteral("V: "));
  spinPlaceY = percentBox(GpBxGeneral, "spinPlaceY");
  mo1 = MakeNamed<QPlainTextEdit>(TabMisc, "mo1");
  mo1->setPlainText(QStringLiteral("mo1"));
  OKBtn = MakeNamed<QPushButton>(this, "OKBtn", QStringLiteral("OK"));
  OKBtn->setDefault(true);
  CancelBtn = MakeNamed<QPushButton>(this, "CancelBtn", QStringLiteral("Cancel"));

  auto *general = new QGridLayout(GpBxGeneral);
  general->addWidget(LbLang, 0, 0);
  general->addWidget(CboLang, 0, 1, 1, 4);
  general->addWidget(CkbPlaceOver, 1, 0, 1, 5);
  general->addWidget(LbPlaceX, 2, 0);
  general->addWidget(spinPlaceX, 2, 1);
  general->addWidget(LbPlaceY, 2, 2);
  general->addWidget(spinPlaceY, 2, 3);
  // The empty fifth column takes the spare width, so the placement fields stay together at the
  // left.
  general->setColumnStretch(4, 1);
  auto *file = new QHBoxLayout;
  file->addWidget(edsubFile, 1);
  file->addWidget(btnOpenSubFF);
  auto *main = new QVBoxLayout(TabMain);
  main->addLayout(file);
  main->addWidget(GpBxGeneral);
  main->addStretch();
  (new QVBoxLayout(TabMisc))->addWidget(mo1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);
  // Ties the dialog to the layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // accept and reject both end in done, where the settings are written or left alone.
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // activated is emitted for a choice by the user and not for setCurrentIndex, so filling the box
  // in ShowConfig doesn't run CboLangClick.
  connect(CboLang, &QComboBox::activated, this, &TFmVsFilter_cfgDlg::CboLangClick);
  connect(btnOpenSubFF, &QPushButton::clicked, this, &TFmVsFilter_cfgDlg::btnOpenSubFFClick);
}

// Calling an empty std::function throws, hence the test; without a source the search gets a null
// graph. The result can be null, and each caller tests it before use.
ComPtr<IDirectVobSub> TFmVsFilter_cfgDlg::Filter() const {
  return FindVsFilter(m_graph ? m_graph() : nullptr, m_filterName);
}

// The name must be set before ReadConfig, because Filter searches by it. The dialog is only filled
// here; showing it is left to the caller.
void TFmVsFilter_cfgDlg::Open(const QString &filterName) {
  m_filterName = filterName;
  ReadConfig(false);
  ShowConfig(false);
}

// If the filter isn't found, Record keeps its previous values and ShowConfig shows those.
void TFmVsFilter_cfgDlg::ReadConfig(bool languagesOnly) {
  if (ComPtr<IDirectVobSub> filter = Filter()) ReadVsFtCfg(filter.get(), Record, languagesOnly);
}

void TFmVsFilter_cfgDlg::ShowConfig(bool languagesOnly) {
  {
    // Clearing and refilling change the current index, which would otherwise signal a language
    // change that nobody made.
    const QSignalBlocker block(CboLang);
    CboLang->clear();
    if (Record.LanguageCount > 0) {
      CboLang->addItems(Record.LanguageNames);
      CboLang->setCurrentIndex(Record.SelectedLanguage);
    }
  }
  // After a new file is chosen, placement values edited but not yet confirmed stay in the
  // controls.
  if (languagesOnly) return;
  CkbPlaceOver->setChecked(Record.PlacementOverride);
  spinPlaceX->setValue(Record.PlacementX);
  spinPlaceY->setValue(Record.PlacementY);
}

// Record gets -1 while the box is empty. On OK, CollectConfig sets the field again from the box.
void TFmVsFilter_cfgDlg::CboLangClick() {
  Record.SelectedLanguage = -1;
  if (CboLang->count() > 0) Record.SelectedLanguage = CboLang->currentIndex();
}

// A new file can bring other languages. A file that doesn't exist is not
// handed to the filter, but its name is shown and kept.
void TFmVsFilter_cfgDlg::btnOpenSubFFClick() {
  const QString path = ChooseSubtitleFile ? ChooseSubtitleFile(this) : QString();
  if (path.isEmpty()) return;
  // The temporary UTF-16 string lives until the end of the call statement, so its pointer is valid
  // for the length of put_FileName.
  if (QFileInfo::exists(path))
    if (ComPtr<IDirectVobSub> filter = Filter())
      filter->put_FileName(path.toStdU16String().c_str());
  edsubFile->setText(path);
  Record.SubtitleFile = path;
  // Must follow put_FileName, so that the languages are asked for after the filter has been given
  // the new file.
  ReadConfig(true);
  ShowConfig(true);
}

// Overwrites the language and placement in Record just before it is written. SubtitleFile is not
// taken from the edit field here; btnOpenSubFFClick sets it.
void TFmVsFilter_cfgDlg::CollectConfig() {
  Record.LanguageNames.clear();
  Record.SelectedLanguage = CboLang->count() > 0 ? CboLang->currentIndex() : 0;
  Record.PlacementOverride = CkbPlaceOver->isChecked();
  // The record takes whole numbers and the cast cuts toward zero: 12.7 is kept as 12.
  Record.PlacementX = int(spinPlaceX->value());
  Record.PlacementY = int(spinPlaceY->value());
}

// OK, Cancel and Escape all pass through here. The settings are written before the base call,
// which hides the dialog and emits its finished signals, so listeners find the filter already
// updated.
void TFmVsFilter_cfgDlg::done(int result) {
  if (result == QDialog::Accepted) {
    CollectConfig();
    if (ComPtr<IDirectVobSub> filter = Filter()) WriteVsFtCfg(filter.get(), Record);
  }
  QDialog::done(result);
}

#include "moc_TFmVsFilter_cfgDlg.cpp"
