/*
 * Lets the user pick a language stream and an output name before times are extracted. The caller
 * hands over the names with SetFiles, fills the language list with LoadIdxFile and calls
 * UpdateOutputName; later language changes rename the output by themselves. Once the dialog is
 * confirmed, PrepareExtraction resets the worker to the chosen stream. confirmed_ records the
 * answer alongside the dialog result, and the Enter key, the Save button and reject each set it.
 */
#include "tools/vobsub/TFmSubR_06.h"

#include "foundation/ConstStrings.h"
#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "tools/vobsub/IVobSubPrompts.h"
#include "tools/vobsub/TFmSubR_01.h"
#include "tools/vobsub/VobSubIndex.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The widgets are made without a parent; the layouts set up in the constructor give them one, and
// with it an owner.
template <typename T, typename... Args>
T *named(const char *name, Args &&...args) {
  T *widget = new T(std::forward<Args>(args)...);
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TFmSubR_06::TFmSubR_06(IVobSubPrompts *prompts, QWidget *parent)
    : QDialog(parent),
      LbSrtFile(named<QLabel>("LbSrtFile", QString::fromUtf8("截取的 srt 檔存放位置"))),
      GpBxLanguage(named<QGroupBox>("GpBxLanguage", QString::fromUtf8(" 語言 "))),
      ComboBoxLanguage(named<QComboBox>("ComboBoxLanguage")),
      edTCSrtFile(named<QLineEdit>("edTCSrtFile")),
      btnOk(named<QPushButton>("btnOk", "Save")),
      btnCancel(named<QPushButton>("btnCancel", "Cancel")),
      prompts_(prompts) {
  setObjectName("TFmSubR_06");
  setWindowTitle(QString::fromUtf8("從圖形字幕截取時間碼變成 srt 檔"));
  // Enter confirms from anywhere without the overwrite question, so no button
  // may take it first.
  btnOk->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  edTCSrtFile->setMinimumWidth(420);

  auto *languageBox = new QHBoxLayout(GpBxLanguage);
  languageBox->addWidget(ComboBoxLanguage, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(GpBxLanguage);
  layout->addWidget(LbSrtFile);
  layout->addWidget(edTCSrtFile);
  layout->addLayout(buttons);

  connect(btnOk, &QPushButton::clicked, this, &TFmSubR_06::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFmSubR_06::reject);
  connect(ComboBoxLanguage, &QComboBox::currentIndexChanged, this,
          &TFmSubR_06::ComboBoxLanguageChange);
}

// Just stores the names. The output field changes when UpdateOutputName runs, so set the files
// before that call.
void TFmSubR_06::SetFiles(const QString &idxFile, const QString &subFile, const QString &srtFile) {
  idxFile_ = idxFile;
  subFile_ = subFile;
  srtFile_ = srtFile;
}

// The error pointer is written without a check and must not be null. The list is cleared first, so
// after a failure it holds no streams of an earlier index.
bool TFmSubR_06::LoadIdxFile(const QString &idxFile, QString *error) {
  idxFile_ = idxFile;
  ComboBoxLanguage->clear();
  // Opened just to get a reason to report if the file cannot be read; LoadListFromFile then reads
  // it by name.
  QFile probe(idxFile);
  if (!probe.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("Cannot read %1: %2").arg(idxFile, probe.errorString());
    return false;
  }
  probe.close();
  const VobSubIndex index = ParseVobSubIndex(LoadListFromFile(idxFile));
  switch (index.status) {
    case VobSubIndexStatus::Empty:
      *error = QStringLiteral("The index file is empty: %1").arg(idxFile);
      return false;
    case VobSubIndexStatus::BadIndex:
      *error = QStringLiteral("\"%1\" does not end in a whole stream index (%2)")
                   .arg(index.badLine, idxFile);
      return false;
    // Unlike the two cases above, a missing header is reported and loading goes on with whatever
    // streams were parsed.
    case VobSubIndexStatus::NoHeader:
      if (prompts_) prompts_->ShowError("Error\nUnrecognized file format.");
      break;
    case VobSubIndexStatus::Ok:
      break;
  }
  {
    // Filling the list would fire currentIndexChanged and rewrite the output name through
    // ComboBoxLanguageChange. With the signal blocked, the caller decides when to call
    // UpdateOutputName.
    const QSignalBlocker block(ComboBoxLanguage);
    ComboBoxLanguage->addItems(VobSubStreamItems(index));
    ComboBoxLanguage->setCurrentIndex(ComboBoxLanguage->count() > 0 ? 0 : -1);
  }
  fitDropDownWidth();
  return true;
}

void TFmSubR_06::UpdateOutputName() {
  edTCSrtFile->setText(VobSubOutputName(srtFile_, ComboBoxLanguage->currentText()));
}

void TFmSubR_06::PrepareExtraction(TFmSubR_01 &work) {
  // Subpicture substreams start at 0x20, so stream index 3 selects substream 35. The index is
  // taken from the item's text, not from its place in the list.
  work.Reset(0x20 + VobSubStreamIndex(ComboBoxLanguage->currentText()));
}

// Handled here and not passed to QDialog, which would look for a default button. Other keys,
// Escape among them, keep their usual effect.
void TFmSubR_06::keyPressEvent(QKeyEvent *event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  confirmed_ = true;
  accept();
}

// Cancel arrives here, as does Escape by way of QDialog, so a confirmation left from an earlier
// showing is cleared.
void TFmSubR_06::reject() {
  confirmed_ = false;
  QDialog::reject();
}

void TFmSubR_06::btnOkClick() {
  confirmed_ = true;
  // The question is asked when the file exists, with No as the default. Any answer but Yes closes
  // the dialog as rejected; it does not return to the name field.
  if (QFileInfo::exists(edTCSrtFile->text()) &&
      QzMessageBoxEx(cnts_overwrite_Confirm, kMbYes | kMbNo, kDefNo) != kIdYes)
    confirmed_ = false;
  done(confirmed_ ? Accepted : Rejected);
}

void TFmSubR_06::ComboBoxLanguageChange() { UpdateOutputName(); }

void TFmSubR_06::fitDropDownWidth() {
  int widest = 0;
  for (int i = 0; i < ComboBoxLanguage->count(); ++i)
    widest = std::max(
        widest, ComboBoxLanguage->fontMetrics().horizontalAdvance(ComboBoxLanguage->itemText(i)));
  // The wider margin applies when the list has to scroll. With 12 items, 10 visible at once and
  // the widest at 120 pixels, the view gets at least 144.
  const int margin = ComboBoxLanguage->count() > ComboBoxLanguage->maxVisibleItems() ? 24 : 10;
  // The list never opens narrower than the box itself, so only the items' width is set.
  ComboBoxLanguage->view()->setMinimumWidth(widest + margin);
}

#include "moc_TFmSubR_06.cpp"
