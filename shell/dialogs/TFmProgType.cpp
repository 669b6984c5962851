/*
 * Lets the user pick one of modes 1 to 7 through four radios and three advanced boxes, and leaves
 * the pick in ChosenProgType. SetProgType carries a mode into the controls; RdoPlayClick goes the
 * other way at each click and once more on OK. The constructor loads the stored boxes, so a later
 * SetProgType overrides only the box of its own mode. done stores all three boxes again, whatever
 * the result.
 */
#include "shell/dialogs/TFmProgType.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "shell/dialogs/ProgTypeChoice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kProgTypeSection = QStringLiteral("FmProgType");
const QString kProgTypeChecksKey = QStringLiteral("SlcboxCom");

// T needs a constructor taking a text and a parent, as the radios, boxes, labels and buttons here
// have.
template <typename T>
T *NamedProgTypeControl(QWidget *parent, const char *name, const QString &text) {
  auto *control = new T(text, parent);
  control->setObjectName(QLatin1String(name));
  return control;
}

}  // namespace

TFmProgType::TFmProgType(std::function<void(bool)> onNoMoreShow, QWidget *parent)
    : QDialog(parent), m_onNoMoreShow(std::move(onNoMoreShow)) {
  setObjectName(QStringLiteral("FmProgType"));
  setWindowTitle(QStringLiteral("Interface mode"));
  RdoPlay = NamedProgTypeControl<QRadioButton>(this, "RdoPlay", "&Play and repeat");
  RdoDcta = NamedProgTypeControl<QRadioButton>(this, "RdoDcta", "&Dictation");
  RdoSubE = NamedProgTypeControl<QRadioButton>(this, "RdoSubE", "&Subtitle editing");
  RdoFull = NamedProgTypeControl<QRadioButton>(this, "RdoFull", "&Full");
  cboxPlayAdv = NamedProgTypeControl<QCheckBox>(this, "cboxPlayAdv", "Advanced");
  cboxDctaAdv = NamedProgTypeControl<QCheckBox>(this, "cboxDctaAdv", "Advanced");
  CboxSubEAdv = NamedProgTypeControl<QCheckBox>(this, "CboxSubEAdv", "Advanced");
  LbPlay = NamedProgTypeControl<QLabel>(this, "LbPlay",
                                        "Play media with subtitles and repeat sentences.");
  LbDcta = NamedProgTypeControl<QLabel>(
      this, "LbDcta", "Write down what you hear; the player pauses after each sentence.");
  LbSubE = NamedProgTypeControl<QLabel>(this, "LbSubE", "Make and correct subtitles.");
  LbFull = NamedProgTypeControl<QLabel>(this, "LbFull", "Every function of the program.");
  ckb_tip_noMoreShow =
      NamedProgTypeControl<QCheckBox>(this, "ckb_tip_noMoreShow", "Don't ask at the next start");
  btn_FmOk = NamedProgTypeControl<QPushButton>(this, "btn_FmOk", "OK");
  btn_FmCancel = NamedProgTypeControl<QPushButton>(this, "btn_FmCancel", "Cancel");
  btn_FmOk->setDefault(true);

  auto *grid = new QGridLayout();
  grid->setHorizontalSpacing(16);
  // One row per kind of use; Full has no advanced variant, so its box is null and is skipped
  // below.
  const struct {
    QRadioButton *radio;
    QCheckBox *advanced;
    QLabel *label;
  } rows[] = {{RdoPlay, cboxPlayAdv, LbPlay},
              {RdoDcta, cboxDctaAdv, LbDcta},
              {RdoSubE, CboxSubEAdv, LbSubE},
              {RdoFull, nullptr, LbFull}};
  int line = 0;
  for (const auto &row : rows) {
    grid->addWidget(row.radio, line, 0);
    if (row.advanced) grid->addWidget(row.advanced, line, 2);
    row.label->setWordWrap(true);
    row.label->setIndent(20);
    row.label->setEnabled(false);
    grid->addWidget(row.label, line + 1, 0, 1, 3);
    line += 2;
    // clicked, unlike toggled, isn't sent when code calls setChecked, so SetProgType and the
    // loading of the boxes can fill the controls without changing ChosenProgType.
    connect(row.radio, &QRadioButton::clicked, this, &TFmProgType::RdoPlayClick);
    if (row.advanced) connect(row.advanced, &QCheckBox::clicked, this, &TFmProgType::RdoPlayClick);
  }
  // The empty middle column takes the spare width and pushes the advanced boxes to the right.
  grid->setColumnStretch(1, 1);
  auto *buttons = new QDialogButtonBox();
  buttons->addButton(btn_FmOk, QDialogButtonBox::AcceptRole);
  buttons->addButton(btn_FmCancel, QDialogButtonBox::RejectRole);
  auto *column = new QVBoxLayout(this);
  column->addLayout(grid);
  column->addSpacing(8);
  column->addWidget(ckb_tip_noMoreShow);
  column->addWidget(buttons);
  setMinimumWidth(460);

  connect(btn_FmOk, &QPushButton::clicked, this, [this] {
    // Read again because ChosenProgType may not match the controls yet: with no SetProgType call
    // and a stored "1!0!0" it is still 5, while the checked Play box makes it 6.
    RdoPlayClick();
    accept();
  });
  connect(btn_FmCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ckb_tip_noMoreShow, &QCheckBox::clicked, this, [this](bool on) {
    // Calling an empty std::function throws, and the default argument is an empty one.
    if (m_onNoMoreShow) m_onNoMoreShow(on);
  });

  RdoPlay->setChecked(true);
  // All three start hidden, even the one for the checked Play radio, until SetProgType or a click
  // shows the right one. A hidden box keeps its check.
  for (QCheckBox *box : {cboxPlayAdv, cboxDctaAdv, CboxSubEAdv}) box->setVisible(false);
  LoadSaveAdvancedChecks(false);
}

// A mode outside 1 to 7 is stored as given, hides all three boxes and leaves the radios as they
// were; a click or OK then replaces it with the mode of the checked radio.
void TFmProgType::SetProgType(quint8 mode, bool noMoreShow) {
  ChosenProgType = mode;
  cboxPlayAdv->setVisible(mode == 5 || mode == 6);
  cboxDctaAdv->setVisible(mode == 1 || mode == 2);
  CboxSubEAdv->setVisible(mode == 3 || mode == 4);
  if (mode >= 1 && mode <= 7) {
    const TProgTypeChoice choice = ChoiceOfProgType(mode);
    switch (choice.Radio) {
      case TProgTypeRadio::Dictation:
        // The radios share one parent and so exclude each other: checking one clears the rest.
        RdoDcta->setChecked(true);
        cboxDctaAdv->setChecked(choice.Advanced);
        break;
      case TProgTypeRadio::Editor:
        RdoSubE->setChecked(true);
        CboxSubEAdv->setChecked(choice.Advanced);
        break;
      case TProgTypeRadio::Full:
        RdoFull->setChecked(true);
        break;
      case TProgTypeRadio::Play:
        RdoPlay->setChecked(true);
        cboxPlayAdv->setChecked(choice.Advanced);
        break;
    }
  }
  ckb_tip_noMoreShow->setChecked(noMoreShow);
}

void TFmProgType::RdoPlayClick() {
  if (RdoDcta->isChecked())
    ChosenProgType = ProgTypeOfChoice({TProgTypeRadio::Dictation, cboxDctaAdv->isChecked()});
  else if (RdoSubE->isChecked())
    ChosenProgType = ProgTypeOfChoice({TProgTypeRadio::Editor, CboxSubEAdv->isChecked()});
  else if (RdoPlay->isChecked())
    ChosenProgType = ProgTypeOfChoice({TProgTypeRadio::Play, cboxPlayAdv->isChecked()});
  else if (RdoFull->isChecked())
    ChosenProgType = ProgTypeOfChoice({TProgTypeRadio::Full, false});
  // Follows the radio just picked, so only the box that counts for it is seen.
  ShowAdvancedBoxes();
}

void TFmProgType::ShowAdvancedBoxes() {
  cboxPlayAdv->setVisible(RdoPlay->isChecked());
  cboxDctaAdv->setVisible(RdoDcta->isChecked());
  CboxSubEAdv->setVisible(RdoSubE->isChecked());
}

void TFmProgType::LoadSaveAdvancedChecks(bool save) {
  // Starting from the boxes' present state lets items missing from the stored text keep it: "0!1"
  // clears play, checks dictation and leaves the editor box. The order here must match the one
  // used when setting them below.
  bool checks[3] = {cboxPlayAdv->isChecked(), cboxDctaAdv->isChecked(), CboxSubEAdv->isChecked()};
  TIniFile ini(SetsIniFile);
  if (save) {
    ini.WriteString(kProgTypeSection, kProgTypeChecksKey, WriteAdvancedChecks(checks));
    return;
  }
  ReadAdvancedChecks(ini.ReadString(kProgTypeSection, kProgTypeChecksKey, QString()), checks);
  cboxPlayAdv->setChecked(checks[0]);
  cboxDctaAdv->setChecked(checks[1]);
  CboxSubEAdv->setChecked(checks[2]);
}

// Every way of closing keeps the advanced boxes for the next showing.
void TFmProgType::done(int result) {
  // accept() and reject() both pass through here, and closing the window ends in reject(), so one
  // save covers them all.
  LoadSaveAdvancedChecks(true);
  QDialog::done(result);
}
