/*
 * Edits the checker's spelling settings in controls of its own and hands them over only on OK.
 * loadChoices() copies the current settings in once, at construction; btnRemoveWordClick() changes
 * just the list on screen, so Cancel leaves the checker as it was. btnOkClick() calls Apply(),
 * which works out which words were removed and passes them and the options to the checker.
 */
#include "platform/spell/TSpellSetupDlg.h"

#include "platform/spell/TchiAddictSpell.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace {

template <class W, class... Args>
W *namedSpellSetupControl(const char *name, Args &&...args) {
  // It has no parent yet; the dialog takes the control over once its layout is joined to the top
  // layout.
  auto *w = new W(std::forward<Args>(args)...);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace

TSpellSetupDlg::TSpellSetupDlg(TchiAddictSpell &checker, QWidget *parent)
    : QDialog(parent), m_checker(checker) {
  setObjectName("FmSpellSetup");
  setWindowTitle(QStringLiteral("Spelling settings"));
  buildControls();
  loadChoices();
}

void TSpellSetupDlg::buildControls() {
  lbDictionary = namedSpellSetupControl<QLabel>("lbDictionary", QStringLiteral("Dictionary:"));
  cbxDictionary = namedSpellSetupControl<QComboBox>("cbxDictionary");
  ckbIgnoreUpper = namedSpellSetupControl<QCheckBox>("ckbIgnoreUpper",
                                                     QStringLiteral("Ignore words in UPPER CASE"));
  lbLearned = namedSpellSetupControl<QLabel>("lbLearned", QStringLiteral("Learned words:"));
  lbxLearned = namedSpellSetupControl<QListWidget>("lbxLearned");
  // Lets several words be selected and removed in one go.
  lbxLearned->setSelectionMode(QAbstractItemView::ExtendedSelection);
  btnRemoveWord = namedSpellSetupControl<QPushButton>("btnRemoveWord", QStringLiteral("&Remove"));
  btnOk = namedSpellSetupControl<QPushButton>("btnOk", QStringLiteral("OK"));
  btnCancel = namedSpellSetupControl<QPushButton>("btnCancel", QStringLiteral("Cancel"));
  btnOk->setDefault(true);

  auto *dictionary = new QHBoxLayout;
  dictionary->addWidget(lbDictionary);
  dictionary->addWidget(cbxDictionary, 1);
  auto *learned = new QHBoxLayout;
  learned->addWidget(lbxLearned, 1);
  auto *learnedButtons = new QVBoxLayout;
  learnedButtons->addWidget(btnRemoveWord);
  learnedButtons->addStretch();
  learned->addLayout(learnedButtons);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto *all = new QVBoxLayout(this);
  all->addLayout(dictionary);
  all->addWidget(ckbIgnoreUpper);
  all->addWidget(lbLearned);
  all->addLayout(learned, 1);
  all->addLayout(buttons);

  connect(btnRemoveWord, &QPushButton::clicked, this, &TSpellSetupDlg::btnRemoveWordClick);
  connect(btnOk, &QPushButton::clicked, this, &TSpellSetupDlg::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSpellSetupDlg::loadChoices() {
  const TSpellOptions &options = m_checker.Settings().Options;
  QStringList names = TchiAddictSpell::AvailableDictionaries(m_checker.Folders());
  // A current dictionary that isn't found in the folders is still listed. Otherwise
  // setCurrentText() would find no match, the first name would stay selected, and OK would switch
  // to it.
  if (!names.contains(options.Dictionary)) names.prepend(options.Dictionary);
  cbxDictionary->addItems(names);
  cbxDictionary->setCurrentText(options.Dictionary);
  ckbIgnoreUpper->setChecked(options.IgnoreUpperCase);
  lbxLearned->addItems(m_checker.Settings().LearnedWords);
}

// Deleting a QListWidgetItem also takes it out of its list.
void TSpellSetupDlg::btnRemoveWordClick() { qDeleteAll(lbxLearned->selectedItems()); }

bool TSpellSetupDlg::Apply(QString *reason) {
  QStringList kept;
  for (int row = 0; row < lbxLearned->count(); ++row) kept << lbxLearned->item(row)->text();
  QStringList removed;
  // What the list lacks was removed: with "ab", "cd" and "ef" learned and "cd" gone from the list,
  // removed holds just "cd".
  for (const QString &word : m_checker.Settings().LearnedWords)
    if (!kept.contains(word)) removed << word;
  TSpellOptions options;
  options.Dictionary = cbxDictionary->currentText();
  options.IgnoreUpperCase = ckbIgnoreUpper->isChecked();
  // The options go first: a change of dictionary loads the learned words again, and the removal
  // must then work on the newly loaded one. If saving the options fails, no word is removed.
  if (!m_checker.ApplyOptions(options, reason)) return false;
  // With nothing removed, the learned-words file is left untouched.
  return removed.isEmpty() || m_checker.RemoveLearnedWords(removed, reason);
}

void TSpellSetupDlg::btnOkClick() {
  QString reason;
  // The dialog closes after a failure too; by then the new options are already set in the
  // checker's memory.
  if (!Apply(&reason))
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Can't save the spelling settings: ") + reason);
  accept();
}
